// The egg cannon on the first client: no hero before 2.1 s, then one inside
// the cannon; the skid sliding right after its emitter is gone; three fixed
// bubbles; the energy pull over the cannon's back layer; the rumble's rise;
// the shake from 20.1 s; the hero's flight, the fade and the close.
#include "engine/core/SystemUtils.h"
#include "engine/present/OvxAudio.h"
#include "engine/present/SoundChannel.h"
#include "engine/present/SoundStream.h"
#include "game/app/ScreenFader.h"
#include "game/objects/effects/SpeechBubble.h"
#include "game/objects/effects/Starfield.h"
#include "game/objects/glow/EnergyPull.h"
#include "game/scenes/CutsceneIntro5.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/SceneTexts.h"
#include "game/scenes/props/EggCannonProp.h"
#include "game/scenes/props/PortalProp.h"
#include "lang/Language.h"
#include "scenes/ChannelProbe.h"
#include "scenes/SceneWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Fixture that builds a fresh CutsceneIntro5 for each test. It sets the fader's target to 0 after
// the build, so a later target of 1 marks the tick in which the scene asked for the fade.
struct CutsceneIntro5Test : SceneWorld {
    CutsceneIntro5* s = nullptr;
    void SetUp() override
    {
        SceneWorld::SetUp();
        s = scene<CutsceneIntro5>();
        fader->target = 0.0f;
    }
    template <class T>
    std::vector<T*> all()
    {
        // Collects the background layer's children whose full type is T, in list order, so back()
        // is the last of that kind in the list.
        std::vector<T*> out;
        // Each child is taken to be an OvxBase. The static_cast gets there first, so that
        // dynamic_cast can test the whole type.
        for (BasicLink* c = s->backgroundLayer->firstChild; c; c = c->next)
            if (auto* x = dynamic_cast<T*>(static_cast<OvxBase*>(c)))
                out.push_back(x);
        return out;
    }
    platform::AudioMixer& mixer() { return audio->getMixer(); }
};

} // namespace

TEST_F(CutsceneIntro5Test, BuildsAnOpenPortalBesideTheCannon)
{
    EXPECT_STREQ(Language::getKey(scenetext::CUTSCENEINTRO5X5), "CUTSCENEINTRO5X5");
    // Exactly four children: the starfield, the portal and the cannon's two layers. The hero and
    // any effects are added only while the scene plays.
    ASSERT_EQ(s->backgroundLayer->countChildren(), 4);
    EXPECT_NE(dynamic_cast<Starfield*>(static_cast<OvxBase*>(s->backgroundLayer->firstChild)), nullptr);
    EXPECT_EQ(static_cast<OvxBase*>(s->backgroundLayer->firstChild->next), s->portal);
    EXPECT_EQ(s->portal->state, PortalProp::OPEN);
    EXPECT_TRUE(s->portal->mirrored);
    EXPECT_EQ(s->portal->position.x, -200.0f);
    EXPECT_EQ(static_cast<OvxBase*>(s->portal->next), s->cannonLayer0);
    EXPECT_EQ(static_cast<OvxBase*>(s->cannonLayer0->next), s->cannonLayer1);
    EXPECT_EQ(s->cannonLayer0->layer, 0);
    EXPECT_EQ(s->cannonLayer1->layer, 1);
    EXPECT_EQ(s->cannonLayer0->position.x, 290.0f);
    // No hero at build time; he appears at 2.1 s.
    EXPECT_EQ(s->firstSpeaker, nullptr);
    EXPECT_EQ(s->musicStream, nullptr) << "the egg cannon's music plays on";
}

TEST_F(CutsceneIntro5Test, PlaysItsTimelineAtEveryStep)
{
    // The whole timeline is run twice, at 60 ticks a second and at half-second ticks. Each cue
    // must then land in the one tick that crosses its time, whatever the step.
    for (double dt : {1.0 / 60, 0.5}) {
        SCOPED_TRACE(dt);
        s = scene<CutsceneIntro5>();
        fader->target = 0.0f;
        // One flag per one-time cue, so each cue is checked only in the first tick it shows, and
        // all are required at the end.
        bool bHero = false, bClosing = false, bPull = false, bFlees = false, bFaded = false;
        int bubbles = 0;
        std::vector<SpeechBubble*> shown; // in the tick before
        int tick = 0;
        // The 5000-tick cap stops a scene that never finishes. At 1/60 s the 28.1 s scene takes
        // about 1690 ticks.
        while (!s->bFinished && tick < 5000) {
            // Stopping every speech beep before the step means no earlier bubble's beep is still
            // playing when the next bubble's beep is counted.
            for (platform::AudioHandle c : ChannelProbe::channelsOf(mixer(), sound(L"speechBeep")))
                mixer().stop(c);
            const double before = s->time;
            step(dt);
            ++tick;
            const double t = s->time;
            // True only in the tick whose span (before, t] holds the time. For example, at
            // half-second ticks the step from 2.0 to 2.5 is the one that reaches 2.1.
            auto reached = [&](double at) { return before < at && t >= at; };
            // The portal's hum is checked at 0.1 s: it fades in over 1000 ms, sits half left and
            // plays at half rate.
            if (reached(0.1)) {
                ASSERT_NE(s->portalHum.channel, nullptr);
                const ChannelProbe h = ChannelProbe::of(mixer(), sound(L"plasmaMiss"), s->portalHum.channel->channel);
                EXPECT_EQ(h.volumeSlide.msLeft, 1000);
                EXPECT_EQ(h.pan, -0.5f);
                EXPECT_NEAR(h.rateRatio, 0.5f, 1e-4);
            }
            if (t < 2.1) {
                EXPECT_EQ(s->firstSpeaker, nullptr) << t;
            }
            // The first tick with a hero must be the one that reaches 2.1. He must be linked
            // between the cannon's two layers so that layer 1 draws over him.
            if (!bHero && s->firstSpeaker) {
                bHero = true;
                EXPECT_TRUE(reached(2.1)) << t;
                EXPECT_EQ(static_cast<OvxBase*>(s->firstSpeaker->next), s->cannonLayer1) << "inside the cannon";
                EXPECT_EQ(static_cast<OvxBase*>(s->firstSpeaker->prev), s->cannonLayer0);
                EXPECT_EQ(s->firstSpeaker->thrust.to, 0.25f);
                // The skid must still be playing with full volume, no fade, and its pan sliding
                // fully right over 2500 ms.
                const auto skids = ChannelProbe::channelsOf(mixer(), sound(L"skid"));
                ASSERT_EQ(skids.size(), 1u) << "plays on after its emitter is gone";
                const ChannelProbe k = ChannelProbe::of(mixer(), sound(L"skid"), skids[0]);
                EXPECT_EQ(k.volume, 1.0f);
                EXPECT_FALSE(k.volumeSlide.bRunning) << "no fade";
                EXPECT_EQ(k.panSlide.target, 1.0f);
                EXPECT_EQ(k.panSlide.msLeft, 2500);
            }
            // The portal starts closing in the tick that reaches 5.1. Its hum channel stays, but
            // its volume slides to 0 over 1000 ms.
            if (!bClosing && s->portal->state == PortalProp::CLOSING) {
                bClosing = true;
                EXPECT_TRUE(reached(5.1)) << t;
                EXPECT_EQ(startedChannels(L"portalDisappear"), 1);
                ASSERT_NE(s->portalHum.channel, nullptr) << "kept";
                const ChannelProbe h = ChannelProbe::of(mixer(), sound(L"plasmaMiss"), s->portalHum.channel->channel);
                EXPECT_LE(h.volumeSlide.target, 0.0f) << "silent from 6.1 s";
                EXPECT_EQ(h.volumeSlide.msLeft, 1000);
            }
            const std::vector<SpeechBubble*> now = all<SpeechBubble>();
            // A bubble counts as new when there are more bubbles than in the tick before, or when
            // the last one is a different object. The second case catches a bubble that replaced
            // another within the same tick.
            if (now.size() > shown.size() || (!now.empty() && now.back() != (shown.empty() ? nullptr : shown.back()))) {
                const double times[] = {7.1, 10.1, 15.1};
                // Guards the index into times, so a fourth bubble fails here instead of reading
                // past the array.
                ASSERT_LT(bubbles, 3);
                EXPECT_TRUE(reached(times[bubbles])) << t;
                // Each bubble is mirrored (scale.x -1), starts on frame 0 and starts one beep.
                EXPECT_EQ(now.back()->scale.x, -1.0f);
                EXPECT_EQ(now.back()->frame, 0);
                EXPECT_EQ(startedChannels(L"speechBeep"), 1);
                ++bubbles;
            }
            // Saved only after the check, so the next tick compares against this one.
            shown = now;
            for (SpeechBubble* b : all<SpeechBubble>()) {
                EXPECT_EQ(b->position.x, 375.0f) << "fixed while the hero moves";
                EXPECT_EQ(b->position.y, 70.0f);
            }
            // The energy pull first appears at 20.1, linked right after cannonLayer0 and so drawn
            // before layer 1. In the same tick the rumble's volume must be heading to 1 and its
            // rate to double, both over 5000 ms.
            if (!bPull && !all<EnergyPull>().empty()) {
                bPull = true;
                EXPECT_TRUE(reached(20.1)) << t;
                EXPECT_EQ(static_cast<OvxBase*>(s->cannonLayer0->next), all<EnergyPull>()[0]);
                ASSERT_NE(s->rumble.channel, nullptr);
                const ChannelProbe r = ChannelProbe::of(mixer(), sound(L"rumble"), s->rumble.channel->channel);
                EXPECT_EQ(r.volumeSlide.target, 1.0f);
                EXPECT_EQ(r.volumeSlide.msLeft, 5000);
                EXPECT_NEAR(r.rateSlide.target, 2.0f, 1e-4) << "twice its own rate";
                EXPECT_EQ(r.rateSlide.msLeft, 5000);
            }
            // The shake from the tick that fires 20.1 s on.
            const Vector3 shake = CutsceneIntro5::shakeOffset(t);
            // From 20.1 the layers carry exactly the offset shakeOffset gives for the same t:
            // layer 0 in x on top of its 290, layer 1 in y. The bound grows linearly, so at t =
            // 24.1 it is 3 × 4/8 = 1.5.
            if (t >= 20.1) {
                EXPECT_EQ(s->cannonLayer0->position.x, 290.0f + shake.x) << t;
                EXPECT_EQ(s->cannonLayer1->position.y, shake.y) << t;
                const double amplitude = 3.0 * std::clamp((t - 20.1) / 8.0, 0.0, 1.0);
                EXPECT_LE(std::fabs(shake.x), amplitude + 1e-4);
                EXPECT_LE(std::fabs(shake.y), amplitude + 1e-4);
            } else {
                EXPECT_EQ(s->cannonLayer0->position.x, 290.0f) << t;
            }
            // The flight is detected by thrust reaching exactly 1, which must happen in the tick
            // that reaches 26.1. The hero then faces right and one whistle starts.
            if (!bFlees && bHero && s->firstSpeaker->thrust.value == 1.0f) {
                bFlees = true;
                EXPECT_TRUE(reached(26.1)) << t;
                EXPECT_EQ(s->firstSpeaker->scale.x, 1.0f);
                EXPECT_EQ(startedChannels(L"whistle"), 1);
            }
            // The fade starts at 27.1, and by then the rumble channel is released.
            if (!bFaded && fader->target == 1.0f) {
                bFaded = true;
                EXPECT_TRUE(reached(27.1)) << t;
                EXPECT_EQ(s->rumble.channel, nullptr);
            }
            if (t >= 27.1) {
                // Where the flight's last tick left him.
                EXPECT_NEAR(s->firstSpeaker->position.x, -500.0f, 900.0 * dt + 1e-3) << t;
                EXPECT_NEAR(s->firstSpeaker->position.y, -50.0f, 50.0 * dt + 1e-3) << t;
            }
            if (s->bFinished) {
                EXPECT_TRUE(reached(28.1)) << t;
            }
        }
        EXPECT_TRUE(bHero && bClosing && bPull && bFlees && bFaded);
        EXPECT_EQ(bubbles, 3);
    }
}

TEST_F(CutsceneIntro5Test, TheHeroSpinsOutOfThePortalToWhereHeWaits)
{
    // At half-second ticks this lands exactly on 5.0, 2.9 s into the 3 s move that began at 2.1.
    runUntil(5.0, 0.5);
    CutsceneShip* hero = s->firstSpeaker;
    ASSERT_NE(hero, nullptr);
    // u = 2.9 / 3 of the way: quadratic ease-out from -200 to 400.
    const float u = 2.9f / 3.0f;
    // With u = 29/30, (1 - u)² ≈ 0.00111, so x ≈ -200 + 600 × 0.99889 ≈ 399.33, just short of 400.
    // Scale follows the same ease.
    EXPECT_NEAR(hero->position.x, -200.0f + 600.0f * (1.0f - (1.0f - u) * (1.0f - u)), 1e-3);
    EXPECT_NEAR(hero->scale.x, 1.0f - (1.0f - u) * (1.0f - u), 1e-6);
    // The tick from 5.0 to 5.5 passes the move's end at 5.1. The hero must stay where the last
    // tick inside it left him, not jump to 400.
    runUntil(7.0, 0.5);
    EXPECT_NEAR(hero->position.x, -200.0f + 600.0f * (1.0f - (1.0f - u) * (1.0f - u)), 1e-3) << "stays";
}

TEST_F(CutsceneIntro5Test, TheShakeGrowsOverEightSeconds)
{
    struct Case {
        double time;
        double amplitude;
    };
    // Amplitude is 3 × clamp((t - 20.1)/8, 0, 1): 0 at the start, 1.5 at 24.1, 3 × 7.9/8 = 2.9625
    // at 28.0, and capped at 3 by 40.0.
    for (const Case& c : {Case{20.1, 0.0}, Case{24.1, 1.5}, Case{28.0, 2.9625}, Case{40.0, 3.0}}) {
        SCOPED_TRACE(c.time);
        double largest = 0.0;
        // Over one period of the shake's wave, its largest swing in x.
        for (int i = 0; i < 160; ++i) {
            const Vector3 v = CutsceneIntro5::shakeOffset(c.time + i * 0.001);
            largest = std::max(largest, static_cast<double>(std::fabs(v.x)));
        }
        EXPECT_NEAR(largest, c.amplitude, 0.07 + c.amplitude * 0.02);
    }
}

TEST_F(CutsceneIntro5Test, ASkipFadesBothSounds)
{
    runUntil(21.0, 0.5);
    ASSERT_NE(s->rumble.channel, nullptr);
    ASSERT_NE(s->portalHum.channel, nullptr);
    // The handle is copied before the reset, so nothing of the scene is read after it.
    const platform::AudioHandle rumble = s->rumble.channel->channel;
    // Ending the scene mid-shake, at 21 s, must leave the rumble channel alive, with its volume
    // sliding out over 250 ms.
    current.reset();
    const ChannelProbe r = ChannelProbe::of(mixer(), sound(L"rumble"), rumble);
    ASSERT_TRUE(r.bExists);
    EXPECT_EQ(r.volumeSlide.msLeft, 250);
}

TEST_F(CutsceneIntro5Test, WithSoundOffNothingHasAChannelToSlideAndTheSceneStillPlays)
{
    // Set before the build, so the scene is made with sound off. It is cleared again at the end
    // for the fixture's next use.
    first.bSilent = true;
    s = scene<CutsceneIntro5>();
    // Capped at 40 s, so a scene that stalls without sound fails instead of looping.
    while (!s->bFinished && s->time < 40.0) {
        step(0.5);
        EXPECT_EQ(s->portalHum.channel, nullptr);
        EXPECT_EQ(s->rumble.channel, nullptr);
    }
    EXPECT_TRUE(s->bFinished);
    // None of the scene's sounds may start while silent.
    for (const wchar_t* name : {L"plasmaMiss", L"skid", L"rumble", L"whistle", L"speechBeep"})
        EXPECT_EQ(startedChannels(name), 0) << wideToUtf8(name);
    first.bSilent = false;
}
