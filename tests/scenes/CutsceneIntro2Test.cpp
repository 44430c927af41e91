// The opening at the burger place on the first client, at 60 steps a second
// and at half-second steps: the hero's fly-in and its slow-down, the quieter
// and quieter beeps, the portal and its hum, the companion spinning out of
// the portal, both ships leaving into it, the fade and the close; a long
// tick; skips before and after the hum.
#include "engine/present/BlenderCamera.h"
#include "engine/present/OvxAudio.h"
#include "engine/present/Renderable.h"
#include "engine/present/SoundChannel.h"
#include "engine/present/Skin.h"
#include "game/app/ScreenFader.h"
#include "game/objects/effects/SpeechBubble.h"
#include "game/objects/effects/Starfield.h"
#include "game/scenes/CutsceneIntro2.h"
#include "game/scenes/HenSoloShip.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/SceneTexts.h"
#include "game/scenes/props/PortalProp.h"
#include "game/scenes/props/SpaceBurgerProp.h"
#include "game/scenes/props/Sun.h"
#include "lang/Language.h"
#include "scenes/ChannelProbe.h"
#include "scenes/SceneWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Double-precision pi for the expected headings and sine eases.
constexpr double PI = 3.14159265358979323846;

// The fader target is zeroed after building, so the first target of 1 seen in a run is the scene's
// own fade.
struct CutsceneIntro2Test : SceneWorld {
    CutsceneIntro2* s = nullptr;
    void SetUp() override
    {
        SceneWorld::SetUp();
        s = scene<CutsceneIntro2>();
        fader->target = 0.0f;
    }
    template <class T>
    int countOf()
    {
        // Counts the background layer's children whose dynamic type is T.
        int n = 0;
        for (BasicLink* c = s->backgroundLayer->firstChild; c; c = c->next)
            if (dynamic_cast<T*>(static_cast<OvxBase*>(c)))
                ++n;
        return n;
    }
    platform::AudioMixer& mixer() { return audio->getMixer(); }
    // Probes the mixer channel behind the portal hum. It dereferences `portalHum.channel`, so it
    // may only be called while that channel is non-null.
    ChannelProbe hum() { return ChannelProbe::of(mixer(), sound(L"plasmaMiss"), s->portalHum.channel->channel); }
    // Folds a heading into [0, 2π). 4π is added first so fmod gets a positive value for headings
    // down to -4π. For example, -π/2 gives 3.5π mod 2π = 1.5π.
    static double wrapped(float heading) { return std::fmod(static_cast<double>(heading) + 4 * PI, 2 * PI); }
};

} // namespace

TEST_F(CutsceneIntro2Test, BuildsItsSceneryInDrawingOrder)
{
    std::vector<const RuntimeClass*> order;
    for (BasicLink* c = s->backgroundLayer->firstChild; c; c = c->next)
        order.push_back(static_cast<OvxBase*>(c)->getClass());
    auto* layer = s->backgroundLayer;
    // Walks `i` links from the first child. The caller must keep `i` below the child count
    // asserted just after.
    auto at = [&](int i) {
        BasicLink* c = layer->firstChild;
        while (i-- > 0)
            c = c->next;
        return static_cast<OvxBase*>(c);
    };
    ASSERT_EQ(layer->countChildren(), 5);
    EXPECT_NE(dynamic_cast<Starfield*>(at(0)), nullptr);
    auto* sun = dynamic_cast<Sun*>(at(1));
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->scale.x, 1.5f);
    EXPECT_EQ(at(2), s->firstSpeaker);
    EXPECT_NE(dynamic_cast<HeroShip*>(s->firstSpeaker), nullptr);
    EXPECT_EQ(s->firstSpeaker->thrust.rate, 0.5f);
    EXPECT_EQ(s->firstSpeaker->thrust.value, 1.0f);
    auto* earth = dynamic_cast<Renderable*>(at(3));
    ASSERT_NE(earth, nullptr);
    EXPECT_EQ(earth->position.x, 0.0f);
    EXPECT_EQ(earth->position.y, -184.0f) << "4 / 0.75 units under the lower screen edge at depth -100";
    EXPECT_EQ(earth->position.z, -100.0f);
    auto* outlet = dynamic_cast<SpaceBurgerProp*>(at(4));
    ASSERT_NE(outlet, nullptr);
    EXPECT_EQ(outlet->position.x, 900.0f);
    EXPECT_EQ(s->secondSpeaker, nullptr);
    EXPECT_EQ(s->portal, nullptr);
    EXPECT_EQ(s->musicStream, nullptr) << "the music of the scene before plays on";
    EXPECT_EQ(s->sceneCamera()->position.x, -800.0f);
    EXPECT_EQ(s->sceneCamera()->position.z, -400.0f);
}

TEST_F(CutsceneIntro2Test, TheTextIdsAreTheScenesKeys)
{
    EXPECT_STREQ(Language::getKey(scenetext::CUTSCENEINTRO2X1), "CUTSCENEINTRO2X1");
    EXPECT_STREQ(Language::getKey(scenetext::CUTSCENEINTRO2X33), "CUTSCENEINTRO2X33");
}

TEST_F(CutsceneIntro2Test, PlaysItsTimelineAtEveryStep)
{
    for (double dt : {1.0 / 60, 0.5}) {
        SCOPED_TRACE(dt);
        s = scene<CutsceneIntro2>();
        fader->target = 0.0f;
        // With no music left over from an earlier scene, a null current music at the end shows the
        // scene starts none of its own.
        audio->forgetMusic();
        CutsceneShip* hero = s->firstSpeaker;
        CutsceneShip* companion = nullptr;
        Vector3 rest;
        bool bSlowed = false, bPortal = false, bCompanion = false, bTurned = false;
        bool bCompanionGone = false, bHeroGone = false, bFaded = false;
        int beeps = 0;
        // Expected volume of the nth beep. The volume halves after the first drop to 0.75.
        const float beepVolumes[] = {1.0f, 0.75f, 0.5f, 0.25f, 0.125f, 0.0625f};
        int tick = 0;
        // Closing at 165.5 s takes 9930 ticks at 1/60 s, well under the 20000-tick cap.
        while (!s->bFinished && tick < 20000) {
            // Beeps from earlier ticks are stopped first. Any beep channel found after `step` was
            // then started in this tick, which lets each beep be counted once.
            for (platform::AudioHandle c : ChannelProbe::channelsOf(mixer(), sound(L"speechBeep")))
                mixer().stop(c);
            const double before = s->time;
            const int bubbles = countOf<SpeechBubble>();
            step(dt);
            ++tick;
            const double t = s->time;
            auto reached = [&](double at) { return before < at && t >= at; };

            // The fly-in, then resting where its last tick left him.
            if (t > 0.0 && t < 45.0) {
                // Expected fly-in ease: c is (t - 0.1) / 45 clamped to [0, 1], and x =
                // 725·sin(π/2·c). For example, t = 22.6 gives c = 0.5 and x ≈ 512.7. Exact
                // equality requires the scene to use the same float arithmetic.
                const float c = std::min(std::max((static_cast<float>(t) - 0.1f) / 45.0f, 0.0f), 1.0f);
                EXPECT_EQ(hero->position.x, 725.0f * std::sin(1.5707964f * c)) << t;
                EXPECT_EQ(hero->position.y, -50.0f);
                rest = hero->position;
            } else if (t < 152.5) {
                // After 45 s the hero stays at his last fly-in position. At dt 0.5 that is t =
                // 44.5, c ≈ 0.98667 and x ≈ 724.84. At 1/60 it is t ≈ 44.983 and x ≈ 724.994.
                // Hence the two lower bounds.
                EXPECT_EQ(hero->position.x, rest.x) << "never forced to the end";
                EXPECT_LT(rest.x, 725.0f);
                EXPECT_GT(rest.x, dt < 0.1 ? 724.99f : 724.8f) << "a tick's motion short";
            }
            // The slow-down shows as a thrust target of 0.25. It must appear on the tick that
            // crosses 40 s.
            if (!bSlowed && hero->thrust.to == 0.25f) {
                bSlowed = true;
                EXPECT_TRUE(reached(40.0)) << t;
            }

            // Six beeps without bubbles, ever quieter.
            const auto beepChannels = ChannelProbe::channelsOf(mixer(), sound(L"speechBeep"));
            // Beeps are due at 61.5 s plus one second each. The nth beep seen must be on the tick
            // crossing 61.5 + n and be the only beep channel.
            if (t >= 61.5 && before < 67.0 && !beepChannels.empty()) {
                ASSERT_LT(beeps, 6);
                EXPECT_TRUE(reached(61.5 + beeps)) << t;
                ASSERT_EQ(beepChannels.size(), 1u);
                EXPECT_EQ(ChannelProbe::of(mixer(), sound(L"speechBeep"), beepChannels[0]).volume,
                          beepVolumes[beeps]);
                // At most as many bubbles as before the step: the beeps come with no speech
                // bubble.
                EXPECT_LE(countOf<SpeechBubble>(), bubbles) << "no bubble";
                ++beeps;
            }

            if (!bPortal && s->portal) {
                bPortal = true;
                EXPECT_TRUE(reached(67.5)) << t;
                EXPECT_EQ(s->portal->position.x, 1800.0f);
                EXPECT_EQ(s->portal->size, 2.0f);
                EXPECT_FALSE(s->portal->mirrored);
                // The portal is linked directly before the hero, so it is drawn behind him.
                EXPECT_EQ(static_cast<OvxBase*>(s->portal->next), hero) << "just before the hero";
                ASSERT_NE(s->portalHum.channel, nullptr);
                const ChannelProbe h = hum();
                // The hum plays at half rate, centred, with its volume sliding up to 1 over 3 s.
                EXPECT_NEAR(h.rateRatio, 0.5f, 1e-4);
                EXPECT_EQ(h.pan, 0.0f);
                EXPECT_TRUE(h.volumeSlide.bRunning);
                EXPECT_EQ(h.volumeSlide.target, 1.0f);
                EXPECT_EQ(h.volumeSlide.msLeft, 3000);
                EXPECT_EQ(startedChannels(L"portalAppear"), 1);
            }
            if (!bCompanion && s->secondSpeaker) {
                bCompanion = true;
                companion = s->secondSpeaker;
                EXPECT_TRUE(reached(70.5)) << t;
                EXPECT_NE(dynamic_cast<HenSoloShip*>(companion), nullptr);
                EXPECT_GT(companion->position.x, 1790.0f) << "at the portal, never at the origin";
                EXPECT_LT(companion->scale.x, 0.05f);
                EXPECT_EQ(companion->thrust.rate, 2.0f);
                // The companion is appended last to the layer, so it is drawn over everything
                // else.
                EXPECT_EQ(static_cast<OvxBase*>(s->backgroundLayer->lastChild), companion);
            }
            // Only the 1/60 step has a tick ending just before 75.5 s, and `t + dt >= 75.5` picks
            // that tick out. A half-second run cannot check the final heading.
            if (dt < 0.1 && companion && t < 75.5 && t + dt >= 75.5) {
                // The last tick of the spin: ten and a half turns, facing -x.
                EXPECT_NEAR(wrapped(companion->heading), PI, 0.01);
                bTurned = true;
            }
            // At 75.5 s the hum pans fully right over 2 s and drops to 0.1 over 5 s, while the
            // companion's thrust target falls to 0.5.
            if (reached(75.5)) {
                const ChannelProbe h = hum();
                EXPECT_EQ(h.panSlide.target, 1.0f);
                EXPECT_EQ(h.panSlide.msLeft, 2000);
                EXPECT_NEAR(h.volumeSlide.target, 0.1f, 1e-6);
                EXPECT_EQ(h.volumeSlide.msLeft, 5000);
                EXPECT_EQ(companion->thrust.to, 0.5f);
            }
            // At 150.5 s the hum pans back to centre and swells to 1 over 10 s, and the hero's
            // thrust target returns to 1.
            if (reached(150.5)) {
                const ChannelProbe h = hum();
                EXPECT_EQ(h.panSlide.target, 0.0f);
                EXPECT_EQ(h.panSlide.msLeft, 10000);
                EXPECT_EQ(h.volumeSlide.target, 1.0f);
                EXPECT_EQ(h.volumeSlide.msLeft, 10000);
                EXPECT_EQ(hero->thrust.to, 1.0f);
            }
            // The companion counts as gone only after it has appeared and `secondSpeaker` has been
            // cleared again.
            if (!bCompanionGone && bCompanion && !s->secondSpeaker) {
                bCompanionGone = true;
                EXPECT_TRUE(reached(159.5)) << t;
                EXPECT_EQ(countOf<HenSoloShip>(), 0) << "destroyed";
            }
            if (!bHeroGone && !s->firstSpeaker) {
                bHeroGone = true;
                EXPECT_TRUE(reached(161.5)) << t;
                EXPECT_EQ(countOf<HeroShip>(), 0) << "destroyed";
                EXPECT_EQ(s->portal->state, PortalProp::CLOSING);
                EXPECT_EQ(s->portalHum.channel, nullptr) << "let go with a fade";
                EXPECT_EQ(startedChannels(L"portalDisappear"), 1);
            }
            if (!bFaded && fader->target == 1.0f) {
                bFaded = true;
                EXPECT_TRUE(reached(163.5)) << t;
            }
            if (s->bFinished) {
                EXPECT_TRUE(reached(165.5)) << t;
            }
        }
        EXPECT_TRUE(s->bFinished);
        EXPECT_TRUE(bSlowed);
        EXPECT_EQ(beeps, 6);
        // The heading check runs only at the fine step, so `bTurned` must be true exactly when dt
        // is below 0.1.
        EXPECT_EQ(bTurned, dt < 0.1);
        EXPECT_TRUE(bCompanionGone);
        EXPECT_TRUE(bHeroGone);
        EXPECT_TRUE(bFaded);
        EXPECT_EQ(s->portal->scale.x, 0.0f) << "shrunk shut";
        // The camera ends at the portal's x, 1800.
        EXPECT_EQ(s->sceneCamera()->position.x, 1800.0f);
        EXPECT_EQ(currentMusic(), nullptr) << "no music of its own";
    }
}

TEST_F(CutsceneIntro2Test, BothShipsFlyIntoThePortalAndShrinkKeepingTheirLastTicksValues)
{
    // At 157.0 s both ships are inside their flight into the portal.
    runUntil(157.0, 0.5);
    CutsceneShip* companion = s->secondSpeaker;
    ASSERT_NE(companion, nullptr);
    // The turn's last tick, at 150.0 s, was half-way round: nothing snaps
    // it to the end.
    EXPECT_NEAR(companion->heading, PI / 2, 1e-6);
    // (157 - 150.5) / 7 of a sine ease-in from 1100 to 1800.
    EXPECT_NEAR(companion->position.x, 1100.0 + 700.0 * (1.0 + std::sin(PI / 2 * 6.5 / 7 + 3 * PI / 2)), 1e-3);
    runUntil(159.0, 0.5);
    EXPECT_NEAR(companion->scale.x, 0.0625f, 1e-6) << "(1 - 0.75)^2";
    // A sine ease-in from (725, -50) to (1800, 0).
    const double e = 1.0 + std::sin(PI / 2 * 6.5 / 7 + 3 * PI / 2);
    // The expected e is the same sine ease-in at 6.5/7 of its course that the companion was at for
    // 157.0 s. Here it is applied to the hero's path from (725, -50) to (1800, 0).
    const Vector3 last = s->firstSpeaker->position;
    EXPECT_NEAR(last.x, 725.0 + 1075.0 * e, 1e-2);
    EXPECT_NEAR(last.y, -50.0 + 50.0 * e, 1e-3);
    runUntil(160.5, 0.5);
    EXPECT_NEAR(s->firstSpeaker->scale.x, 0.25f, 1e-6) << "(1 - 0.5)^2";
    // At 160.5 s the hero is still where the 159.0 s tick left him, so his approach stopped
    // without snapping to 1800.
    EXPECT_EQ(s->firstSpeaker->position.x, last.x) << "where the 159.0 s tick left him";
}

TEST_F(CutsceneIntro2Test, ALongTickPastFortySecondsMissesTheSlowDown)
{
    // A cap of 10 s keeps the 5.3 s step from being clamped.
    engine.maxFrameDuration = 10.0;
    runUntil(39.9, 0.1);
    ASSERT_LT(s->time, 40.0);
    // Silenced so that the beep count afterwards is only what this one tick started.
    silence(L"speechBeep");
    // One tick from just under 40 s to 45.2 s. It crosses both the 40 s slow-down and the 45 s
    // line.
    step(45.2 - s->time);
    EXPECT_NEAR(s->time, 45.2, 1e-9);
    EXPECT_EQ(s->firstSpeaker->thrust.to, 1.0f) << "tested only inside the fly-in";
    EXPECT_EQ(startedChannels(L"speechBeep"), 1) << "the 45 s line fired";
    // By 60 s the slow-down has still not been applied, so it is not caught up later.
    runUntil(60.0, 0.5);
    EXPECT_EQ(s->firstSpeaker->thrust.to, 1.0f);
}

TEST_F(CutsceneIntro2Test, ASkipFadesTheHumAndBeforeThePortalThereIsNothingToStop)
{
    runUntil(60.0, 0.5);
    // At 60 s the portal, due at 67.5 s, has not opened, so there is no hum.
    EXPECT_EQ(s->portalHum.channel, nullptr);
    // Destroying the scene before the portal must not start a hum channel.
    current.reset();
    EXPECT_EQ(startedChannels(L"plasmaMiss"), 0);

    s = scene<CutsceneIntro2>();
    runUntil(70.0, 0.5);
    ASSERT_NE(s->portalHum.channel, nullptr);
    // The handle is copied before the scene is destroyed, so the channel can still be probed
    // afterwards.
    const platform::AudioHandle channel = s->portalHum.channel->channel;
    current.reset();
    const ChannelProbe h = ChannelProbe::of(mixer(), sound(L"plasmaMiss"), channel);
    ASSERT_TRUE(h.bExists) << "still fading";
    // Destroying the scene leaves the hum fading to silence over 250 ms.
    EXPECT_EQ(h.volumeSlide.msLeft, 250);
    EXPECT_LE(h.volumeSlide.target, 0.0f);
}

TEST_F(CutsceneIntro2Test, WithSoundOffTheHumHasNoChannelToPanOrFade)
{
    // With the first client silent, the hum must stay without a channel on every tick until the
    // scene closes. The 200 s limit bounds the loop.
    first.bSilent = true;
    s = scene<CutsceneIntro2>();
    while (!s->bFinished && s->time < 200.0) {
        step(0.5);
        EXPECT_EQ(s->portalHum.channel, nullptr);
    }
    EXPECT_TRUE(s->bFinished);
    EXPECT_EQ(startedChannels(L"plasmaMiss"), 0);
    first.bSilent = false;
}
