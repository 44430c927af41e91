// The way back (the two chapter scenes before the ninth planet) on the first
// client, at 60 steps a second and at half-second steps: the ship racing into
// the black hole at ten times its thrust and its flame, the rumble, the ship
// gone, the theme playing on into the star map; then the ship tumbling out
// beside the planet and the swarm of chickens rising from it, two a batch.
#include "engine/core/PrivateRandom.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/CameraKeyframe.h"
#include "engine/present/InterpolatedValue.h"
#include "engine/present/SoundStream.h"
#include "game/app/ScreenFader.h"
#include "game/objects/StoryScene.h"
#include "game/objects/glow/EnergyPull.h"
#include "game/scenes/CutsceneReturnToChickenGalaxy.h"
#include "game/scenes/CutsceneStarMap.h"
#include "game/scenes/CutsceneSupernovaEnd.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/props/ChickenPuppet.h"
#include "platform/AudioMixer.h"
#include "scenes/LateChapterWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::AudioAttribute;
constexpr float PI = InterpolatedValue::PI;

// Clamps x to the range 0 to 1, so the expected ship position stops at the end of its travel.
float clamp01(float x)
{
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

struct WayBackTest : LateChapterWorld {
    // Resets the current scene on the client, which is how the tests simulate a skip.
    void skip() { onClient([&] { current.reset(); }); }
};

} // namespace

TEST_F(WayBackTest, IntoTheHoleBuildsTheRacingShipAndStartsTheTheme)
{
    // A fixed seed lets drawsBetween count the setup's draws starting from 9.
    privateRandomSeed = 9;
    auto* s = scene<CutsceneSupernovaEnd>();
    EXPECT_EQ(drawsBetween(9, privateRandomSeed), 30) << "the ship's exhaust only";
    EXPECT_EQ(drawOrder(*s), (std::vector<std::string>{"stars", "sprite", "ship"}));
    // This scene uses starfield style 1; the return scene checks style 0.
    EXPECT_EQ(childrenOf<Starfield>(s->backgroundLayer).at(0)->style, 1);
    EXPECT_EQ(childrenOf<EnergyPull>(s->backgroundLayer).at(0)->position, Vector3(3200.0f, 0.0f, 0.0f));
    CutsceneShip* ship = s->firstSpeaker;
    ASSERT_NE(dynamic_cast<HeroShip*>(ship), nullptr);
    EXPECT_EQ(ship->position, Vector3(-1600.0f, 0.0f, 0.0f));
    // The thrust is held steady at 10: value, from and to are all 10, t is 0, and rate is 0.5.
    EXPECT_EQ(ship->thrust.value, 10.0f);
    EXPECT_EQ(ship->thrust.from, 10.0f);
    EXPECT_EQ(ship->thrust.to, 10.0f);
    EXPECT_EQ(ship->thrust.t, 0.0f);
    EXPECT_EQ(ship->thrust.rate, 0.5f);
    // The camera makes a single eased move to x 3200 over 8 s.
    auto moves = childrenOf<CameraKeyframe>(s->sceneCamera());
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0]->position.x, 3200.0f);
    EXPECT_EQ(moves[0]->duration, 8.0);
    EXPECT_EQ(moves[0]->easingType, 6);
    EXPECT_EQ(currentMusic(), stream(L"musicTheme"));
}

TEST_F(WayBackTest, IntoTheHolePlaysItsTimelineAtEveryStep)
{
    for (double dt : {1.0 / 60, 0.5}) {
        SCOPED_TRACE(dt);
        for (const wchar_t* name : {L"hyperspaceEngine", L"rumble"})
            silence(name);
        auto* s = scene<CutsceneSupernovaEnd>();
        fader->target = 0.0f;
        int tick = 0, roars = 0;
        bool bEased = false, bRumble = false, bGone = false, bFaded = false;
        // lastThrust starts at the steady value of 10, so the first tick's thrust can be compared
        // against it.
        float lastThrust = 10.0f;
        while (!s->bFinished && tick < 2000) {
            const double before = s->time;
            step(dt);
            ++tick;
            const double t = s->time;
            auto reached = [&](double at) { return before < at && t >= at; };
            CutsceneShip* ship = s->firstSpeaker;
            // Engine starts are counted across the whole run and then silenced; exactly one is
            // expected.
            roars += startedChannels(L"hyperspaceEngine");
            silence(L"hyperspaceEngine");

            if (ship) {
                // The flame: 16 units a unit of thrust above 1, at the ship's scale.
                const float k = ship->thrust.value * ship->scale.y;
                EXPECT_FLOAT_EQ(ship->exhaust.length, 16.0f * ship->scale.y * (k > 1.0f ? k : 1.0f));
                if (!from(t, 3.1)) {
                    EXPECT_EQ(ship->thrust.value, 10.0f);
                    EXPECT_FLOAT_EQ(ship->exhaust.length, 160.0f);
                } else if (ship->thrust.value > 1.0f) {
                    // A linear fall of 4.5 a second (10 to 1 over 2 s).
                    if (bEased) {
                        // Only the falling ticks after the first are compared against 4.5 × dt.
                        EXPECT_NEAR(lastThrust - ship->thrust.value, 4.5 * dt, 1e-4) << t;
                    }
                    bEased = true;
                }
                lastThrust = ship->thrust.value;
            }
            // The ship travels from −400 to 3200 over 8 s with c = (t − 0.1)/8. At t = 4.1 s, c =
            // 0.5, so x = 1400.
            if (within(t, 0.1, 8.1) && ship) {
                const float c = clamp01((static_cast<float>(t) - 0.1f) * 0.125f);
                EXPECT_FLOAT_EQ(ship->position.x, -400.0f + c * 3600.0f);
            }
            if (reached(3.1)) {
                ASSERT_NE(ship, nullptr);
                EXPECT_EQ(ship->thrust.to, 1.0f);
                EXPECT_EQ(ship->thrust.rate, 0.5f);
            }
            // The rumble starts at 6.1 s at half pitch, panned fully right, and slides to the
            // centre and to full volume over 2 s. The target and ms values are reused for both
            // slides.
            if (reached(6.1)) {
                bRumble = true;
                auto rumble = channelsOf(L"rumble");
                ASSERT_EQ(rumble.size(), 1u);
                EXPECT_FLOAT_EQ(pitchOf(rumble[0], L"rumble"), 0.5f);
                EXPECT_EQ(attribute(rumble[0], AudioAttribute::PAN), 1.0f);
                float target = -1.0f;
                int ms = 0;
                ASSERT_TRUE(slide(rumble[0], AudioAttribute::PAN, target, ms));
                EXPECT_EQ(target, 0.0f);
                EXPECT_EQ(ms, 2000);
                ASSERT_TRUE(slide(rumble[0], AudioAttribute::VOLUME, target, ms));
                EXPECT_EQ(target, 1.0f);
                EXPECT_EQ(ms, 2000);
            }
            // From 6.1 to 9.1 s the ship shrinks by 1 − q² and spins. At t = 7.6 s, q = 0.5, so
            // the scale is 0.75 and the heading is wrap(−3π).
            if (within(t, 6.1, 9.1) && ship) {
                const float q = (static_cast<float>(t) - 6.1f) / 3.0f;
                EXPECT_FLOAT_EQ(ship->scale.x, 1.0f - q * q);
                EXPECT_NEAR(ship->heading, InterpolatedValue::wrapAngle(-12.0f * PI * q * q), 2e-4f);
            }
            // The ship is removed at 9.1 s, which also drops "ship" from the draw order; it must
            // exist before then and stay gone after.
            if (reached(9.1)) {
                bGone = true;
                EXPECT_EQ(ship, nullptr);
                EXPECT_EQ(drawOrder(*s), (std::vector<std::string>{"stars", "sprite"}));
            } else if (!bGone) {
                EXPECT_NE(ship, nullptr);
            } else {
                EXPECT_EQ(ship, nullptr);
            }
            // At 11.1 s the screen fades and the rumble's volume slides to zero over 1000 ms.
            if (reached(11.1)) {
                bFaded = true;
                EXPECT_EQ(fader->target, 1.0f);
                auto rumble = channelsOf(L"rumble");
                ASSERT_EQ(rumble.size(), 1u);
                float target = 1.0f;
                int ms = 0;
                ASSERT_TRUE(slide(rumble[0], AudioAttribute::VOLUME, target, ms));
                EXPECT_LE(target, 0.0f);
                EXPECT_EQ(ms, 1000);
            } else if (!bFaded) {
                EXPECT_EQ(fader->target, 0.0f);
            }
            // The scene finishes only in the tick that crosses 13.1 s.
            if (s->bFinished) {
                EXPECT_TRUE(reached(13.1)) << t;
            }
        }
        EXPECT_TRUE(s->bFinished && bEased && bRumble && bGone && bFaded);
        EXPECT_EQ(roars, 1);
        EXPECT_EQ(currentMusic(), stream(L"musicTheme")) << "plays on into the star map";
    }
    // The star map after it asks for the same theme and does not restart it.
    platform::AudioMixer& mixer = audio->getMixer();
    // Mixing 4096 stereo frames advances the theme's stream position, so an unchanged position
    // after the star map is set up shows that the theme was not restarted.
    std::vector<float> buffer(2 * 4096);
    mixer.mix(buffer.data(), 4096);
    SoundStream* theme = stream(L"musicTheme");
    const int64_t played = mixer.getPosition(theme->getStream());
    ASSERT_GT(played, 0);
    CutsceneStarMap* map = nullptr;
    onClient([&] {
        map = new CutsceneStarMap();
        map->setupScene(StoryScene{L"CutsceneStarMap", 7, true, L"musicTheme"});
    });
    adopt(map);
    EXPECT_EQ(currentMusic(), theme);
    EXPECT_EQ(mixer.getPosition(theme->getStream()), played);
}

TEST_F(WayBackTest, ASkipFadesTheRumbleOverAQuarterSecond)
{
    scene<CutsceneSupernovaEnd>();
    // Running to 7 s puts the test past the rumble's start at 6.1 s and while the engine roar is
    // still playing.
    runUntil(7.0, 1.0 / 60);
    ASSERT_EQ(channelsOf(L"rumble").size(), 1u);
    ASSERT_EQ(startedChannels(L"hyperspaceEngine"), 1);
    skip();
    auto rumble = channelsOf(L"rumble");
    ASSERT_EQ(rumble.size(), 1u) << "fading, not cut";
    float target = 1.0f;
    int ms = 0;
    ASSERT_TRUE(slide(rumble[0], AudioAttribute::VOLUME, target, ms));
    EXPECT_LE(target, 0.0f);
    EXPECT_EQ(ms, 250);
    EXPECT_EQ(startedChannels(L"hyperspaceEngine"), 1) << "the roar plays out";
}

TEST_F(WayBackTest, OutOfTheHoleBuildsThePlanetTheSwarmNodeAndTheShip)
{
    privateRandomSeed = 3;
    auto* s = scene<CutsceneReturnToChickenGalaxy>();
    EXPECT_EQ(drawsBetween(3, privateRandomSeed), 30) << "the ship's exhaust only";
    EXPECT_EQ(drawOrder(*s), (std::vector<std::string>{"stars", "sprite", "node", "ship"}))
        << "the chickens over the planet and under the ship";
    EXPECT_EQ(childrenOf<Starfield>(s->backgroundLayer).at(0)->style, 0);
    // The planet is the second Renderable child, at x 800; the chickens' batch points lie around
    // it.
    auto* planet = childrenOf<Renderable>(s->backgroundLayer).at(1);
    EXPECT_EQ(planet->position, Vector3(800.0f, 0.0f, 0.0f));
    // The swarm node sits on the background layer, drawn between the planet and the ship.
    EXPECT_EQ(s->swarm.node->parent, s->backgroundLayer);
    EXPECT_EQ(s->swarm.chickensPerBatch, 2);
    EXPECT_EQ(s->swarm.spawnInterval, 0.1);
    CutsceneShip* ship = s->firstSpeaker;
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->position, Vector3(-1600.0f, 0.0f, 0.0f));
    EXPECT_EQ(ship->thrust.value, 0.25f);
    EXPECT_EQ(ship->thrust.rate, HeroShip::THRUST_RATE) << "the default rate";
    // The scene has no music of its own.
    EXPECT_EQ(s->musicStream, nullptr);
}

TEST_F(WayBackTest, OutOfTheHolePlaysItsTimelineAndTheSwarmAtEveryStep)
{
    for (double dt : {1.0 / 60, 0.5}) {
        SCOPED_TRACE(dt);
        auto* s = scene<CutsceneReturnToChickenGalaxy>();
        // The theme is switched on so that its stop at 47.1 s can be checked.
        onClient([&] { Scene::switchMusic(stream(L"musicTheme")); });
        fader->target = 0.0f;
        int tick = 0, batches = 0;
        bool bFaded = false;
        while (!s->bFinished && tick < 4000) {
            const double before = s->time;
            // The chicken count is taken before the step so that the batch made in this tick shows
            // up as a difference.
            const int chickensBefore = s->swarm.countChickens();
            step(dt);
            ++tick;
            const double t = s->time;
            auto reached = [&](double at) { return before < at && t >= at; };
            CutsceneShip* ship = s->firstSpeaker;
            ASSERT_NE(ship, nullptr);

            // From 2.1 to 5.1 s the ship tumbles out. Its x eases from −440 to 400, its scale
            // grows as 1 − (1 − u)², and its spin unwinds. At t = 3.6 s, u = 0.5, giving x = 190
            // and scale 0.75.
            if (within(t, 2.1, 5.1)) {
                const float u = (static_cast<float>(t) - 2.1f) / 3.0f;
                const float left = 1.0f - clamp01(u);
                EXPECT_FLOAT_EQ(ship->position.x, -440.0f + 840.0f * (1.0f - left * left)) << t;
                EXPECT_FLOAT_EQ(ship->scale.x, 1.0f - (1.0f - u) * (1.0f - u));
                EXPECT_NEAR(ship->heading, InterpolatedValue::wrapAngle(-12.0f * PI * (1.0f - u) * (1.0f - u)),
                            2e-4f);
            } else if (!from(t, 2.1)) {
                EXPECT_EQ(ship->position, Vector3(-1600.0f, 0.0f, 0.0f));
            }
            const int made = s->swarm.countChickens() - chickensBefore;
            // Batches appear only between 35.1 and 50.1 s. Each holds two chickens sharing one
            // home within 50 units of the planet's centre.
            if (made > 0) {
                ++batches;
                ASSERT_EQ(made, 2) << "two chickens a batch";
                EXPECT_TRUE(within(t, 35.1, 50.1));
                auto chickens = childrenOf<ChickenPuppet>(s->swarm.node);
                const Vector3 home = chickens[0]->home;
                EXPECT_EQ(chickens[1]->home, home) << "one point a batch";
                EXPECT_LE(std::hypot(home.x - 800.0f, home.y), 50.0f + 1e-3f);
            } else if (within(t, 35.1, 50.1)) {
                EXPECT_LT(s->swarm.spawnTimer, s->swarm.spawnInterval);
            }
            // At 47.1 s the screen fades and the music stops.
            if (reached(47.1)) {
                bFaded = true;
                EXPECT_EQ(fader->target, 1.0f);
                EXPECT_EQ(currentMusic(), nullptr);
            } else if (!bFaded) {
                EXPECT_EQ(fader->target, 0.0f);
            }
            if (s->bFinished) {
                EXPECT_TRUE(reached(48.1)) << t;
            }
        }
        EXPECT_TRUE(s->bFinished && bFaded);
        EXPECT_EQ(currentMusic(), nullptr);
        // The ship should end near 400, where its tumble-in ends; the tolerance is wider at
        // half-second steps.
        EXPECT_NEAR(s->firstSpeaker->position.x, 400.0f, dt < 0.1 ? 0.05f : 100.0f);
        auto chickens = childrenOf<ChickenPuppet>(s->swarm.node);
        EXPECT_EQ(static_cast<int>(chickens.size()), 2 * batches);
        if (dt > 0.1) {
            EXPECT_EQ(chickens.size(), 54u) << "a batch a tick from 35.5 to the close at 48.0, both included";
        }
        // The first chicken (the last in the list) has travelled at most
        // 13 s at 1/15 a second.
        EXPECT_LE(chickens.back()->travelProgress, 13.0f / 15.0f + 1e-5f);
    }
}

TEST_F(WayBackTest, ABatchDrawsFourteenValues)
{
    auto* s = scene<CutsceneReturnToChickenGalaxy>();
    // The swarm is run up to 35 s; the seed is then reset so that only the swarm's own step is
    // counted.
    runUntil(35.0, 0.5);
    // Without the ship's exhaust draws: the swarm's step alone.
    const uint32_t seed = 4242;
    privateRandomSeed = seed;
    // Setting the timer to the interval makes the single step below produce exactly one batch.
    s->swarm.spawnTimer = 0.1;
    onClient([&] { s->swarm.step(0.0, 0.5f, s->firstSpeaker->position); });
    EXPECT_EQ(s->swarm.countChickens(), 2);
    EXPECT_EQ(drawsBetween(seed, privateRandomSeed), 14);
    // The batch point from the first two of them.
    PrivateDraws d{seed};
    // The first draw gives the angle and the second the radius, up to 50 units, of the batch point
    // around the planet at x 800.
    const double a = 2 * 3.141592653589793 * d.fraction();
    const double r = 50.0 * d.fraction();
    const Vector3 home = childrenOf<ChickenPuppet>(s->swarm.node).at(0)->home;
    EXPECT_FLOAT_EQ(home.x, static_cast<float>(800.0 + std::cos(a) * r));
    EXPECT_FLOAT_EQ(home.y, static_cast<float>(std::sin(a) * r));
}

TEST_F(WayBackTest, WithSoundOffTheEmittersHaveNoChannelAndTheScenesRunOn)
{
    for (bool bSilentRole : {true, false}) {
        SCOPED_TRACE(bSilentRole);
        // The two passes mute sound in different ways, through the silent role and through the
        // no-audio flag, and both must leave the rumble without a channel.
        first.bSilent = bSilentRole;
        audio->bNoAudio = !bSilentRole;
        auto* end = scene<CutsceneSupernovaEnd>();
        runUntil(20.0, 0.5);
        EXPECT_TRUE(end->bFinished);
        EXPECT_EQ(end->rumble.channel, nullptr);
        auto* back = scene<CutsceneReturnToChickenGalaxy>();
        while (!back->bFinished && back->time < 50.0)
            step(0.5);
        EXPECT_TRUE(back->bFinished);
        EXPECT_EQ(back->swarm.countChickens(), 54) << "the plucks draw with sound off too";
        // The skip and the flag reset restore the world for the next pass, and no rumble channel
        // may remain afterwards.
        skip();
        first.bSilent = false;
        audio->bNoAudio = false;
        EXPECT_TRUE(channelsOf(L"rumble").empty());
    }
}
