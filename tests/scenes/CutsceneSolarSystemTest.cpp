// The Solar System on the first client, at 60 steps a second and at
// half-second steps: the egg cannon's two layers creeping in at one place,
// the ship's arrival, rest and flight to the cannon with its thrust, the
// music passing from the theme through silence to the cannon's own, the
// lines, the fade and the close.
#include "engine/core/PrivateRandom.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/InterpolatedValue.h"
#include "engine/present/SoundStream.h"
#include "game/app/ScreenFader.h"
#include "game/scenes/CutsceneSolarSystem.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/SceneTexts.h"
#include "scenes/LateChapterWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The expected sine below is compared with EXPECT_EQ, so it uses the same PI constant as
// InterpolatedValue rather than one of its own.
constexpr float PI = InterpolatedValue::PI;

// s is the scene under test, and each make() sets it anew.
struct CutsceneSolarSystemTest : LateChapterWorld {
    CutsceneSolarSystem* s = nullptr;
    void make()
    {
        // The theme is made current before the scene is built. The scene is then expected to keep
        // it (the first test checks this) and to fade it out at 15.1.
        audio->setMusic(stream(L"musicTheme")); // started by the star map before
        s = scene<CutsceneSolarSystem>();
    }
    // The stream plays from its start.
    int64_t positionOf(SoundStream* stream) { return audio->getMixer().getPosition(stream->getStream()); }
};

// Keeps the progress of a move within [0, 1]. For example, the creep at t = 90 is 90 / 60 = 1.5,
// which clamps to 1, so the cannon stays at 1100 once it has arrived.
float clamp01(float x)
{
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

} // namespace

TEST_F(CutsceneSolarSystemTest, BuildsTheSunTheCannonsLayersThePlanetAndTheShip)
{
    // A fixed seed lets drawsBetween count the private random draws made while building: 30, and
    // all of them are expected to come from the ship's exhaust.
    privateRandomSeed = 5;
    make();
    EXPECT_EQ(drawsBetween(5, privateRandomSeed), 30) << "the ship's exhaust only";
    // The two "cannon" entries are the cannon's two layers, drawn one after the other between the
    // sun and the planet's sprite.
    EXPECT_EQ(drawOrder(*s), (std::vector<std::string>{"stars", "sun", "cannon", "cannon", "sprite", "ship"}));
    EXPECT_EQ(childrenOf<Starfield>(s->backgroundLayer).at(0)->style, 0);
    Sun* sun = childrenOf<Sun>(s->backgroundLayer).at(0);
    EXPECT_EQ(sun->position, Vector3(0.0f, 120.0f, 0.0f));
    EXPECT_EQ(sun->scale.x, 1.5f);
    EXPECT_EQ(sun->glow.color, 0x80ff8000u);
    EXPECT_EQ(sun->glow.scale.x, 2.0f);
    // The two layers share their place and scale and differ only in their layer index.
    for (int layer = 0; layer < 2; ++layer) {
        EggCannonProp* cannon = s->cannonLayers[layer];
        ASSERT_NE(cannon, nullptr);
        EXPECT_EQ(cannon->layer, layer);
        EXPECT_EQ(cannon->position, Vector3(1800.0f, 0.0f, 0.0f));
        EXPECT_EQ(cannon->scale.x, 0.5f);
    }
    // The planet is found by its index, 4, among the background's Renderable children, so any
    // change in build order moves it.
    auto planet = childrenOf<Renderable>(s->backgroundLayer).at(4);
    EXPECT_EQ(planet->position, Vector3(800.0f, 120.0f, 0.0f));
    EXPECT_NE(planet->pSkin, nullptr);
    CutsceneShip* ship = s->firstSpeaker;
    // firstSpeaker is typed CutsceneShip; this cast checks that the concrete ship is a HeroShip.
    ASSERT_NE(dynamic_cast<HeroShip*>(ship), nullptr);
    EXPECT_EQ(ship->position, Vector3(-1600.0f, 0.0f, 0.0f));
    // Thrust starts at full (value 1) and eases toward each new target at rate 0.5.
    EXPECT_EQ(ship->thrust.value, 1.0f);
    EXPECT_EQ(ship->thrust.rate, 0.5f);
    EXPECT_EQ(s->sceneCamera()->position.x, -800.0f);
    EXPECT_EQ(currentMusic(), stream(L"musicTheme")) << "no music of its own";
}

TEST_F(CutsceneSolarSystemTest, PlaysItsTimelineAtEveryStep)
{
    // The whole scene runs twice: once where ticks land close to each event, and once where a
    // single half-second tick jumps past it.
    for (double dt : {1.0 / 60, 0.5}) {
        SCOPED_TRACE(dt);
        make();
        // This is reset on each pass because the first pass ends with the fader at 1, while the
        // checks below need 0 until 54.1.
        fader->target = 0.0f;
        int tick = 0;
        bool bArrived = false;
        Vector3 shipBefore;
        // The cap stops a scene that never finishes. At 1/60 s a tick, the 56.1 s scene takes
        // about 3366 ticks.
        while (!s->bFinished && tick < 10000) {
            const double before = s->time;
            shipBefore = s->firstSpeaker->position;
            step(dt);
            ++tick;
            const double t = s->time;
            // reached(at) is true only on the one tick whose step crosses at, so each one-off
            // event is checked exactly once whatever dt is.
            auto reached = [&](double at) { return before < at && t >= at; };
            CutsceneShip* ship = s->firstSpeaker;
            ASSERT_NE(ship, nullptr);

            // The cannon's layers at one place, creeping in from the first tick.
            const float creep = clamp01(static_cast<float>(t) / 60.0f);
            // The creep is linear from 1800 to 1100 over 60 s. For example, at t = 30 creep is 0.5
            // and x is 1450.
            EXPECT_EQ(s->cannonLayers[0]->position, Vector3(1800.0f + creep * (1100.0f - 1800.0f), 120.0f, 0.0f));
            EXPECT_EQ(s->cannonLayers[1]->position, s->cannonLayers[0]->position);

            if (!from(t, 1.1)) {
                EXPECT_EQ(ship->position, Vector3(-1600.0f, 0.0f, 0.0f));
            } else if (within(t, 1.1, 6.1)) {
                // The arrival eases out with e = 1 - (1 - p)^2. For example, at t = 3.6: p = 0.5,
                // e = 0.75, so x = -1240 + 1080 = -160 and y = -90.
                const float p = clamp01((static_cast<float>(t) - 1.1f) / 5.0f);
                const float e = 1.0f - (1.0f - p) * (1.0f - p);
                EXPECT_EQ(ship->position, Vector3(-1240.0f + e * 1440.0f, e * -120.0f, 0.0f));
            } else if (!from(t, 18.1)) {
                // At rest just short of (200, -120).
                EXPECT_EQ(ship->position, shipBefore);
                EXPECT_LT(ship->position.x, 200.0f);
                // The ease stops nearer its end at small steps (above 199.9) than at half-second
                // steps (above 199).
                EXPECT_GT(ship->position.x, dt < 0.1 ? 199.9f : 199.0f);
                EXPECT_GT(ship->position.y, -120.0f);
                // This records that the rest window was seen at least once; the flag is checked
                // after the loop.
                bArrived = true;
            } else if (within(t, 18.1, 23.1)) {
                const float p = clamp01((static_cast<float>(t) - 18.1f) / 5.0f);
                // The 3π/2 phase makes the sine ease run from 0 to 1. At p = 0.5 it is 0.5 +
                // 0.5·sin(2π) = 0.5, so x = 550.
                const float sine = 0.5f + 0.5f * std::sin(PI * p + InterpolatedValue::THREE_HALF_PI);
                EXPECT_EQ(ship->position, Vector3(200.0f + sine * 700.0f, -120.0f, 0.0f));
            } else {
                // After 23.1 the ship stays wherever the flight left it, short of 900.
                EXPECT_EQ(ship->position, shipBefore);
                EXPECT_LT(ship->position.x, 900.0f);
            }

            // Thrust targets: 0.25 from 4.1, 1 from 17.1, 0.25 from 21.1.
            const float wanted = t >= 21.1 ? 0.25f : (t >= 17.1 ? 1.0f : (t >= 4.1 ? 0.25f : 1.0f));
            // Only the target switches on the scene's clock. The eased value lags behind it and is
            // checked once, after the loop.
            EXPECT_EQ(ship->thrust.to, wanted) << t;
            EXPECT_EQ(ship->thrust.rate, 0.5f);

            // The music: the theme until 15.1, none until 17.1, then the
            // cannon's from its start until 54.1.
            if (t < 15.1) {
                EXPECT_EQ(currentMusic(), stream(L"musicTheme"));
            } else if (reached(15.1)) {
                EXPECT_EQ(currentMusic(), nullptr);
                // target starts at 1 and ms at 0, so the checks below pass only if volumeSlide
                // writes the theme's pending slide: down to zero over 1000 ms.
                float target = 1;
                int ms = 0;
                ASSERT_TRUE(volumeSlide(stream(L"musicTheme"), target, ms));
                EXPECT_LE(target, 0.0f);
                EXPECT_EQ(ms, 1000);
            } else if (t < 17.1) {
                EXPECT_EQ(currentMusic(), nullptr);
            } else if (reached(17.1)) {
                EXPECT_EQ(currentMusic(), stream(L"musicEggCannon"));
                // A mixer position of 0 shows that the cannon's music started fresh on the tick it
                // became current.
                EXPECT_EQ(positionOf(stream(L"musicEggCannon")), 0) << "from its beginning";
            } else if (t < 54.1) {
                EXPECT_EQ(currentMusic(), stream(L"musicEggCannon"));
            } else {
                EXPECT_EQ(currentMusic(), nullptr);
            }
            // At 54.1 the screen fade and the fade of the cannon's music start on the same tick.
            if (reached(54.1)) {
                EXPECT_EQ(fader->target, 1.0f);
                float target = 1;
                int ms = 0;
                ASSERT_TRUE(volumeSlide(stream(L"musicEggCannon"), target, ms));
                EXPECT_LE(target, 0.0f);
            } else if (t < 54.1) {
                EXPECT_EQ(fader->target, 0.0f);
            }
            if (s->bFinished) {
                EXPECT_TRUE(reached(56.1)) << t;
                // The close comes at 56.1, and 56.1 / 60 = 0.935, so x is about 1800 - 654.5 =
                // 1145.5. The tolerance allows one tick's creep of 700 / 60 per second times dt.
                EXPECT_NEAR(s->cannonLayers[0]->position.x, 1800.0f - 0.935f * 700.0f, dt * 700.0 / 60.0 + 0.01)
                    << "93.5 % of the way at the close";
            }
        }
        EXPECT_TRUE(s->bFinished);
        EXPECT_TRUE(bArrived);
        // Nothing is left playing after the cannon's music fades at 54.1.
        EXPECT_EQ(currentMusic(), nullptr);
        // The eased thrust has had time to reach its last target.
        EXPECT_EQ(s->firstSpeaker->thrust.value, 0.25f);
    }
}

TEST_F(CutsceneSolarSystemTest, CaptionsAndLinesComeAsTabled)
{
    // In language 6 a caption reads back as its whole text, so it can be compared with textOf
    // directly.
    setLanguage(6); // Hebrew: captions read back whole
    make();
    struct Line {
        double at;
        int n;
        bool bCaption;
        double seconds;
    };
    // Each row gives the time, the line's number, whether it is a caption or a bubble on the ship,
    // and the bubble's seconds. Caption n is text CUTSCENESOLARSYSTEM1 + n - 1.
    const Line lines[] = {
        {7.1, 1, false, 3},  {11.1, 2, false, 3}, {18.1, 3, true, 3},  {23.1, 4, false, 2}, {27.1, 5, false, 9},
        {37.1, 6, true, 2},  {40.1, 7, true, 3},  {45.1, 8, false, 2}, {48.1, 9, true, 5},
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(line.n);
        // runUntil stops on the tick that reaches the line's time, so one 1/60 s step has already
        // come off the bubble's timeLeft.
        runUntil(line.at, 1.0 / 60);
        if (line.bCaption) {
            EXPECT_EQ(captionShown(*s), textOf(6, scenetext::CUTSCENESOLARSYSTEM1 + line.n - 1));
        } else {
            SpeechBubble* bubble = s->firstSpeaker->getBubble();
            ASSERT_NE(bubble, nullptr);
            EXPECT_EQ(bubble->scale.x, 1.0f) << "to the right";
            EXPECT_NEAR(bubble->timeLeft, line.seconds - 1.0 / 60, 1e-6);
        }
    }
}

TEST_F(CutsceneSolarSystemTest, WithoutCurrentMusicOnlyTheScreenFades)
{
    // The music is cleared both before and after building, so nothing is current when the scene's
    // timeline starts.
    audio->forgetMusic();
    s = scene<CutsceneSolarSystem>();
    audio->forgetMusic();
    // With nothing playing at 15.1 there is nothing to fade, and no music appears in its place.
    runUntil(16.0, 0.5);
    EXPECT_EQ(currentMusic(), nullptr);
    runUntil(20.0, 0.5);
    // The cannon's music still starts at 17.1.
    EXPECT_EQ(currentMusic(), stream(L"musicEggCannon"));
    runUntil(57.0, 0.5);
    EXPECT_TRUE(s->bFinished);
    // The close and the screen fade still happen without any music to fade.
    EXPECT_EQ(fader->target, 1.0f);
}
