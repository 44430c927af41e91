// The launch on the first client: the hero waits at the route's last knot,
// flies it backwards to its first between 3 and 13 s (at once when a tick
// jumps past 13 s), growing to full size half-way and spinning throughout;
// from 20 s the screen and the music fade and no music is current.
#include "engine/present/BlenderCamera.h"
#include "engine/present/OvxAudio.h"
#include "engine/present/SoundStream.h"
#include "game/app/ScreenFader.h"
#include "game/scenes/CutsceneIntro3.h"
#include "game/scenes/GalaxyBackdrop.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/SceneTexts.h"
#include "lang/Language.h"
#include "scenes/SceneWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The fader target is zeroed after building, so a target of 1 can only come from the scene's fade.
struct CutsceneIntro3Test : SceneWorld {
    CutsceneIntro3* s = nullptr;
    void SetUp() override
    {
        SceneWorld::SetUp();
        s = scene<CutsceneIntro3>();
        fader->target = 0.0f;
    }
};

} // namespace

TEST_F(CutsceneIntro3Test, BuildsTheRouteAndTheHero)
{
    EXPECT_STREQ(Language::getKey(scenetext::CUTSCENEINTRO3X1), "CUTSCENEINTRO3X1");
    EXPECT_STREQ(Language::getKey(scenetext::CUTSCENEINTRO3X2), "CUTSCENEINTRO3X2");
    EXPECT_EQ(static_cast<OvxBase*>(s->backgroundLayer->firstChild), s->backdrop);
    // The route has 25 segments.
    EXPECT_EQ(s->flightPath.countSegments(), 25);
    ASSERT_NE(dynamic_cast<HeroShip*>(s->firstSpeaker), nullptr);
    EXPECT_EQ(s->secondSpeaker, nullptr);
    EXPECT_EQ(s->firstSpeaker->thrust.value, 0.25f);
    EXPECT_EQ(s->firstSpeaker->thrust.to, 0.25f);
    EXPECT_EQ(s->firstSpeaker->position.x, 200.0f);
    EXPECT_EQ(s->firstSpeaker->scale.x, 0.75f);
    EXPECT_EQ(s->musicStream, nullptr);
    EXPECT_EQ(s->sceneCamera()->position.x, -800.0f);
}

TEST_F(CutsceneIntro3Test, FliesTheRouteBackwardsAtEveryStep)
{
    for (double dt : {1.0 / 60, 0.5}) {
        SCOPED_TRACE(dt);
        s = scene<CutsceneIntro3>();
        fader->target = 0.0f;
        CutsceneShip* hero = s->firstSpeaker;
        float largest = 0.0f;
        double largestAt = 0.0;
        int tick = 0;
        while (!s->bFinished && tick < 5000) {
            const double before = s->time;
            step(dt);
            ++tick;
            const double t = s->time;
            // The hero spins at 4 radians per second. The heading is compared with 4t wrapped to
            // 2π in float arithmetic.
            EXPECT_NEAR(hero->heading, std::fmod(static_cast<float>(t) * 4.0f, 6.2831855f), 1e-3) << t;
            // From the first tick through 3 s the hero waits at (-1046.875, -156.25) at a quarter
            // of full size.
            if (t <= 3.0) {
                EXPECT_NEAR(hero->position.x, -1046.875f, 1e-3) << t;
                EXPECT_NEAR(hero->position.y, -156.25f, 1e-3) << t;
                EXPECT_NEAR(hero->scale.x, 0.25f, 1e-6);
            }
            // From 13 s on he stays at (400, 137.5), back at a quarter of full size.
            if (t >= 13.0) {
                EXPECT_NEAR(hero->position.x, 400.0f, 1e-3) << t;
                EXPECT_NEAR(hero->position.y, 137.5f, 1e-3) << t;
                EXPECT_NEAR(hero->scale.x, 0.25f, 1e-6);
            }
            // Tracks the peak scale and the time it was reached. The peak should be full size at 8
            // s, half-way through the 3 to 13 s flight.
            if (hero->scale.x > largest) {
                largest = hero->scale.x;
                largestAt = t;
            }
            const bool bFade = before < 20.0 && t >= 20.0;
            // The fade target is 1 on exactly the ticks from 20 s on.
            EXPECT_EQ(fader->target == 1.0f, t >= 20.0) << t;
            if (bFade) {
                EXPECT_EQ(currentMusic(), nullptr) << "no current music";
            }
            if (s->bFinished) {
                // The scene closes on the tick that crosses 22 s.
                EXPECT_TRUE(before < 22.0 && t >= 22.0) << t;
            }
        }
        EXPECT_TRUE(s->bFinished);
        // At dt 0.5, 16 ticks land exactly on 8.0, giving a peak of 1. At 1/60 the tick nearest
        // 8.0 can fall slightly off, so the tolerance is looser.
        EXPECT_NEAR(largest, 1.0f, dt < 0.1 ? 1e-4 : 1e-6);
        // The peak must come within one step of 8 s.
        EXPECT_NEAR(largestAt, 8.0, dt);
        // The camera ends at x = 400, the hero's final x.
        EXPECT_EQ(s->sceneCamera()->position.x, 400.0f);
    }
}

TEST_F(CutsceneIntro3Test, ATickJumpingPastThirteenSecondsPutsTheHeroAtTheStartAtOnce)
{
    // A cap of 20 s keeps the 11.5 s step from being clamped. The tick goes from 2.0 s to 13.5 s,
    // past the end of the flight.
    engine.maxFrameDuration = 20.0;
    runUntil(2.0, 0.5);
    step(11.5);
    EXPECT_NEAR(s->firstSpeaker->position.x, 400.0f, 1e-3);
    EXPECT_NEAR(s->firstSpeaker->position.y, 137.5f, 1e-3);
    EXPECT_NEAR(s->firstSpeaker->scale.x, 0.25f, 1e-6);
}

TEST_F(CutsceneIntro3Test, TheMusicFadesOutAndIsNoLongerCurrent)
{
    audio->setMusic(stream(L"musicTheme"));
    runUntil(19.5, 0.5);
    EXPECT_EQ(currentMusic(), stream(L"musicTheme")) << "the theme plays on until 20 s";
    step(0.5);
    EXPECT_EQ(currentMusic(), nullptr);
    float target = 1.0f;
    int msLeft = 0;
    // The theme keeps a volume slide, read back through `target` and `msLeft`. It goes to silence
    // over 1000 ms, after it has stopped being the current music.
    ASSERT_TRUE(volumeSlide(stream(L"musicTheme"), target, msLeft));
    EXPECT_LE(target, 0.0f);
    EXPECT_EQ(msLeft, 1000);
    EXPECT_EQ(fader->target, 1.0f);
}

TEST_F(CutsceneIntro3Test, WithoutMusicOnlyTheScreenFades)
{
    audio->forgetMusic();
    runUntil(20.0, 0.5);
    EXPECT_EQ(currentMusic(), nullptr);
    EXPECT_EQ(fader->target, 1.0f);
}
