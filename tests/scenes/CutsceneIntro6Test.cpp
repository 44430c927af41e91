// The egg cannon's test shot on the first client: the order the scene is
// built in and the draws it takes; the egg fired with its flashes on both
// sides of it; its flight and splat over the station; the explosion; the
// crowds closing in while the cannon moves off, with their plucks; the music
// ducked, brought back and faded; the close.
#include "engine/core/BasicLink.h"
#include "engine/core/PrivateRandom.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/EffectSupport.h"
#include "engine/present/OvxAudio.h"
#include "engine/present/ParticleGroup.h"
#include "engine/present/SoundStream.h"
#include "engine/present/SparkBurst.h"
#include "game/app/ProgressBar.h"
#include "game/app/ScreenFader.h"
#include "game/objects/effects/Starfield.h"
#include "game/scenes/CutsceneIntro6.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/SceneTexts.h"
#include "game/scenes/props/ChickenPuppet.h"
#include "game/scenes/props/EggCannonProp.h"
#include "game/scenes/props/Sun.h"
#include "lang/Language.h"
#include "scenes/ChannelProbe.h"
#include "scenes/SceneWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Fixture for CutsceneIntro6. start() is used both by SetUp and by tests that rebuild the scene
// after current.reset().
struct CutsceneIntro6Test : SceneWorld {
    CutsceneIntro6* s = nullptr;
    void start()
    {
        // The egg cannon's music of the scene before plays on.
        audio->setMusic(stream(L"musicEggCannon"));
        // The fader's target is zeroed after the build, so a later 1 marks the scene's own fade.
        s = scene<CutsceneIntro6>();
        fader->target = 0.0f;
    }
    void SetUp() override
    {
        SceneWorld::SetUp();
        start();
    }
    // All background children in list order, which the first test takes as draw order.
    std::vector<OvxBase*> children()
    {
        std::vector<OvxBase*> out;
        for (BasicLink* c = s->backgroundLayer->firstChild; c; c = c->next)
            out.push_back(static_cast<OvxBase*>(c));
        return out;
    }
    // Every child of a crowd is taken to be a ChickenPuppet; the casts do not check it.
    std::vector<ChickenPuppet*> puppets(OvxBase* crowd)
    {
        std::vector<ChickenPuppet*> out;
        for (BasicLink* c = crowd->firstChild; c; c = c->next)
            out.push_back(static_cast<ChickenPuppet*>(static_cast<OvxBase*>(c)));
        return out;
    }
    platform::AudioMixer& mixer() { return audio->getMixer(); }
    // The channels of the group's sounds that exist, probed.
    std::vector<ChannelProbe> plucks()
    {
        std::vector<ChannelProbe> out;
        // The group is the six sounds chickenPluck1 to chickenPluck6.
        for (int i = 1; i <= 6; ++i) {
            Sound* pluck = sound(L"chickenPluck" + std::to_wstring(i));
            for (platform::AudioHandle c : ChannelProbe::channelsOf(mixer(), pluck))
                out.push_back(ChannelProbe::of(mixer(), pluck, c));
        }
        return out;
    }
    void silencePlucks()
    {
        for (int i = 1; i <= 6; ++i)
            silence(L"chickenPluck" + std::to_wstring(i));
    }
    // Reads the volume slide on the egg cannon music left playing by start(), filling target and
    // msLeft.
    bool musicSlide(float& target, int& msLeft) { return volumeSlide(stream(L"musicEggCannon"), target, msLeft); }
};

// True only for the step whose span (before, now] holds the time.
bool reached(double before, double now, double at)
{
    return before < at && now >= at;
}

} // namespace

TEST_F(CutsceneIntro6Test, BuildsTheTestSiteInDrawOrderWithTheHerosExhaustBeforeTheCrowds)
{
    EXPECT_STREQ(Language::getKey(scenetext::CUTSCENEINTRO6X6), "CUTSCENEINTRO6X6");
    const std::vector<OvxBase*> c = children();
    // Ten children in a fixed order. The hero (index 3) comes before the station and both crowds,
    // so he is drawn behind them.
    ASSERT_EQ(c.size(), 10u);
    EXPECT_NE(dynamic_cast<Starfield*>(c[0]), nullptr);
    EXPECT_NE(dynamic_cast<Sun*>(c[1]), nullptr);
    EXPECT_NE(dynamic_cast<Sun*>(c[2]), nullptr);
    EXPECT_EQ(c[3], s->firstSpeaker);
    EXPECT_NE(dynamic_cast<HeroShip*>(c[3]), nullptr);
    EXPECT_EQ(c[4], s->stationSprite);
    EXPECT_EQ(c[5], s->stationBar);
    EXPECT_EQ(c[6], s->rearCrowd);
    EXPECT_EQ(c[7], s->cannonLayer0);
    EXPECT_EQ(c[8], s->cannonLayer1);
    EXPECT_EQ(c[9], s->frontCrowd);
    // The scene keeps the music set in start() instead of bringing its own.
    EXPECT_EQ(s->musicStream, nullptr);

    CutsceneShip* hero = s->firstSpeaker;
    EXPECT_EQ(hero->position, Vector3(1400.0f, -75.0f, 0.0f));
    EXPECT_EQ(hero->scale.x, 0.25f);
    EXPECT_EQ(hero->thrust.value, 0.25f);
    EXPECT_EQ(hero->thrust.rate, 0.5f);
    EXPECT_EQ(s->stationSprite->position.x, 400.0f);
    EXPECT_EQ(s->stationBar->position.x, 410.0f);
    EXPECT_EQ(s->stationBar->getProgress(), 0.0f);
    EXPECT_EQ(s->cannonLayer0->position.x, 1800.0f);
    EXPECT_EQ(s->cannonLayer1->layer, 1);
    // The camera starts at 1600, between the station at 400 and the cannon at 1800.
    EXPECT_EQ(s->sceneCamera()->position.x, 1600.0f);

    // The crowds as the private generator lays them out: the hero's 30 exhaust
    // draws come first.
    PrivateDraws d{0};
    {
        // Replay from a known seed.
        current.reset();
        // The seed is set before start(), so the rebuilt scene draws from it. The local copy d
        // then replays the same sequence.
        privateRandomSeed = 12345u;
        start();
        d.seed = 12345u;
    }
    for (int i = 0; i < 30; ++i)
        d.next();
    const auto rear = puppets(s->rearCrowd);
    const auto front = puppets(s->frontCrowd);
    ASSERT_EQ(rear.size(), 75u);
    ASSERT_EQ(front.size(), 100u);
    for (size_t i = 0; i < rear.size(); ++i) {
        // f runs from 0 toward 1 across the crowd. The radius therefore shrinks from 200 toward 20
        // and the scale grows from 0.4 toward 0.8.
        const float f = static_cast<float>(i) / 75.0f;
        // Each rear puppet takes four draws: its angle, its phase, its travel rate and its roll.
        // fraction() advances the generator as next() does.
        const auto a = static_cast<float>(d.fraction() * 6.2831854820251465);
        const float radius = 200.0f - 180.0f * f;
        EXPECT_EQ(rear[i]->home.x, 1550.0f + radius * std::cos(a)) << i;
        d.next(); // the puppet's phase
        // Travel rates lie in [0.75, 1.25).
        EXPECT_EQ(rear[i]->travelRate, 0.75 + 0.5 * d.fraction()) << i;
        d.next(); // its roll
        EXPECT_EQ(rear[i]->scale.x, 0.4f + 0.4f * f);
    }
    // Each front puppet takes three draws: its angle and two more. Its travel rate is fixed at 1.
    for (size_t i = 0; i < front.size(); ++i) {
        const float f = static_cast<float>(i) / 100.0f;
        const auto a = static_cast<float>(d.fraction() * 6.2831854820251465);
        // The front crowd's radius shrinks from 250 toward 25.
        const float radius = 250.0f - 225.0f * f;
        EXPECT_EQ(front[i]->home.y, 100.0f + radius * std::sin(a)) << i;
        d.next();
        d.next();
        EXPECT_EQ(front[i]->travelRate, 1.0);
    }
    // 30 exhaust draws + 75 × 4 + 100 × 3 = 630, so the scene's seed must end exactly where the
    // replay does.
    EXPECT_EQ(d.seed, privateRandomSeed) << "630 draws in all";
}

TEST_F(CutsceneIntro6Test, FiresTheEggWithFlashesOnBothSidesOfIt)
{
    // The muzzle point does not wait for the front layer's first tick.
    EXPECT_EQ(s->muzzlePoint().x, 1736.0f);
    float target = 0.0f;
    int msLeft = 0;
    // At 0.5 nothing has been inserted yet; the egg is fired in the tick that ends at 1.0.
    runUntil(0.5, 0.5);
    const OvxBase* before0 = static_cast<OvxBase*>(s->cannonLayer0->next);
    EXPECT_EQ(before0, s->cannonLayer1);
    step(0.5);
    ASSERT_NE(s->eggBar, nullptr);
    // Walks forward from cannonLayer0. The egg must sit between two flashes, each a particle group
    // followed by a spark burst, all before layer 1.
    std::vector<OvxBase*> c;
    for (BasicLink* l = s->cannonLayer0; l; l = l->next)
        c.push_back(static_cast<OvxBase*>(l));
    ASSERT_GE(c.size(), 7u);
    EXPECT_EQ(c[0], s->cannonLayer0);
    EXPECT_NE(dynamic_cast<ParticleGroup*>(c[1]), nullptr);
    EXPECT_NE(dynamic_cast<SparkBurst*>(c[2]), nullptr);
    EXPECT_EQ(c[3], s->eggBar);
    EXPECT_NE(dynamic_cast<ParticleGroup*>(c[4]), nullptr);
    EXPECT_NE(dynamic_cast<SparkBurst*>(c[5]), nullptr);
    EXPECT_EQ(c[6], s->cannonLayer1);
    for (int i : {2, 5})
        EXPECT_EQ(static_cast<SparkBurst*>(c[i])->position, Vector3(1736.0f, 0.0f, 0.0f));
    EXPECT_EQ(s->eggBar->getProgress(), 1.0f);
    EXPECT_EQ(s->eggBar->position.x, 1800.0f);
    EXPECT_EQ(startedChannels(L"cannonFire"), 1);
    // The shot shakes the camera at 0.1 for 2 s.
    EXPECT_EQ(s->sceneCamera()->shakeAmplitude, 0.1);
    EXPECT_EQ(s->sceneCamera()->shakeDuration, 2.0);
    ASSERT_TRUE(musicSlide(target, msLeft));
    // The music is ducked to 0.01 over one second.
    EXPECT_NEAR(target, 0.01f, 1e-6);
    EXPECT_EQ(msLeft, 1000);
}

TEST_F(CutsceneIntro6Test, PlaysItsTimelineAtEveryStep)
{
    for (double dt : {1.0 / 60, 0.5}) {
        SCOPED_TRACE(dt);
        // Ended first, then silenced before the rebuild, so the second pass starts with none of
        // the first pass's channels.
        current.reset();
        silencePlucks();
        for (const wchar_t* name : {L"cannonFire", L"eggShellCrack", L"eggSplat", L"explosionBoss", L"explosionMetalLarge"})
            silence(name);
        start();
        double lastPluck = -1.0;
        int shellTicks = 0, plucked = 0;
        bool bExploded = false;
        int tick = 0;
        // At 1/60 s the 35.25 s scene takes about 2115 ticks, well under the cap.
        while (!s->bFinished && tick < 5000) {
            // Silencing plucks every tick leaves plucks() with only those started in this tick.
            silencePlucks();
            const double before = s->time;
            step(dt);
            ++tick;
            const double t = s->time;
            const bool bSplat = Scene::inWindow(t, 3.0, 3.25);
            if (t >= 1.0 && t < 3.0) {
                // The egg flies for 2 s from 1800 to 520. For example, at t = 2.0, p = 0.5 and x =
                // 1160.
                const double p = std::clamp((t - 1.0) * 0.5, 0.0, 1.0);
                EXPECT_NEAR(s->eggBar->position.x, 1800.0 - 1280.0 * p, 1e-3) << t;
            }
            if (bSplat) {
                ++shellTicks;
                // The quarter-second splat: u runs from 0 to 1 as the egg slides 160 further left.
                // Its bar drains as the station's bar fills.
                const double u = (t - 3.0) * 4.0;
                EXPECT_NEAR(s->eggBar->position.x, 520.0 - 160.0 * u, 1e-3) << t;
                EXPECT_NEAR(s->eggBar->getProgress(), 1.0 - u, 1e-6);
                EXPECT_NEAR(s->stationBar->getProgress(), u, 1e-6);
                // The newest background child is the shell spray, and it must gain two pieces each
                // tick.
                auto* shell = dynamic_cast<ParticleGroup*>(static_cast<OvxBase*>(s->backgroundLayer->lastChild));
                ASSERT_NE(shell, nullptr);
                EXPECT_EQ(shell->countChildren(), 2) << "two pieces a tick";
            }
            if (reached(before, t, 3.0)) {
                EXPECT_EQ(startedChannels(L"eggShellCrack"), 1);
                EXPECT_EQ(startedChannels(L"eggSplat"), 1);
            }
            // At 3.25 the egg bar is empty, the station bar is full and the suspense sting has a
            // stream.
            if (reached(before, t, 3.25)) {
                EXPECT_EQ(s->eggBar->getProgress(), 0.0f);
                EXPECT_EQ(s->stationBar->getProgress(), 1.0f);
                EXPECT_NE(stream(L"soundSuspense")->getStream(), 0u) << "the suspense sting plays";
            }
            if (reached(before, t, 9.25)) {
                bExploded = true;
                std::vector<OvxBase*> last;
                // Walks back from the last child to gather the explosion's six groups, ordered
                // oldest first.
                for (BasicLink* l = s->backgroundLayer->lastChild; l && last.size() < 6; l = l->prev)
                    last.insert(last.begin(), static_cast<OvxBase*>(l));
                for (OvxBase* group : last)
                    EXPECT_NE(dynamic_cast<ParticleGroup*>(group), nullptr);
                EXPECT_EQ(last[0]->countChildren(), 14) << "seven panel sparks, each with its piece";
                EXPECT_EQ(last[1]->countChildren(), 100) << "the metal debris";
                for (int i : {2, 3, 4})
                    EXPECT_EQ(last[i]->countChildren(), 20);
                EXPECT_EQ(last[5]->countChildren(), 10);
                for (const wchar_t* name : {L"explosionBoss", L"explosionMetalLarge"}) {
                    const auto channels = ChannelProbe::channelsOf(mixer(), sound(name));
                    ASSERT_EQ(channels.size(), 1u);
                    // Both explosion sounds play once, at half rate.
                    EXPECT_NEAR(ChannelProbe::of(mixer(), sound(name), channels[0]).rateRatio, 0.5f, 1e-4);
                }
                EXPECT_EQ(s->sceneCamera()->shakeAmplitude, 0.12);
            }
            // The station sprite is removed in the tick reaching 10.25 and is there in every tick
            // before.
            if (t >= 10.25) {
                EXPECT_EQ(s->stationSprite, nullptr);
            } else {
                EXPECT_NE(s->stationSprite, nullptr);
            }
            if (reached(before, t, 10.25)) {
                EXPECT_EQ(s->stationBar->getProgress(), 0.0f);
            }
            // The music comes back to full volume over 3 s.
            if (reached(before, t, 15.25)) {
                float target = 0.0f;
                int msLeft = 0;
                ASSERT_TRUE(musicSlide(target, msLeft));
                EXPECT_EQ(target, 1.0f);
                EXPECT_EQ(msLeft, 3000);
            }
            // From 20.25 the hero stays at x 1300.
            if (t >= 20.25) {
                EXPECT_EQ(s->firstSpeaker->position, Vector3(1300.0f, -75.0f, 0.0f));
            }
            const auto heard = plucks();
            EXPECT_LE(heard.size(), 1u) << t;
            if (!heard.empty()) {
                // Plucks come only inside the crowd window, at least 0.1 s apart.
                EXPECT_TRUE(Scene::inWindow(t, 25.25, 34.25)) << t;
                EXPECT_GE(t - lastPluck, 0.1 - 1e-9) << t;
                lastPluck = t;
                ++plucked;
                // Volume is the window's elapsed time over 15, so it reaches 9/15 = 0.6 by the
                // window's end. For example, at 31.25 it is 0.4.
                const float v = Scene::windowTime(t, 25.25) / 15.0f;
                EXPECT_NEAR(heard[0].volume, v, 1e-5) << t;
                EXPECT_FALSE(heard[0].volumeSlide.bRunning) << "no fade-in";
                EXPECT_GE(heard[0].rateRatio, 0.5f - 1e-4);
                EXPECT_LE(heard[0].rateRatio, 0.8f + 1e-4);
                EXPECT_LE(v, 0.6f);
            }
            if (Scene::inWindow(t, 25.25, 34.25)) {
                const float sv = Scene::windowTime(t, 25.25) / 15.0f;
                for (ChickenPuppet* p : puppets(s->rearCrowd)) {
                    const auto k = static_cast<float>(std::clamp(sv * p->travelRate, 0.0, 1.0));
                    // A rear puppet covers k² of the way from home to 1300, with k = elapsed/15 ×
                    // its travel rate, capped at 1.
                    EXPECT_NEAR(p->basePosition.x, p->home.x + (1300.0f - p->home.x) * k * k, 1e-2);
                }
                // The cannon moves right while the crowds close in but stays short of 2016 inside
                // the window.
                EXPECT_LT(s->cannonLayer1->position.x, 2016.0f);
            } else if (t < 25.25) {
                EXPECT_EQ(s->cannonLayer1->position.x, 1800.0f);
            }
            if (t >= 33.25) {
                // From 33.25 the screen fades and the music is cleared; before that the egg cannon
                // music is still current.
                EXPECT_EQ(fader->target, 1.0f);
                EXPECT_EQ(currentMusic(), nullptr);
            } else {
                EXPECT_EQ(currentMusic(), stream(L"musicEggCannon")) << t;
            }
            if (s->bFinished) {
                EXPECT_TRUE(reached(before, t, 35.25)) << t;
            }
        }
        EXPECT_TRUE(s->bFinished);
        EXPECT_TRUE(bExploded);
        // At 1/60 s about 15 ticks fall in the quarter second. At half-second ticks only the one
        // landing on 3.0 does.
        EXPECT_NEAR(shellTicks, dt < 0.1 ? 15 : 1, dt < 0.1 ? 1 : 0) << "two pieces a tick inside the quarter second";
        EXPECT_GT(plucked, 0);
        // The crowds got the furthest they ever get and never reach the hero.
        // The front crowd at most 0.36 of the way, nearly that at small steps;
        // the rear crowd at most 0.5625.
        for (ChickenPuppet* p : puppets(s->frontCrowd)) {
            // The front crowd reaches at most k = 0.6 (travel rate 1 and 9/15 of the window), and
            // 0.6² = 0.36, so at least 0.64 of the way remains. Only small steps get close to
            // that, since their last tick is near the window's end.
            const float left = std::fabs(p->basePosition.x - 1300.0f), whole = std::fabs(p->home.x - 1300.0f);
            EXPECT_GE(left, whole * 0.64f - 1e-2f);
            if (dt < 0.1) {
                EXPECT_LE(left, whole * 0.645f + 1e-2f);
            }
        }
        for (ChickenPuppet* p : puppets(s->rearCrowd))
            EXPECT_GE(std::fabs(p->basePosition.x - 1300.0f), std::fabs(p->home.x - 1300.0f) * 0.4375f - 1e-2f);
        EXPECT_GT(s->cannonLayer1->position.x, 2000.0f);
    }
}

TEST_F(CutsceneIntro6Test, ATickJumpingTheSplatLeavesTheEggWhereItFlewAndMakesNoShells)
{
    // 2.9 s is inside the flight, 0.1 s before the splat begins.
    runUntil(2.9, 0.1);
    const float x = s->eggBar->position.x;
    const int count = s->backgroundLayer->countChildren();
    // The step lands past the splat's end at 3.25. The egg is not moved, but both bars are set to
    // their final values and no shell group is added.
    step(0.5); // to 3.4
    EXPECT_EQ(s->eggBar->position.x, x);
    EXPECT_EQ(s->eggBar->getProgress(), 0.0f);
    EXPECT_EQ(s->stationBar->getProgress(), 1.0f);
    EXPECT_LE(s->backgroundLayer->countChildren(), count) << "no eggshell spray";
}
