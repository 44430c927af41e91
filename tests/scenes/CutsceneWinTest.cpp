// The two victory scenes of the ending on the first client, at 60 steps a
// second and at half-second steps: the cannon's three shakes with their
// rumbles, the side sparks between its layers, the bursts sweeping across it
// while the view rolls, the cannon gone, the victory music, the hero leaving;
// then the homecoming: the hero's long flight with its sway, the Earth
// sliding by, the turns, the last beeps dying away and the music fading.
#include "engine/core/PrivateRandom.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/CameraKeyframe.h"
#include "engine/present/FlashSprite.h"
#include "engine/present/InterpolatedValue.h"
#include "engine/present/ParticleGroup.h"
#include "engine/present/Skin.h"
#include "engine/present/SoundStream.h"
#include "game/app/ScreenFader.h"
#include "game/scenes/CutsceneWin1.h"
#include "game/scenes/CutsceneWin2.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/SceneTexts.h"
#include "scenes/ChannelProbe.h"
#include "scenes/LateChapterWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr float PI = InterpolatedValue::PI;

float clamp01(float x)
{
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

struct CutsceneWinTest : LateChapterWorld {
    platform::AudioMixer& mixer() { return audio->getMixer(); }
    std::vector<ChannelProbe> probes(const std::wstring& name)
    {
        std::vector<ChannelProbe> out;
        for (platform::AudioHandle c : ChannelProbe::channelsOf(mixer(), sound(name)))
            out.push_back(ChannelProbe::of(mixer(), sound(name), c));
        return out;
    }
    static std::vector<OvxBase*> children(const OvxBase* parent)
    {
        std::vector<OvxBase*> out;
        for (BasicLink* c = parent->firstChild; c; c = c->next)
            out.push_back(static_cast<OvxBase*>(c));
        return out;
    }
    static int indexOf(const std::vector<OvxBase*>& list, const OvxBase* o)
    {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == o)
                return static_cast<int>(i);
        return -1;
    }
};

// The shaken offset written out: phase k u as a fraction of a turn.
Vector3 expectedShake(float u, float k)
{
    const float a = 1.0f - u;
    float p = k * u;
    while (p >= 1.0f)
        p -= 1.0f;
    const double q = static_cast<double>(p) - 0.25;
    return Vector3(static_cast<float>(a * std::cos(q * 18.84955596923828)),
                   static_cast<float>(a * std::sin(q * 12.566370964050293)), 0.0f);
}

} // namespace

TEST_F(CutsceneWinTest, BothVictoryScenesBuildTheirPropsAndTakeTheHerosDraws)
{
    privateRandomSeed = 5;
    audio->setMusic(stream(L"musicTheme"));
    auto* win1 = scene<CutsceneWin1>();
    EXPECT_EQ(drawsBetween(5, privateRandomSeed), 30) << "the hero's exhaust";
    EXPECT_EQ(drawOrder(*win1), (std::vector<std::string>{"stars", "sun", "ship", "cannon", "cannon"}));
    EXPECT_EQ(win1->musicStream, nullptr);
    EXPECT_EQ(currentMusic(), stream(L"musicTheme")) << "the victory keeps what plays";
    EXPECT_EQ(win1->cannonHome, Vector3(100.0f, 0.0f, 0.0f));
    EXPECT_EQ(win1->cannonBack->layer, 0);
    EXPECT_EQ(win1->cannonFront->layer, 1);
    CutsceneShip* hero = win1->firstSpeaker;
    ASSERT_NE(dynamic_cast<HeroShip*>(hero), nullptr);
    EXPECT_EQ(hero->position, Vector3(-180.0f, 0.0f, 0.0f));
    EXPECT_EQ(hero->scale.x, 0.25f);
    EXPECT_EQ(hero->thrust.value, 0.25f);
    EXPECT_EQ(hero->thrust.to, 0.25f);
    EXPECT_EQ(hero->thrust.rate, 0.5f);
    EXPECT_EQ(childrenOf<Sun>(win1->backgroundLayer).at(0)->position, Vector3(-400.0f, 240.0f, 0.0f));

    const uint32_t seed = privateRandomSeed;
    auto* win2 = scene<CutsceneWin2>();
    EXPECT_EQ(drawsBetween(seed, privateRandomSeed), 30);
    EXPECT_EQ(drawOrder(*win2), (std::vector<std::string>{"stars", "sun", "sprite", "ship", "burger"}));
    EXPECT_EQ(win2->earth->position, Vector3(1600.0f, 0.0f, 0.0f));
    EXPECT_EQ(win2->earth->scale.x, 1.25f);
    EXPECT_EQ(childrenOf<SpaceBurgerProp>(win2->backgroundLayer).at(0)->position, Vector3(900.0f, 0.0f, 0.0f));
    EXPECT_EQ(win2->firstSpeaker->position, Vector3()) << "placed by the first tick";
    EXPECT_EQ(win2->firstSpeaker->thrust.value, 1.0f);
    EXPECT_EQ(win2->firstSpeaker->thrust.rate, 0.1f);
    EXPECT_EQ(win2->sceneCamera()->position.x, -1200.0f);
    EXPECT_EQ(win2->musicStream, stream(L"musicWin"));
    EXPECT_EQ(currentMusic(), stream(L"musicWin")) << "a victory skipped before 20 s: the homecoming starts it";
}

TEST_F(CutsceneWinTest, TheCannonShakesBurstsAndGoesWhileTheHeroLeaves)
{
    for (double dt : {1.0 / 60, 0.5}) {
        SCOPED_TRACE(dt);
        for (const wchar_t* name : {L"rumble", L"electricSpark2", L"explosionBoss", L"explosionMetalLarge"})
            silence(name);
        audio->setMusic(stream(L"musicTheme"));
        auto* s = scene<CutsceneWin1>();
        fader->target = 0.0f;
        const Vector3 home = s->cannonHome;
        const float w = [&] {
            step(dt); // the layers take their skins in their first tick
            return s->cannonFront->pSkin->skinWidth;
        }();
        ASSERT_GT(w, 0.0f);
        int bursts = 0, burstTicks = 0, tick = 1, lastBurstTick = -10;
        std::vector<double> rumbleFades;
        bool bSparks = false, bExploded = false;
        while (!s->bFinished && tick < 4000) {
            const double before = s->time;
            const int groupsBefore = static_cast<int>(childrenOf<ParticleGroup>(s->backgroundLayer).size());
            step(dt);
            ++tick;
            const double t = s->time;
            auto reached = [&](double at) { return before < at && t >= at; };

            // Each rumble fades from full volume to silence and ends.
            for (const ChannelProbe& p : probes(L"rumble")) {
                EXPECT_EQ(p.volume, 1.0f);
                EXPECT_EQ(p.pan, 0.0f);
                EXPECT_TRUE(p.volumeSlide.bRunning);
                EXPECT_LE(p.volumeSlide.target, 0.0f);
                rumbleFades.push_back(p.volumeSlide.msLeft / 1000.0);
            }
            silence(L"rumble");

            if (t < 16.0) {
                // The shakes, both layers at one place.
                struct Window {
                    double a, b;
                    float rate, k;
                };
                for (const Window& wdw : {Window{1.0, 1.5, 2.0f, 6.2831854820251465f},
                                          Window{3.0, 4.0, 1.0f, 6.2831854820251465f},
                                          Window{5.0, 7.0, 0.5f, 12.566370964050293f}}) {
                    if (within(t, wdw.a, wdw.b)) {
                        const float u = (static_cast<float>(t) - static_cast<float>(wdw.a)) * wdw.rate;
                        const Vector3 at = home + expectedShake(u, wdw.k);
                        EXPECT_EQ(s->cannonBack->position, at) << t;
                        EXPECT_EQ(s->cannonFront->position, at) << t;
                    }
                }
                if (!from(t, 1.0)) {
                    EXPECT_EQ(s->cannonFront->position, home);
                }
            }
            if (reached(6.0)) {
                bSparks = true;
                EXPECT_EQ(startedChannels(L"electricSpark2"), 1);
            }
            // A half-second tick also ends the short-lived flare and sparks.
            if (reached(6.0) && dt < 0.05) {
                // The burst and the flare between the two layers.
                const auto list = children(s->backgroundLayer);
                const int front = indexOf(list, s->cannonFront);
                ASSERT_GE(front, 3);
                EXPECT_EQ(list[front - 3], s->cannonBack);
                EXPECT_NE(dynamic_cast<ParticleGroup*>(list[front - 2]), nullptr);
                auto* flare = dynamic_cast<FlashSprite*>(list[front - 1]);
                ASSERT_NE(flare, nullptr);
                EXPECT_EQ(flare->position, Vector3(s->cannonFront->position.x - 0.4f * w,
                                                   s->cannonFront->position.y, 0.0f));
                EXPECT_EQ(flare->color, 0xffffff80u);
                EXPECT_EQ(flare->rate, 4.0);
            }
            if (within(t, 14.0, 14.5)) {
                // Six groups a burst, appended over everything.
                const int made = static_cast<int>(childrenOf<ParticleGroup>(s->backgroundLayer).size()) - groupsBefore;
                EXPECT_TRUE(made == 0 || made == 6) << made;
                if (made == 6) {
                    ++bursts;
                    // The engine's steps of 1/60 s reach the scene a hair
                    // above or below it: three ticks or four make 0.05 s.
                    if (dt < 0.05) {
                        EXPECT_TRUE(lastBurstTick < 0 || tick - lastBurstTick == 3 || tick - lastBurstTick == 4)
                            << tick - lastBurstTick;
                    }
                    lastBurstTick = tick;
                }
                ++burstTicks;
            }
            if (reached(14.0)) {
                bExploded = true;
                for (const wchar_t* name : {L"explosionBoss", L"explosionMetalLarge"}) {
                    auto boom = probes(name);
                    ASSERT_EQ(boom.size(), 1u);
                    EXPECT_FLOAT_EQ(boom[0].rateRatio, 0.5f) << "half pitch";
                    EXPECT_EQ(boom[0].pan, 0.0f);
                }
                const BlenderCamera* cam = s->sceneCamera();
                EXPECT_EQ(cam->shakeAmplitude, 0.08);
                EXPECT_EQ(cam->shakeDuration, 4.0);
                // The swing starts near 0.32 rad and dies away over 4 s.
                const double e = cam->shakeElapsed;
                EXPECT_NEAR(e, dt, 1e-9);
                EXPECT_NEAR(cam->roll, std::cos(32.0 * e) * (4.0 - e) * 0.08, 1e-6);
                EXPECT_NEAR((4.0 - e) * 0.08, 0.32, 0.08 * dt + 1e-9);
            }
            if (from(t, 18.0) && bExploded) {
                EXPECT_NEAR(s->sceneCamera()->roll, 0.0f, 1e-9) << t;
            }
            if (t >= 16.0) {
                EXPECT_TRUE(childrenOf<EggCannonProp>(s->backgroundLayer).empty()) << "gone at 16 s";
            } else {
                EXPECT_EQ(childrenOf<EggCannonProp>(s->backgroundLayer).size(), 2u);
            }
            EXPECT_EQ(currentMusic(), stream(t >= 20.0 ? L"musicWin" : L"musicTheme")) << t;
            CutsceneShip* hero = s->firstSpeaker;
            ASSERT_NE(hero, nullptr);
            if (!from(t, 22.0)) {
                EXPECT_EQ(hero->position.x, -180.0f);
            } else {
                const float u = clamp01((static_cast<float>(t) - 22.0f) / 10.0f);
                EXPECT_EQ(hero->position.x, -180.0f + 680.0f * (u * u)) << t;
            }
            EXPECT_EQ(hero->thrust.to, t >= 22.0 ? 1.0f : 0.25f) << t;
            if (dt < 0.05 && std::abs(t - 27.0) < 0.5 * dt) {
                EXPECT_NEAR(hero->position.x, -10.0f, 0.5f);
            }
            EXPECT_EQ(fader->target, t >= 29.0 ? 1.0f : 0.0f) << t;
            if (s->bFinished) {
                EXPECT_GE(t, CutsceneWin1::DURATION);
                EXPECT_LT(t - dt, CutsceneWin1::DURATION);
                EXPECT_NEAR(hero->position.x, 370.8f, dt < 0.05 ? 1.0f : 0.5f) << "500 is never shown";
            }
        }
        ASSERT_TRUE(s->bFinished);
        EXPECT_TRUE(bSparks);
        EXPECT_TRUE(bExploded);
        EXPECT_EQ(rumbleFades, (std::vector<double>{0.5, 1.0, 2.0}));
        // One per tick for ticks of 0.05 s or more; exact steps of 1/60 s
        // are the next test's.
        if (dt < 0.05) {
            EXPECT_GE(bursts, 8);
            EXPECT_LE(bursts, 10);
        } else {
            EXPECT_EQ(bursts, burstTicks);
        }
    }
}

TEST_F(CutsceneWinTest, TheHomecomingFliesPastTheEarthAndFadesTheMusic)
{
    for (double dt : {1.0 / 60, 0.5}) {
        SCOPED_TRACE(dt);
        silence(L"speechBeep");
        silence(L"whistle");
        // The victory's music plays on (not restarted).
        audio->setMusic(stream(L"musicWin"));
        auto* s = scene<CutsceneWin2>();
        fader->target = 0.0f;
        CutsceneShip* hero = s->firstSpeaker;
        std::vector<float> beepVolumes;
        int tick = 0, whistles = 0;
        bool bSlowed = false;
        float lastX = 0.0f;
        while (!s->bFinished && tick < 8000) {
            const double before = s->time;
            step(dt);
            ++tick;
            const double t = s->time;
            auto reached = [&](double at) { return before < at && t >= at; };
            // Only the beeps of 96.6 s on, not the lines' own.
            if (from(t, 96.6) && t < 102.5) {
                for (const ChannelProbe& p : probes(L"speechBeep"))
                    beepVolumes.push_back(p.volume);
            }
            silence(L"speechBeep");
            whistles += startedChannels(L"whistle");
            silence(L"whistle");

            if (tick == 1 && dt < 0.05) {
                EXPECT_EQ(hero->position.x, -1800.0f);
                EXPECT_EQ(s->sceneCamera()->position.x, -1200.0f);
            }
            if (static_cast<float>(t) < 60.0f) {
                const auto f = static_cast<float>(t);
                const float sx = clamp01((f - 0.1f) / 60.0f);
                const float c = clamp01((f - 0.1f) / 50.0f);
                EXPECT_EQ(hero->position.x, -1800.0f + 2525.0f * std::sin(sx * InterpolatedValue::HALF_PI)) << t;
                EXPECT_EQ(hero->position.y, -50.0f + 100.0f * std::sin(c * PI) * std::cos(f)) << t;
                EXPECT_EQ(hero->rotation.z, std::sin(f) * -0.2f * (1.0f - c)) << t;
                lastX = hero->position.x;
            } else {
                EXPECT_EQ(hero->position.x, lastX) << "kept after 60 s";
                EXPECT_LT(hero->position.x, 725.0f);
                EXPECT_GT(hero->position.x, 720.0f);
            }
            if (reached(50.0))
                bSlowed = true;
            EXPECT_EQ(hero->thrust.to, bSlowed ? 0.25f : 1.0f) << t;
            EXPECT_EQ(hero->thrust.rate, 0.1f);

            if (!from(t, 8.1)) {
                EXPECT_EQ(s->earth->position, Vector3(1600.0f, 0.0f, 0.0f));
            } else if (within(t, 8.1, 28.1)) {
                const float u = clamp01((static_cast<float>(t) - 8.1f) / 20.0f);
                EXPECT_EQ(s->earth->position, Vector3(400.0f - 800.0f * u, -244.0f, 0.0f)) << t;
            } else {
                EXPECT_GT(s->earth->position.x, -400.0f);
                EXPECT_LT(s->earth->position.x, -370.0f);
            }
            if (within(t, 66.1, 66.6)) {
                EXPECT_FLOAT_EQ(hero->heading, PI * ((static_cast<float>(t) - 66.1f) * 2.0f));
            }
            if (within(t, 67.1, 67.6)) {
                EXPECT_NEAR(hero->heading, PI - PI * ((static_cast<float>(t) - 67.1f) * 2.0f), 1e-5);
            }
            if (reached(0.1)) {
                auto moves = childrenOf<CameraKeyframe>(s->sceneCamera());
                ASSERT_FALSE(moves.empty());
                EXPECT_EQ(moves[0]->position.x, 800.0f);
                EXPECT_EQ(moves[0]->duration, 45.0);
                EXPECT_EQ(moves[0]->easingType, 1);
            }
            if (reached(90.1)) {
                auto moves = childrenOf<CameraKeyframe>(s->sceneCamera());
                ASSERT_FALSE(moves.empty());
                EXPECT_EQ(moves.back()->position.x, 1600.0f);
                EXPECT_EQ(moves.back()->duration, 10.0);
                EXPECT_EQ(moves.back()->easingType, 6);
            }
            if (reached(109.6)) {
                EXPECT_EQ(currentMusic(), nullptr);
                float target = 1.0f;
                int ms = 0;
                ASSERT_TRUE(volumeSlide(stream(L"musicWin"), target, ms));
                EXPECT_LE(target, 0.0f);
                EXPECT_EQ(ms, 1000);
            } else if (!from(t, 109.6)) {
                EXPECT_EQ(currentMusic(), stream(L"musicWin"));
            }
            if (s->bFinished) {
                EXPECT_GE(t, CutsceneWin2::DURATION);
                EXPECT_LT(t - dt, CutsceneWin2::DURATION);
            }
        }
        ASSERT_TRUE(s->bFinished);
        EXPECT_EQ(currentMusic(), nullptr);
        EXPECT_EQ(whistles, 2);
        EXPECT_EQ(beepVolumes, (std::vector<float>{1.0f, 0.75f, 0.5f, 0.25f, 0.125f, 0.0625f}));
        EXPECT_EQ(fader->target, 0.0f) << "no fade of its own";
    }
}

TEST_F(CutsceneWinTest, ALongTickOverFiftySecondsMissesTheSlowDownAndFadingTwiceEndsNothing)
{
    auto* s = scene<CutsceneWin2>();
    step(49.5);
    step(11.0); // from before 50 s to past 60 s: the hero's motion does not run
    EXPECT_EQ(s->firstSpeaker->thrust.to, 1.0f);
    audio->forgetMusic();
    runUntil(110.0, 0.5); // the fade with no current music does nothing
    EXPECT_EQ(currentMusic(), nullptr);
}

TEST_F(CutsceneWinTest, BurstsComeEveryThirdTickOfExactlyASixtiethAndOncePerLongerTick)
{
    struct Case {
        double dt;
        int bursts;
    };
    // Ticks of 0.05 s or more: the timer restarts at 0, one burst a tick.
    for (const Case c : {Case{1.0 / 60, 10}, Case{0.05, 10}, Case{0.1, 5}, Case{0.25, 2}}) {
        SCOPED_TRACE(c.dt);
        auto* s = scene<CutsceneWin1>();
        step(1.0 / 60); // the layers take their skins
        const float w = s->cannonFront->pSkin->skinWidth;
        std::vector<int> ticks;
        std::vector<float> sweep; // the bursts' first group's place
        for (int k = 0; k < 1000; ++k) {
            const double t = 14.0 + k * c.dt;
            if (static_cast<float>(t) >= 14.5f)
                break;
            const size_t before = childrenOf<ParticleGroup>(s->backgroundLayer).size();
            onClient([&] { s->tickContents(t, c.dt); });
            const auto groups = childrenOf<ParticleGroup>(s->backgroundLayer);
            if (groups.size() == before)
                continue;
            ASSERT_EQ(groups.size(), before + 6);
            ticks.push_back(k);
            sweep.push_back((static_cast<float>(t) - 14.0f) * 2.0f);
        }
        ASSERT_EQ(static_cast<int>(ticks.size()), c.bursts);
        for (size_t i = 1; i < ticks.size(); ++i)
            EXPECT_EQ(ticks[i] - ticks[i - 1], c.dt < 0.05 ? 3 : 1);
        // The bursts' points run from 0.4 w left of the cannon towards 0.4 w
        // right of it.
        EXPECT_EQ(sweep.front(), 0.0f);
        EXPECT_GE(sweep.back(), 0.5f);
        for (size_t i = 0; i < sweep.size(); ++i) {
            const float x = 100.0f + (sweep[i] * 0.8f - 0.4f) * w;
            EXPECT_GE(x, 100.0f - 0.4f * w);
            EXPECT_LT(x, 100.0f + 0.4f * w);
        }
    }
}

TEST_F(CutsceneWinTest, SkippingTheVictoryLeavesItsRumblesFadingAndTheMusicToTheHomecoming)
{
    scene<CutsceneWin1>();
    runUntil(5.5, 1.0 / 60);
    // The rumbles are stopped with their fades when they start: a skip
    // changes nothing about them.
    auto rumble = probes(L"rumble");
    ASSERT_FALSE(rumble.empty());
    const int msLeft = rumble.back().volumeSlide.msLeft;
    EXPECT_EQ(msLeft, 2000);
    onClient([&] { current.reset(); });
    ASSERT_FALSE(probes(L"rumble").empty());
    EXPECT_EQ(probes(L"rumble").back().volumeSlide.msLeft, msLeft);
    audio->setMusic(stream(L"musicTheme"));
    scene<CutsceneWin2>();
    EXPECT_EQ(currentMusic(), stream(L"musicWin")) << "skipped before 20 s: the homecoming starts the victory music";
}
