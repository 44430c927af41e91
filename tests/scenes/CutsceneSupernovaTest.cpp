// The supernova (the last scene before the eighth planet) on the first client,
// at 60 steps a second and at half-second steps: the red portal and the ship
// gliding out of it, the tremors tick by tick against the rule (the clock,
// the drawn and the shrinking gaps, shard scale, shake, blast loudness and
// pitch), the blast's caption, rings, flash and sound, the fade that ends
// the music; one long tick; the game's background jolted on this client
// only, through a skip.
#include "engine/core/PrivateRandom.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/CameraKeyframe.h"
#include "engine/present/FlashSprite.h"
#include "engine/present/InterpolatedValue.h"
#include "engine/present/SoundStream.h"
#include "game/app/ScreenFader.h"
#include "game/flow/GameBackdrop.h"
#include "game/flow/GameController.h"
#include "game/flow/PlayfieldContext.h"
#include "game/objects/effects/ExpandingRing.h"
#include "game/scenes/CutsceneSupernova.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/SceneTexts.h"
#include "game/scenes/props/LightShard.h"
#include "game/scenes/props/SupernovaPlanet.h"
#include "scenes/LateChapterWorld.h"
#include "support/NetTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using platform::AudioAttribute;
// The heading check uses the same PI constant as InterpolatedValue.
constexpr float PI = InterpolatedValue::PI;

struct SupernovaTest : LateChapterWorld {
    CutsceneSupernova* s = nullptr;
    void make()
    {
        s = scene<CutsceneSupernova>();
        // The theme of the scenes before plays on into this one.
        onClient([&] { Scene::switchMusic(stream(L"musicTheme")); });
    }
    // Drops the scene on the client, as a skip does, and clears s so no check reaches the freed
    // scene.
    void skip()
    {
        onClient([&] { current.reset(); });
        s = nullptr;
    }
    // The shards the last tick added (their progress is one tick's).
    std::vector<LightShard*> freshShards(double dt)
    {
        // A shard's progress after the tick that made it is one step, so this picks out only that
        // tick's shards. The factor 1.0001 absorbs the rounding of dt to float.
        std::vector<LightShard*> out;
        for (LightShard* l : childrenOf<LightShard>(s->star))
            if (l->progress <= static_cast<float>(dt) * 1.0001f)
                out.push_back(l);
        return out;
    }
    // These are the playfield and backdrop cameras of one role's game controller, the two cameras
    // the blast jolts.
    BlenderCamera* playfieldCamera(NetRole& role) { return controllerOf(role).playfieldContext->getBlenderCamera(); }
    BlenderCamera* backdropCamera(NetRole& role) { return controllerOf(role).getBackdrop()->getBlenderCamera(); }
};

float clamp01(float x)
{
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

} // namespace

TEST_F(SupernovaTest, BuildsRedStarsAndTheStarOffScreenWithNoSpeaker)
{
    privateRandomSeed = 5;
    make();
    // The ship, which makes the only draws here, comes at 3.1.
    EXPECT_EQ(drawsBetween(5, privateRandomSeed), 0) << "the ship comes later";
    EXPECT_EQ(drawOrder(*s), (std::vector<std::string>{"stars", "sprite"}));
    EXPECT_EQ(childrenOf<Starfield>(s->backgroundLayer).at(0)->style, 1);
    ASSERT_NE(s->star, nullptr);
    EXPECT_EQ(s->star->position, Vector3(4000.0f, 0.0f, 0.0f));
    EXPECT_EQ(s->portal, nullptr);
    EXPECT_EQ(s->firstSpeaker, nullptr);
    EXPECT_EQ(s->musicStream, nullptr);
    // The tremor clock starts at 0 and the first interval is 1 s.
    EXPECT_EQ(s->tremorClock, 0.0);
    EXPECT_EQ(s->tremorInterval, 1.0);
    EXPECT_EQ(s->sceneCamera()->position.x, 0.0f);
}

TEST_F(SupernovaTest, PlaysItsTimelineAndItsTremorsAtEveryStep)
{
    for (double dt : {1.0 / 60, 0.5}) {
        SCOPED_TRACE(dt);
        // These are silenced on each pass, so channels left from the first pass are not counted in
        // the second.
        for (const wchar_t* name : {L"portalAppear", L"portalDisappear", L"plasmaMiss", L"skid", L"explosionBoss",
                                    L"supernovaBlast"})
            silence(name);
        make();
        fader->target = 0.0f;
        const uint32_t seed0 = privateRandomSeed;
        int tick = 0, tremors = 0, buildUps = 0;
        double firstTremorAt = -1.0, firstWindowTick = -1.0;
        bool bPortal = false, bShip = false, bClosing = false, bFirstShake = false, bBlast = false, bFaded = false;
        // At 1/60 s a tick the 116.1 s scene takes about 6966 ticks.
        while (!s->bFinished && tick < 10000) {
            const double before = s->time;
            const double clockBefore = s->tremorClock, intervalBefore = s->tremorInterval;
            step(dt);
            ++tick;
            const double t = s->time;
            auto reached = [&](double at) { return before < at && t >= at; };
            CutsceneShip* ship = s->firstSpeaker;
            BlenderCamera* cam = s->sceneCamera();

            // The tick whose step crosses 3.1 already has the ship, so it is left out of this
            // check.
            if (!from(t, 3.1) && !reached(3.1)) {
                EXPECT_EQ(ship, nullptr) << "no speaker before 3.1";
            }
            // At 1.1 the red, mirrored portal opens at the origin. Its sound is panned to 0.5, and
            // the hum plays at half pitch, centred.
            if (reached(1.1)) {
                bPortal = true;
                ASSERT_NE(s->portal, nullptr);
                EXPECT_EQ(s->portal->state, PortalProp::OPENING);
                EXPECT_EQ(s->portal->color, 0xffcc0000u);
                EXPECT_TRUE(s->portal->mirrored);
                EXPECT_EQ(s->portal->position, Vector3(0.0f, 0.0f, 0.0f));
                auto appear = channelsOf(L"portalAppear");
                ASSERT_EQ(appear.size(), 1u);
                EXPECT_FLOAT_EQ(attribute(appear[0], AudioAttribute::PAN), 0.5f);
                auto hum = channelsOf(L"plasmaMiss");
                ASSERT_EQ(hum.size(), 1u);
                EXPECT_FLOAT_EQ(pitchOf(hum[0], L"plasmaMiss"), 0.5f);
                EXPECT_EQ(attribute(hum[0], AudioAttribute::PAN), 0.0f);
            } else if (!bPortal) {
                EXPECT_EQ(s->portal, nullptr);
            }
            // At 3.1 the ship comes out at thrust 0.25, the hum pans to -1 over 2000 ms, and the
            // skid sounds once.
            if (reached(3.1)) {
                bShip = true;
                ASSERT_NE(ship, nullptr);
                EXPECT_EQ(ship->thrust.value, 0.25f);
                EXPECT_EQ(drawOrder(*s), (std::vector<std::string>{"stars", "sprite", "portal", "ship"}));
                auto hum = channelsOf(L"plasmaMiss");
                ASSERT_EQ(hum.size(), 1u);
                float target = 0.0f;
                int ms = 0;
                ASSERT_TRUE(slide(hum[0], AudioAttribute::PAN, target, ms));
                EXPECT_EQ(target, -1.0f);
                EXPECT_EQ(ms, 2000);
                EXPECT_EQ(startedChannels(L"skid"), 1);
            }
            // The window's bounds are compared in floats, the event's in
            // doubles: a clock a hair short of 3.1 finds no ship yet.
            if (within(t, 3.1, 6.1) && (t >= 3.1 || ship)) {
                // For example, at t = 4.6: u = 0.5, so x = 800 × 0.75 = 600, scale is 0.75, and
                // the heading is wrapAngle(-3π), unwinding to 0 as u reaches 1.
                ASSERT_NE(ship, nullptr);
                const float u = (static_cast<float>(t) - 3.1f) / 3.0f;
                const float left = 1.0f - clamp01(u);
                EXPECT_FLOAT_EQ(ship->position.x, 800.0f * (1.0f - left * left)) << t;
                EXPECT_FLOAT_EQ(ship->scale.x, 1.0f - (1.0f - u) * (1.0f - u));
                EXPECT_NEAR(ship->heading,
                            InterpolatedValue::wrapAngle(-12.0f * PI * (1.0f - u) * (1.0f - u)), 2e-4f);
            }
            // At 6.1 the portal closes with its sound panned to -1, and the hum fades out over
            // 1000 ms.
            if (reached(6.1)) {
                bClosing = true;
                EXPECT_EQ(s->portal->state, PortalProp::CLOSING);
                auto gone = channelsOf(L"portalDisappear");
                ASSERT_EQ(gone.size(), 1u);
                EXPECT_EQ(attribute(gone[0], AudioAttribute::PAN), -1.0f);
                auto hum = channelsOf(L"plasmaMiss");
                ASSERT_EQ(hum.size(), 1u);
                float target = 1.0f;
                int ms = 0;
                ASSERT_TRUE(slide(hum[0], AudioAttribute::VOLUME, target, ms));
                EXPECT_LE(target, 0.0f);
                EXPECT_EQ(ms, 1000);
            }

            // The tremors: the clock counts the tick's step inside the
            // windows (the engine's step, within rounding of dt) and a
            // tremor comes exactly when it reaches the interval.
            const auto blasts = channelsOf(L"supernovaBlast");
            // The tremor clock runs only in the calm window (22.1 to 101.1) and the build-up
            // window (101.1 to 112.1).
            const bool bCalm = within(t, 22.1, 101.1);
            const bool bBuildUp = within(t, 101.1, 112.1);
            const auto fresh = freshShards(dt);
            // A tremor is detected by a shard added on this tick.
            const bool bTremor = !fresh.empty();
            if (bCalm && firstWindowTick < 0.0)
                firstWindowTick = t;
            // counted is the clock plus this tick's step: what the clock would hold if no tremor
            // fired.
            const double counted = clockBefore + (t - before);
            if (!bCalm && !bBuildUp) {
                EXPECT_EQ(s->tremorClock, clockBefore) << "counted only inside the windows";
            } else if (bTremor) {
                EXPECT_GE(counted, intervalBefore - 1e-9) << t;
            } else {
                EXPECT_LT(counted, intervalBefore + 1e-9) << t;
                EXPECT_NEAR(s->tremorClock, counted, 1e-9);
            }
            // The shake at 11.1 falls outside both windows. It throws no shard, and its blast
            // plays at half volume and half pitch.
            if (reached(11.1)) {
                bFirstShake = true;
                EXPECT_EQ(cam->shakeAmplitude, 0.1);
                EXPECT_EQ(cam->shakeDuration, 2.0);
                ASSERT_EQ(blasts.size(), 1u);
                EXPECT_FLOAT_EQ(attribute(blasts[0], AudioAttribute::VOLUME), 0.5f);
                EXPECT_FLOAT_EQ(pitchOf(blasts[0], L"supernovaBlast"), 0.5f);
                EXPECT_TRUE(fresh.empty()) << "the first shake throws no shard";
            } else if (bTremor) {
                ++tremors;
                ASSERT_EQ(fresh.size(), 1u) << t;
                ASSERT_EQ(blasts.size(), 1u) << t;
                EXPECT_EQ(fresh[0]->position, Vector3(4000.0f, 0.0f, 0.0f));
                // An elapsed time of at most one step shows that this tick started a fresh shake.
                EXPECT_LE(cam->shakeElapsed, dt + 1e-9) << "a new shake replaces the running one";
                const double next = cam->shakeDuration;
                // The next gap equals the new shake's duration, and the clock restarts from 0.
                EXPECT_EQ(s->tremorInterval, next);
                EXPECT_EQ(s->tremorClock, 0.0);
                // Calm tremors have a gap in [0.75, 2), shards of final scale 1.7, amplitude
                // 0.019, and a blast at volume 0.25 and pitch 0.55.
                if (bCalm) {
                    if (firstTremorAt < 0.0) {
                        // 1 s of window time: the steps of the window's ticks
                        firstTremorAt = t;
                        // firstWindowTick is the clock at the end of the first tick inside the
                        // window, so adding dt also counts that tick's own step.
                        EXPECT_GE(t - firstWindowTick + dt, 1.0 - 1e-6);
                        EXPECT_LE(t - firstWindowTick + dt, 1.0 + dt + 1e-6); // a sum of steps may fall a hair short
                    }
                    EXPECT_GE(next, 0.75);
                    EXPECT_LT(next, 2.0);
                    EXPECT_FLOAT_EQ(fresh[0]->finalScale, 1.7f);
                    EXPECT_DOUBLE_EQ(cam->shakeAmplitude, 0.019);
                    EXPECT_FLOAT_EQ(attribute(blasts[0], AudioAttribute::VOLUME), 0.25f);
                    EXPECT_FLOAT_EQ(pitchOf(blasts[0], L"supernovaBlast"), 0.55f);
                } else {
                    // Everything ramps with p over 101.1 to 111.1. For example, at t = 106.1, p =
                    // 0.5: the gap is 0.55, the shard scale 4.5, the amplitude 0.055, the volume
                    // 0.5 and the pitch 0.75.
                    const float p = clamp01((static_cast<float>(t) - 101.1f) / 10.0f);
                    // A calm gap is under 2 s, so the first build-up tremor comes at most 2 s in
                    // (p ≤ 0.2), plus one tick of overshoot.
                    if (buildUps++ == 0) {
                        // What is left of the last calm gap (at most 2 s).
                        EXPECT_LE(p, 0.2f + static_cast<float>(dt) / 10.0f) << "the build-up starts nearly silent";
                    }
                    EXPECT_NEAR(next, 1.0 - 0.9 * p, 1e-6);
                    EXPECT_NEAR(fresh[0]->finalScale, 1.0f + 7.0f * p, 1e-5f);
                    EXPECT_NEAR(cam->shakeAmplitude, 0.01 + 0.09 * p, 1e-6);
                    EXPECT_NEAR(attribute(blasts[0], AudioAttribute::VOLUME), p, 1e-3f);
                    EXPECT_NEAR(pitchOf(blasts[0], L"supernovaBlast"), 0.5f + 0.5f * p, 1e-3f);
                }
            } else {
                EXPECT_TRUE(fresh.empty()) << t;
                EXPECT_TRUE(blasts.empty()) << t;
            }
            // The blast is silenced on every tick so that the next tick's channelsOf sees only
            // that tick's blast.
            silence(L"supernovaBlast");

            // At 112.1: three rings of radius 1200 at speeds 1, 0.8 and 0.6, a flash at scale 16,
            // a caption, and the boom at half pitch, centred.
            if (reached(112.1)) {
                bBlast = true;
                auto rings = childrenOf<ExpandingRing>(s->backgroundLayer);
                ASSERT_EQ(rings.size(), 3u);
                const uint32_t colours[] = {0xffff8000u, 0xffffcc00u, 0xffffffffu};
                const double speeds[] = {1.0, 0.8, 0.6};
                for (size_t i = 0; i < 3; ++i) {
                    EXPECT_EQ(rings[i]->ringRadius, 1200.0f);
                    EXPECT_EQ(rings[i]->innerDelay, 0.25);
                    EXPECT_EQ(rings[i]->speed, speeds[i]);
                    EXPECT_EQ(rings[i]->position, Vector3(4000.0f, 0.0f, 0.0f));
                    // The mask drops the top byte, so the rings' colours are compared without
                    // their alpha.
                    EXPECT_EQ(rings[i]->color & 0x00ffffffu, colours[i] & 0x00ffffffu) << i;
                }
                auto flashes = childrenOf<FlashSprite>(s->backgroundLayer);
                ASSERT_EQ(flashes.size(), 1u);
                EXPECT_EQ(flashes[0]->startScale, 16.0f);
                EXPECT_EQ(flashes[0]->rate, 0.1);
                EXPECT_GT(s->caption->countChildren(), 0);
                auto boom = channelsOf(L"explosionBoss");
                ASSERT_EQ(boom.size(), 1u);
                EXPECT_FLOAT_EQ(pitchOf(boom[0], L"explosionBoss"), 0.5f);
                EXPECT_EQ(attribute(boom[0], AudioAttribute::PAN), 0.0f);
            } else if (!bBlast) {
                EXPECT_TRUE(childrenOf<ExpandingRing>(s->backgroundLayer).empty());
            }
            // At 115.1 the screen fades, the music stops being current, and the theme's volume
            // slides to zero.
            if (reached(115.1)) {
                bFaded = true;
                EXPECT_EQ(fader->target, 1.0f);
                EXPECT_EQ(currentMusic(), nullptr);
                float target = 1.0f;
                int ms = 0;
                EXPECT_TRUE(volumeSlide(stream(L"musicTheme"), target, ms));
                EXPECT_LE(target, 0.0f);
            } else if (!bFaded) {
                EXPECT_EQ(fader->target, 0.0f);
                EXPECT_EQ(currentMusic(), stream(L"musicTheme"));
            }
            if (s->bFinished) {
                EXPECT_TRUE(reached(116.1)) << t;
            }
        }
        EXPECT_TRUE(s->bFinished);
        EXPECT_TRUE(bPortal && bShip && bClosing && bFirstShake && bBlast && bFaded);
        // The calm window alone lasts 79 s with gaps under 2 s, which gives more than 39 tremors
        // before the build-up.
        EXPECT_GT(tremors, 40);
        EXPECT_GT(buildUps, 0);
        EXPECT_EQ(currentMusic(), nullptr);
        EXPECT_GE(drawsBetween(seed0, privateRandomSeed, 10000000), 0);
    }
}

TEST_F(SupernovaTest, ATickLongerThanTheIntervalMakesOneTremorAndTheClockRestartsAtZero)
{
    make();
    // With 0.5 s steps the first ticks inside the window end at 22.5 and 23.0, so the clock
    // reaches the 1 s interval at 23.0 and restarts.
    runUntil(23.0, 0.5);
    ASSERT_EQ(s->tremorClock, 0.0) << "the first tremor at 23.0, 1 s into the window";
    // The limit is raised so the 5 s step is not cut short.
    engine.maxFrameDuration = 10.0;
    silence(L"supernovaBlast");
    step(5.0); // 5 s of window time: more than any gap
    EXPECT_EQ(channelsOf(L"supernovaBlast").size(), 1u) << "one tremor, one blast";
    // The clock restarts at zero and does not keep the 4 s beyond the interval.
    EXPECT_EQ(s->tremorClock, 0.0) << "not the remainder";
    EXPECT_EQ(s->tremorInterval, s->sceneCamera()->shakeDuration);
}

TEST_F(SupernovaTest, TheBlastJoltsThisClientsBackgroundOnlyAndASkipLeavesItRunning)
{
    testFrameStep = 1.0 / 60;
    // Two clients join, and the scene runs on the first.
    join(first, 0x101, L"Ann");
    join(second, 0x102, L"Bob");
    make();
    runUntil(112.0, 0.5);
    // The queue to the server is measured before the blast, to show that the jolt sends nothing.
    const size_t queued = first.link->toServer.size();
    step(0.5); // to 112.5: the blast
    EXPECT_EQ(first.link->toServer.size(), queued) << "nothing is sent";
    for (BlenderCamera* cam : {playfieldCamera(first), backdropCamera(first)}) {
        // On this client both cameras get amplitude 0.12 for 2.5 s, starting fresh.
        EXPECT_EQ(cam->shakeAmplitude, 0.12f);
        EXPECT_EQ(cam->shakeDuration, 2.5f);
        EXPECT_EQ(cam->shakeElapsed, 0.0);
    }
    for (NetRole* other : {static_cast<NetRole*>(&server), static_cast<NetRole*>(&second)}) {
        for (BlenderCamera* cam : {playfieldCamera(*other), backdropCamera(*other)}) {
            // A role may lack one of these cameras; a missing one is skipped.
            if (cam) {
                EXPECT_EQ(cam->shakeAmplitude, 0.0) << "this machine's scene, this machine's background";
            }
        }
    }
    skip();
    // One frame runs after the skip, and the jolt keeps running on this client.
    frame(); // the machines compared: they agree
    for (BlenderCamera* cam : {playfieldCamera(first), backdropCamera(first)}) {
        EXPECT_EQ(cam->shakeAmplitude, 0.12f) << "the skip leaves the jolt";
        const double e = cam->shakeElapsed;
        EXPECT_GT(e, 0.0);
        // The roll follows cos(32e) × (2.5 − e) × 0.12, so near e = 0 it is about 2.5 × 0.12 =
        // 0.3.
        EXPECT_NEAR(cam->roll, std::cos(32.0 * e) * (2.5 - e) * 0.12, 1e-4);
        EXPECT_NEAR(cam->roll, 0.3, 0.05) << "about 0.3 rad at its start";
    }
}

TEST_F(SupernovaTest, WithSoundOffTheHumHasNoChannelAndTheSceneRunsOn)
{
    // The scene runs once with the role silent and once with the audio switched off. Either way
    // the hum has no channel and the scene still finishes before 120 s.
    for (bool bSilentRole : {true, false}) {
        SCOPED_TRACE(bSilentRole);
        first.bSilent = bSilentRole;
        audio->bNoAudio = !bSilentRole;
        make();
        while (!s->bFinished && s->time < 120.0)
            step(0.5);
        EXPECT_TRUE(s->bFinished);
        EXPECT_EQ(s->hum.channel, nullptr);
        skip();
        // Both switches are restored before the channels are checked and before the next pass.
        first.bSilent = false;
        audio->bNoAudio = false;
        EXPECT_TRUE(channelsOf(L"plasmaMiss").empty());
        EXPECT_TRUE(channelsOf(L"supernovaBlast").empty());
    }
}
