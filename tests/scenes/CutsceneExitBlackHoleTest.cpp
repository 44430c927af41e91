// Out of the black hole (the last scene before the seventh planet) on the
// first client, at 60 steps a second and at half-second steps: the rumble's
// fades, the ship thrown out in ten turns, its looks back and forward, the
// satellite drifting past, the lines, the fade that ends the music and the
// close; a skip before the rumble fades, one long tick.
#include "engine/core/PrivateRandom.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/CameraKeyframe.h"
#include "engine/present/InterpolatedValue.h"
#include "engine/present/SoundStream.h"
#include "game/app/ScreenFader.h"
#include "game/objects/glow/EnergyPull.h"
#include "game/scenes/CutsceneExitBlackHole.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/SceneTexts.h"
#include "scenes/LateChapterWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::AudioAttribute;
constexpr float PI = InterpolatedValue::PI;

struct ExitBlackHoleTest : LateChapterWorld {
    CutsceneExitBlackHole* s = nullptr;
    void make()
    {
        s = scene<CutsceneExitBlackHole>();
        // The theme of the scenes before plays on into this one.
        onClient([&] { Scene::switchMusic(stream(L"musicTheme")); });
    }
    CutsceneShip* ship() const { return s->firstSpeaker; }
    // The scene pointer is cleared because the reset scene object must not be used after a skip.
    void skip()
    {
        onClient([&] { current.reset(); });
        s = nullptr;
    }
    // The running volume slide of the rumble's only channel.
    bool rumbleSlide(float& target, int& ms)
    {
        auto c = channelsOf(L"rumble");
        return c.size() == 1 && slide(c[0], AudioAttribute::VOLUME, target, ms);
    }
};

float clamp01(float x)
{
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

} // namespace

TEST_F(ExitBlackHoleTest, BuildsTheHoleTheShipAndTheSatelliteOffScreen)
{
    privateRandomSeed = 77;
    make();
    // The only random draws at build time, 30 of them, are the ship's exhaust.
    EXPECT_EQ(drawsBetween(77, privateRandomSeed), 30) << "the ship's exhaust only";
    EXPECT_EQ(drawOrder(*s), (std::vector<std::string>{"stars", "sprite", "ship", "sprite"}));
    auto* stars = childrenOf<Starfield>(s->backgroundLayer).at(0);
    EXPECT_EQ(stars->style, 2);
    EXPECT_FALSE(stars->bHyperspace);
    auto pulls = childrenOf<EnergyPull>(s->backgroundLayer);
    ASSERT_EQ(pulls.size(), 1u);
    EXPECT_EQ(pulls[0]->position, Vector3(0.0f, 0.0f, 0.0f));

    auto* hero = dynamic_cast<HeroShip*>(ship());
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->position, Vector3(-1600.0f, 0.0f, 0.0f));
    EXPECT_EQ(hero->thrust.value, 1.0f);
    EXPECT_EQ(hero->thrust.to, 1.0f);
    EXPECT_EQ(hero->thrust.rate, 0.5f);
    EXPECT_EQ(s->secondSpeaker, nullptr);
    ASSERT_NE(s->sputnik, nullptr);
    EXPECT_EQ(s->sputnik->position, Vector3(-1600.0f, 0.0f, 0.0f));
    EXPECT_EQ(s->musicStream, nullptr) << "keeps what plays";

    EXPECT_EQ(s->sceneCamera()->position.x, 400.0f) << "the hole at the view's left edge";
    EXPECT_EQ(s->sceneCamera()->position.y, 0.0f);
    EXPECT_TRUE(childrenOf<CameraKeyframe>(s->sceneCamera()).empty());
}

TEST_F(ExitBlackHoleTest, PlaysItsTimelineAtEveryStep)
{
    const double lines[] = {9.1, 15.1, 18.1, 21.1, 26.1};
    const double captions[] = {36.1, 39.1};
    for (double dt : {1.0 / 60, 0.5}) {
        SCOPED_TRACE(dt);
        make();
        fader->target = 0.0f;
        int tick = 0, whistles = 0, said = 0, shown = 0;
        bool bRumble = false, bRumbleOut = false, bFaded = false, bTurning = false;
        // This adds up each tick's unwrapped change of heading over the throw, to count the ship's
        // turns.
        float turned = 0.0f; // radians, anticlockwise
        float lastHeading = 0.0f;
        // At 1/60 s, reaching 47.1 s takes about 2830 ticks; the cap of 4000 only bounds a run
        // that never finishes.
        while (!s->bFinished && tick < 4000) {
            const double before = s->time;
            step(dt);
            ++tick;
            const double t = s->time;
            auto reached = [&](double at) { return before < at && t >= at; };
            CutsceneShip* hero = ship();
            ASSERT_NE(hero, nullptr);

            if (reached(0.1)) {
                bRumble = true;
                float target = 0.0f;
                int ms = 0;
                ASSERT_TRUE(rumbleSlide(target, ms));
                EXPECT_EQ(target, 1.0f);
                EXPECT_EQ(ms, 1000);
                EXPECT_EQ(attribute(channelsOf(L"rumble")[0], AudioAttribute::PAN), 0.0f);
            }
            if (within(t, 3.1, 8.1)) {
                // At u = 0.5, left = 0.5, so x = 1200 * 0.75 = 900 and the scale is 0.75. The
                // heading starts at -20 pi, ten turns back.
                const float u = (static_cast<float>(t) - 3.1f) / 5.0f;
                const float left = 1.0f - clamp01(u);
                EXPECT_FLOAT_EQ(hero->position.x, 1200.0f * (1.0f - left * left)) << t;
                EXPECT_EQ(hero->position.y, 0.0f);
                EXPECT_FLOAT_EQ(hero->scale.x, 1.0f - (1.0f - u) * (1.0f - u));
                EXPECT_NEAR(hero->heading, InterpolatedValue::wrapAngle(-20.0f * PI * (1.0f - u)), 2e-4f);
                if (bTurning) {
                    float d = hero->heading - lastHeading; // the turn since the last tick
                    // Maps each tick's change into -pi..pi so the wrap from near 2 pi to near 0
                    // counts as a small forward step, e.g. 6.25 to 0.05 gives -6.2 and then
                    // +0.083.
                    d = d > PI ? d - 2.0f * PI : (d < -PI ? d + 2.0f * PI : d);
                    turned += d;
                }
                bTurning = true;
                lastHeading = hero->heading;
            } else if (!from(t, 3.1)) {
                EXPECT_EQ(hero->position, Vector3(-1600.0f, 0.0f, 0.0f));
            }
            if (reached(4.1)) {
                bRumbleOut = true;
                float target = 1.0f;
                int ms = 0;
                ASSERT_TRUE(rumbleSlide(target, ms));
                EXPECT_LE(target, 0.0f);
                // The rumble fades out over 3 s, starting at 4.1, the same tick that changes the
                // thrust and starts the camera move.
                EXPECT_EQ(ms, 3000);
                EXPECT_EQ(hero->thrust.to, 0.25f);
                EXPECT_EQ(hero->thrust.rate, 0.5f) << "a linear fall over 2 s";
                auto moves = childrenOf<CameraKeyframe>(s->sceneCamera());
                ASSERT_EQ(moves.size(), 1u);
                EXPECT_EQ(moves[0]->position.x, 1200.0f);
                EXPECT_EQ(moves[0]->duration, 3.0);
                EXPECT_EQ(moves[0]->easingType, 6);
            }
            if (within(t, 12.1, 12.6)) {
                // The ship looks back: its heading rises at 2 pi per second from 0, reaching pi at
                // 12.6.
                EXPECT_NEAR(hero->heading, PI * 2.0f * (static_cast<float>(t) - 12.1f), 1e-4f);
            }
            if (within(t, 13.1, 13.6)) {
                // Then it looks forward again, turning from pi back to 0 over the next half
                // second.
                EXPECT_NEAR(hero->heading,
                            InterpolatedValue::wrapAngle(PI - PI * 2.0f * (static_cast<float>(t) - 13.1f)), 1e-4f);
            }
            // Whistle starts are totalled on every tick and then silenced, so each one is counted
            // once.
            whistles += startedChannels(L"whistle");
            silence(L"whistle");
            for (double at : lines)
                if (reached(at)) {
                    ++said;
                    ASSERT_NE(hero->getBubble(), nullptr);
                }
            for (double at : captions)
                if (reached(at)) {
                    ++shown;
                    EXPECT_GT(s->caption->countChildren(), 0);
                }
            if (within(t, 28.1, 43.1)) {
                // The satellite drifts over 15 s from (1800, -240) to (1200, 288). Position uses
                // clamped progress, but scale and roll use u unclamped. At u = 0.5, x = 1500, y =
                // 24, scale 0.75 and roll pi / 2.
                const float u = (static_cast<float>(t) - 28.1f) / 15.0f;
                const float c = clamp01(u);
                EXPECT_FLOAT_EQ(s->sputnik->position.x, 1800.0f + (1200.0f - 1800.0f) * c) << t;
                EXPECT_FLOAT_EQ(s->sputnik->position.y, -240.0f + (288.0f + 240.0f) * c);
                EXPECT_FLOAT_EQ(s->sputnik->scale.x, 1.0f - 0.5f * u);
                EXPECT_FLOAT_EQ(s->sputnik->rotation.z, PI * u);
            } else if (!from(t, 28.1)) {
                EXPECT_EQ(s->sputnik->position, Vector3(-1600.0f, 0.0f, 0.0f));
            }
            if (reached(45.1)) {
                bFaded = true;
                EXPECT_EQ(fader->target, 1.0f);
                EXPECT_EQ(currentMusic(), nullptr);
                float target = 1.0f;
                int ms = 0;
                EXPECT_TRUE(volumeSlide(stream(L"musicTheme"), target, ms));
                EXPECT_LE(target, 0.0f);
                EXPECT_EQ(ms, 1000);
            } else if (!bFaded) {
                EXPECT_EQ(fader->target, 0.0f);
                EXPECT_EQ(currentMusic(), stream(L"musicTheme"));
            }
            if (s->bFinished) {
                // The scene finishes on the tick that reaches 47.1, two seconds after the fade.
                EXPECT_TRUE(reached(47.1)) << t;
            }
        }
        EXPECT_TRUE(s->bFinished);
        EXPECT_TRUE(bRumble && bRumbleOut && bFaded);
        EXPECT_EQ(said, 5);
        EXPECT_EQ(shown, 2);
        EXPECT_EQ(whistles, 2);
        EXPECT_EQ(currentMusic(), nullptr);
        CutsceneShip* hero = ship();
        EXPECT_EQ(hero->thrust.value, 0.25f);
        // The close checks on the end state hold only at fine ticks, since half-second ticks stop
        // further short of the ends.
        if (dt < 0.1) {
            EXPECT_NEAR(turned / (2.0f * PI), 10.0f, 0.1f) << "ten turns";
            EXPECT_NEAR(hero->position.x, 1200.0f, 0.02f) << "near, not at, the end";
            EXPECT_NEAR(hero->scale.x, 1.0f, 2e-5f);
            EXPECT_NEAR(s->sputnik->position.x, 1200.0f, 1.0f);
            EXPECT_NEAR(s->sputnik->position.y, 288.0f, 1.0f);
            EXPECT_NEAR(s->sputnik->scale.x, 0.5f, 1e-3f);
            EXPECT_NEAR(s->sputnik->rotation.z, PI, 0.01f);
        }
        EXPECT_NE(s->sputnik->position.x, 1200.0f) << "nothing snaps the drift to its end";
        // Forward again, short of 0 by the last tick's share of the turn.
        EXPECT_LE(hero->heading, 2.0f * PI * static_cast<float>(dt) + 1e-4f);
        EXPECT_EQ(s->sceneCamera()->position.x, 1400.0f);
    }
}

TEST_F(ExitBlackHoleTest, ASkipBeforeTheRumbleFadesCutsItOverAQuarterSecond)
{
    make();
    // Skipping at 2.0 s falls after the rumble's fade-in began at 0.1 and before its 3 s fade-out
    // at 4.1.
    runUntil(2.0, 1.0 / 60);
    ASSERT_EQ(channelsOf(L"rumble").size(), 1u);
    skip();
    float target = 1.0f;
    int ms = 0;
    ASSERT_TRUE(rumbleSlide(target, ms)) << "fading, not cut";
    EXPECT_LE(target, 0.0f);
    EXPECT_EQ(ms, 250);
}

TEST_F(ExitBlackHoleTest, WithoutMusicOnlyTheScreenFades)
{
    // No theme is started here, so the fade at 45.1 has no music to slide out.
    s = scene<CutsceneExitBlackHole>();
    ASSERT_EQ(currentMusic(), nullptr);
    runUntil(46.0, 0.5);
    EXPECT_EQ(fader->target, 1.0f);
    EXPECT_EQ(currentMusic(), nullptr);
    float target = 1.0f;
    int ms = 0;
    EXPECT_FALSE(volumeSlide(stream(L"musicTheme"), target, ms));
}

TEST_F(ExitBlackHoleTest, OneLongTickFiresEverythingItPassesAndLeavesTheWindowsAlone)
{
    make();
    // The limit on frame length is raised so the steps of 9 s and 40 s below are each taken as one
    // tick.
    engine.maxFrameDuration = 50.0;
    step(2.0);
    // This single tick crosses the rumble start at 0.1, the throw window from 3.1 to 8.1, and the
    // changes at 4.1.
    step(9.0); // to 11.0: past the whole throw window and the thrust change
    ASSERT_NEAR(s->time, 11.0, 1e-9);
    EXPECT_EQ(ship()->position, Vector3(-1600.0f, 0.0f, 0.0f)) << "a window jumped over changes nothing";
    EXPECT_EQ(ship()->thrust.to, 0.25f);
    float target = 1.0f;
    int ms = 0;
    ASSERT_TRUE(rumbleSlide(target, ms)) << "started and fading in one tick";
    EXPECT_LE(target, 0.0f);
    // This goes on to 51.0, past the close at 47.1.
    step(40.0);
    EXPECT_TRUE(s->bFinished);
    EXPECT_EQ(currentMusic(), nullptr);
}
