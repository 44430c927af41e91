// The burger company's headquarters on the first client, at 60 steps a
// second and at half-second steps: the storage field as tabled, the portal
// and the ship spinning out of it, the food bubbles that drift and pop, the
// droid's glide, rise and exit, the fade, the music fade and the close.
#include "engine/core/PrivateRandom.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/Skin.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/InterpolatedValue.h"
#include "engine/present/SoundStream.h"
#include "engine/present/VectorEasing.h"
#include "game/app/ScreenFader.h"
#include "game/scenes/CutsceneBurgerHQ.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/SceneTexts.h"
#include "game/scenes/props/FoodBubbleProp.h"
#include "scenes/LateChapterWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

using platform::AudioAttribute;

constexpr float PI = InterpolatedValue::PI;

struct CutsceneBurgerHQTest : LateChapterWorld {
    CutsceneBurgerHQ* s = nullptr;
    void make()
    {
        // The theme is set playing before the scene is built, so the checks in the tests below can
        // show that the scene keeps it rather than bringing music of its own.
        audio->setMusic(stream(L"musicTheme")); // left playing by the scenes before
        s = scene<CutsceneBurgerHQ>();
    }
    // Looks up a resource by key and casts it to a skin; dynamic_cast yields null if the found
    // resource is not a Skin, so a wrong key fails the comparison instead of crashing.
    Skin* skin(const wchar_t* key) { return dynamic_cast<Skin*>(resources->find(true, key)); }
};

// Pins a progress value into 0..1, e.g. -0.2 gives 0 and 1.3 gives 1, so the eased formulas below
// hold their end values outside their windows.
float clamp01(float x)
{
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

} // namespace

TEST_F(CutsceneBurgerHQTest, TheTextIdsAreTheScenesKeys)
{
    EXPECT_STREQ(Language::getKey(scenetext::CUTSCENEBURGERHQ1INTRO), "CUTSCENEBURGERHQ1INTRO");
    EXPECT_STREQ(Language::getKey(scenetext::CUTSCENEBURGERHQ2INTRO), "CUTSCENEBURGERHQ2INTRO");
    // The 21 scene lines must have consecutive ids starting at CUTSCENEBURGERHQ1, because the
    // caption test below indexes them as CUTSCENEBURGERHQ1 + n - 1.
    for (int n = 1; n <= 21; ++n)
        EXPECT_EQ(Language::getKey(scenetext::CUTSCENEBURGERHQ1 + n - 1), "CUTSCENEBURGERHQ" + std::to_string(n));
    EXPECT_STREQ(Language::getKey(scenetext::CUTSCENEMILKYWAYINTRO1), "CUTSCENEMILKYWAYINTRO1");
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(Language::getKey(scenetext::CUTSCENEMILKYWAY1 + n - 1), "CUTSCENEMILKYWAY" + std::to_string(n));
    for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(Language::getKey(scenetext::CUTSCENESOLARSYSTEM1 + n - 1),
                  "CUTSCENESOLARSYSTEM" + std::to_string(n));
}

TEST_F(CutsceneBurgerHQTest, BuildsTheStorageFieldAsTabled)
{
    privateRandomSeed = 77;
    make();
    // Building the scene must take no draws from the private random sequence; the ship and the
    // bubbles come later.
    EXPECT_EQ(drawsBetween(77, privateRandomSeed), 0) << "no ship yet";
    EXPECT_EQ(drawOrder(*s), (std::vector<std::string>{"stars", "sun", "node", "burger", "burger", "burger", "burger",
                                                       "burger", "burger", "burger"}));
    EXPECT_EQ(childrenOf<Starfield>(s->backgroundLayer).at(0)->style, 3);
    Sun* sun = childrenOf<Sun>(s->backgroundLayer).at(0);
    EXPECT_EQ(sun->position, Vector3(-2000.0f, 0.0f, 0.0f));
    EXPECT_EQ(sun->scale.x, 2.0f);
    EXPECT_EQ(sun->color, 0xffffffffu);
    EXPECT_EQ(sun->glow.color, 0xff00ff00u);
    EXPECT_EQ(sun->glow.scale.x, 4.0f);
    // The bubble group is the third child of the background layer, after the starfield and the
    // sun, which is the "node" entry in the draw order above.
    EXPECT_EQ(s->bubbleGroup, static_cast<OvxBase*>(s->backgroundLayer->firstChild->next->next));
    EXPECT_EQ(s->bubbleGroup->firstChild, nullptr);

    struct Burger {
        float x, y, scale, roll;
        uint32_t colour;
    };
    // One row per burger in child order: position, uniform scale, roll about z, and tint. The
    // further burgers are smaller and darker.
    const Burger table[] = {
        {0, 0, 1, 0, 0xffffffffu},
        {800, -120, 1, -PI / 32, 0xffffffffu},
        {1400, -240, 1.5f, PI / 64, 0xffffffffu},
        {1100, -60, 0.65f, PI / 32, 0xffddddddu},
        {1000, 120, 0.75f, PI / 16, 0xffddddddu},
        {700, 180, 0.5f, -PI / 32, 0xffbbbbbbu},
        {1200, 240, 0.4f, PI / 64, 0xff808080u},
    };
    auto burgers = childrenOf<SpaceBurgerProp>(s->backgroundLayer);
    ASSERT_EQ(burgers.size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(burgers[i]->position, Vector3(table[i].x, table[i].y, 0.0f));
        EXPECT_EQ(burgers[i]->scale.x, table[i].scale);
        EXPECT_EQ(burgers[i]->scale.y, table[i].scale);
        EXPECT_FLOAT_EQ(burgers[i]->rotation.z, table[i].roll);
        EXPECT_EQ(burgers[i]->color, table[i].colour);
    }
    EXPECT_EQ(s->sceneCamera()->position.x, -1200.0f);
    EXPECT_EQ(s->sceneCamera()->position.y, 0.0f);
    EXPECT_EQ(s->firstSpeaker, nullptr);
    EXPECT_EQ(s->portal, nullptr);
    EXPECT_EQ(s->droid, nullptr);
    EXPECT_EQ(currentMusic(), stream(L"musicTheme")) << "no music of its own";
}

TEST_F(CutsceneBurgerHQTest, PlaysItsTimelineAtEveryStep)
{
    // The whole timeline is run twice, once at 60 ticks a second and once at half-second ticks, to
    // show that events fire on the tick that crosses their time whatever the step size.
    for (double dt : {1.0 / 60, 0.5}) {
        SCOPED_TRACE(dt);
        make();
        // Reset between the two passes, so the fade checks start from a clear screen.
        fader->target = 0.0f;
        // These sounds are silenced before the run, so the channel counts below see only what this
        // pass starts.
        for (const wchar_t* name : {L"plasmaMiss", L"portalAppear", L"portalDisappear", L"skid", L"bubblePop"})
            silence(name);
        int tick = 0, pops = 0;
        bool bDroidGlided = false, bBubbles = false;
        // This holds only the bubbles still alive after the previous tick. Comparing against it
        // detects each pop on the tick it happens.
        std::map<FoodBubbleProp*, float> lastX; // the bubbles not popped, with x before the tick
        Vector3 droidBefore;
        // The tick cap only bounds a run that never finishes: 133.1 s at 1/60 s needs about 7990
        // ticks.
        while (!s->bFinished && tick < 20000) {
            const double before = s->time;
            // The droid's position is recorded before the step, so the rest windows can check that
            // the step did not move it.
            if (s->droid)
                droidBefore = s->droid->home;
            step(dt);
            ++tick;
            const double t = s->time;
            // True only on the one tick whose span from before to t crosses the given time. Each
            // one-off event is checked exactly there.
            auto reached = [&](double at) { return before < at && t >= at; };
            CutsceneShip* ship = s->firstSpeaker;

            if (reached(1.1)) {
                ASSERT_NE(s->portal, nullptr);
                EXPECT_EQ(s->portal->position, Vector3(-1200.0f, 0.0f, 0.0f));
                EXPECT_EQ(s->portal->color, 0xff0080ffu);
                EXPECT_TRUE(s->portal->mirrored);
                EXPECT_EQ(s->portal->state, PortalProp::OPENING);
                EXPECT_EQ(startedChannels(L"portalAppear"), 1);
                auto hum = channelsOf(L"plasmaMiss");
                ASSERT_EQ(hum.size(), 1u);
                EXPECT_EQ(attribute(hum[0], AudioAttribute::PAN), 0.0f);
                float target = 0;
                int ms = 0;
                ASSERT_TRUE(slide(hum[0], AudioAttribute::VOLUME, target, ms));
                EXPECT_EQ(ms, 1000);
            } else if (t < 1.1) {
                EXPECT_EQ(s->portal, nullptr);
            }
            if (reached(3.1)) {
                ASSERT_NE(ship, nullptr);
                EXPECT_NE(dynamic_cast<HeroShip*>(ship), nullptr);
                EXPECT_EQ(ship->thrust.rate, 4.0f);
                EXPECT_EQ(startedChannels(L"skid"), 1);
                float target = 0;
                int ms = 0;
                ASSERT_TRUE(slide(channelsOf(L"plasmaMiss").at(0), AudioAttribute::PAN, target, ms));
                EXPECT_EQ(target, -1.0f);
                EXPECT_EQ(ms, 2000);
            } else if (t < 3.1) {
                EXPECT_EQ(ship, nullptr);
            }
            if (ship && within(t, 3.1, 6.1)) {
                // Spinning and growing out of the portal.
                const float p = (static_cast<float>(t) - 3.1f) / 3.0f;
                // Ease-out over the 3 s window. At t = 4.6, p = 0.5 and e = 0.75, so x = -1200 +
                // 750 = -450 and y = -37.5.
                const float e = 1.0f - (1.0f - clamp01(p)) * (1.0f - clamp01(p));
                EXPECT_EQ(ship->position.x, -1200.0f + e * 1000.0f) << t;
                EXPECT_EQ(ship->position.y, -50.0f * e);
                // Scale uses p unclamped, so at p = 0.5 it is 0.75. The heading starts at -12 pi,
                // six full turns back, and unwinds to 0 as p reaches 1.
                EXPECT_EQ(ship->scale.x, 1.0f - (1.0f - p) * (1.0f - p));
                EXPECT_NEAR(ship->heading, InterpolatedValue::wrapAngle(-12.0f * PI * (1.0f - p)), 2e-4f);
            }
            if (reached(6.1)) {
                EXPECT_EQ(s->portal->state, PortalProp::CLOSING);
                EXPECT_EQ(startedChannels(L"portalDisappear"), 1);
                float target = 1;
                int ms = 0;
                ASSERT_TRUE(slide(channelsOf(L"plasmaMiss").at(0), AudioAttribute::VOLUME, target, ms));
                EXPECT_LE(target, 0.0f);
                EXPECT_EQ(ms, 1000);
            }
            if (t >= 6.1 && t < 7.0) {
                // The window's last values: just short of where it heads.
                const float near = dt < 0.1 ? 0.5f : 2.0f;
                EXPECT_LT(ship->position.x, -200.0f);
                EXPECT_GT(ship->position.x, -200.0f - near);
                EXPECT_GT(ship->position.y, -50.0f);
                EXPECT_LT(ship->position.y, -50.0f + near);
                EXPECT_LT(ship->scale.x, 1.0f);
                EXPECT_GT(ship->scale.x, 0.9f);
                // The last heading is a little below 2 pi, not a little below 0, because headings
                // are stored wrapped into 0..2 pi.
                EXPECT_GT(ship->heading, 2.0f * PI - 0.05f * 12.0f * PI) << "just short of 0, stored under 2 pi";
                EXPECT_LT(ship->heading, 2.0f * PI);
            }

            // The droid: bobbing far right until the glide, then in, up and out.
            if (reached(107.1)) {
                ASSERT_NE(s->droid, nullptr);
                EXPECT_EQ(drawOrder(*s).at(2), "droid") << "just before the bubble group";
                EXPECT_EQ(s->droid->pSkin, skin(L"droidCutscene:0"));
            }
            // Until the glide starts at 110.1, the droid's home stays at x = 1600, right of the
            // view.
            if (s->droid && !from(t, 110.1)) {
                EXPECT_EQ(s->droid->home, Vector3(1600.0f, 0.0f, 0.0f));
            }
            if (within(t, 110.1, 115.1)) {
                // Ease-out over 5 s from 640 to 200. At t = 112.6, e = 0.75 and x = 640 - 330 =
                // 310.
                const float e = 1.0f - std::pow(1.0f - clamp01((static_cast<float>(t) - 110.1f) / 5.0f), 2.0f);
                EXPECT_NEAR(s->droid->home.x, 640.0f - 440.0f * e, 1e-3f) << t;
                EXPECT_EQ(s->droid->home.y, -50.0f);
                if (!bDroidGlided) {
                    bDroidGlided = true;
                    // The first tick in the window can land up to dt past 110.1. The ease's
                    // starting speed is 440 * 2 / 5 = 176 units per second, so x is within 176 *
                    // dt of 640.
                    EXPECT_NEAR(s->droid->home.x, 640.0f, 440.0f * 2.0f * dt / 5.0f + 0.01f) << "jumps in at the start";
                }
            }
            if (t >= 115.1 && t < 125.1) {
                EXPECT_EQ(s->droid->pSkin, skin(L"droidCutscene:1"));
            }
            // During the rise the droid holds x = 200 and climbs from -50 toward 50.
            if (within(t, 115.1, 118.1)) {
                EXPECT_EQ(s->droid->home.x, 200.0f);
                EXPECT_GE(s->droid->home.y, -50.0f);
                EXPECT_LT(s->droid->home.y, 50.0f);
            }
            if (within(t, 118.1, 125.1)) {
                EXPECT_EQ(s->droid->home, droidBefore) << "rests at the top of its rise";
                EXPECT_GT(s->droid->home.y, 49.0f);
            }
            if (t >= 125.1) {
                EXPECT_EQ(s->droid->pSkin, skin(L"droidCutscene:2"));
            }
            if (from(t, 125.1)) {
                // The exit runs over 5 s from (200, 50) to (640, 50), using the same
                // interpolateVector call with easing type 2.
                const float p = (static_cast<float>(t) - 125.1f) / (130.1f - 125.1f);
                if (within(t, 125.1, 130.1)) {
                    EXPECT_EQ(s->droid->home,
                              interpolateVector(Vector3(200.0f, 50.0f, 0.0f), Vector3(640.0f, 50.0f, 0.0f), p, 2));
                } else {
                    // After the exit window nothing snaps the droid to 640. It keeps its last
                    // position, which is short of that.
                    EXPECT_EQ(s->droid->home, droidBefore);
                    EXPECT_LT(s->droid->home.x, 640.0f);
                }
            }

            // The bubbles: made and moved in the tick reaching 112.1, each
            // popping once, in the tick its x first drops below 0.
            if (reached(112.1)) {
                bBubbles = true;
                auto bubbles = childrenOf<FoodBubbleProp>(s->bubbleGroup);
                ASSERT_EQ(bubbles.size(), 32u);
                for (int k = 0; k < 32; ++k) {
                    // Bubble k starts at 640 + 50k and has already moved once at 150 units per
                    // second. With dt = 0.5, bubble 31 is at 2190 - 75 = 2115.
                    EXPECT_EQ(bubbles[k]->home.x, static_cast<float>((640.0f + 50.0f * k) - 150.0 * s->dt)) << k;
                    EXPECT_EQ(bubbles[k]->home.y, -50.0f);
                    lastX[bubbles[k]] = bubbles[k]->home.x;
                }
            } else if (bBubbles) {
                // Only bubbles not flagged dead count as live; a popped one can still be a child
                // of the group.
                std::map<FoodBubbleProp*, float> live;
                for (FoodBubbleProp* b : childrenOf<FoodBubbleProp>(s->bubbleGroup))
                    if (!b->bDead)
                        live[b] = b->home.x;
                int popped = 0;
                // Every bubble that was alive must either have moved exactly 150 * dt this tick or
                // be gone, and it can be gone only if that move took it below 0.
                for (const auto& [b, x] : lastX) {
                    const float moved = static_cast<float>(x - 150.0 * s->dt);
                    if (live.count(b)) {
                        EXPECT_EQ(live[b], moved);
                    } else {
                        EXPECT_LT(moved, 0.0f) << "pops only below 0";
                        ++popped;
                    }
                }
                const auto popping = channelsOf(L"bubblePop");
                // One pop sound starts per popped bubble, with pitch within 1 to 1.5. The pops are
                // then silenced, so the next tick counts afresh.
                EXPECT_EQ(static_cast<int>(popping.size()), popped) << t;
                for (platform::AudioHandle c : popping) {
                    const float pitch = pitchOf(c, L"bubblePop");
                    EXPECT_GE(pitch, 1.0f - 1e-4f);
                    EXPECT_LE(pitch, 1.5f + 1e-4f);
                }
                silence(L"bubblePop");
                pops += popped;
                lastX = live;
            } else {
                EXPECT_EQ(s->bubbleGroup->firstChild, nullptr);
            }
            if (t >= 112.1) {
                EXPECT_EQ(drawOrder(*s),
                          (std::vector<std::string>{"stars", "sun", "droid", "node", "burger", "burger", "burger",
                                                    "burger", "burger", "burger", "burger", "portal", "ship"}));
            }
            // The furthest bubble starts at 2190 and needs 2190 / 150 = 14.6 s to cross 0, which
            // puts the last pop at about 126.7 s.
            if (t >= 126.8) {
                EXPECT_TRUE(lastX.empty()) << "all popped by about 126.7 s";
            }

            // At 131.1 the screen fades out and the theme stops, its volume sliding to zero over 1
            // s.
            if (reached(131.1)) {
                EXPECT_EQ(fader->target, 1.0f);
                EXPECT_EQ(currentMusic(), nullptr);
                float target = 1;
                int ms = 0;
                ASSERT_TRUE(volumeSlide(stream(L"musicTheme"), target, ms));
                EXPECT_LE(target, 0.0f);
                EXPECT_EQ(ms, 1000);
            } else if (t < 131.1) {
                EXPECT_EQ(fader->target, 0.0f);
                EXPECT_EQ(currentMusic(), stream(L"musicTheme"));
            }
            if (s->bFinished) {
                // The scene finishes exactly on the tick that reaches 133.1, two seconds after the
                // fade starts.
                EXPECT_TRUE(reached(133.1)) << t;
            }
        }
        EXPECT_TRUE(s->bFinished);
        EXPECT_TRUE(bDroidGlided);
        // All 32 bubbles must pop, each exactly once.
        EXPECT_EQ(pops, 32);
        EXPECT_EQ(currentMusic(), nullptr);
    }
}

TEST_F(CutsceneBurgerHQTest, TheBubblesTakeSixtyFourDrawsInTheTickThatMakesThem)
{
    make();
    // The next half-second step goes from 112.0 to 112.5 and crosses 112.1, so the seed read just
    // before it is the state at the start of the tick that makes the bubbles.
    runUntil(112.0, 0.5);
    const uint32_t seed = privateRandomSeed;
    step(0.5);
    auto bubbles = childrenOf<FoodBubbleProp>(s->bubbleGroup);
    ASSERT_EQ(bubbles.size(), 32u);
    // The first 64 draws of the tick: per bubble its phase, then its food.
    PrivateDraws d{seed};
    for (int k = 0; k < 32; ++k) {
        const float phase = static_cast<float>(d.fraction());
        d.next();
        // The stored phase is the draw shifted by half and wrapped, e.g. a draw of 0.7 gives 0.2.
        EXPECT_EQ(bubbles[k]->phase, static_cast<float>(std::fmod(phase + 0.5, 1.0))) << k;
    }
}

TEST_F(CutsceneBurgerHQTest, ASkipFadesTheHumAndSoundOffSkipsIt)
{
    make();
    runUntil(2.0, 0.5);
    // Resetting the current scene is a skip. At 2.0 s the portal hum is playing, and the skip
    // fades it out over 250 ms.
    onClient([&] { current.reset(); });
    auto hum = channelsOf(L"plasmaMiss");
    ASSERT_EQ(hum.size(), 1u);
    float target = 1;
    int ms = 0;
    ASSERT_TRUE(slide(hum[0], AudioAttribute::VOLUME, target, ms));
    EXPECT_LE(target, 0.0f);
    EXPECT_EQ(ms, 250);
    silence(L"plasmaMiss");

    // With the first client silent, the scene starts no hum channel at all, even after the hum's
    // 1.1 s start time has passed.
    first.bSilent = true;
    make();
    runUntil(8.0, 1.0 / 60);
    EXPECT_EQ(s->hum.channel, nullptr);
    EXPECT_TRUE(channelsOf(L"plasmaMiss").empty());
    first.bSilent = false;
}

TEST_F(CutsceneBurgerHQTest, CaptionsAndLinesComeAsTabledInTheLanguageCurrentThen)
{
    // Hebrew: captions read back whole.
    setLanguage(6);
    make();
    struct Line {
        double at;
        int n;
        bool bCaption;
        double seconds;
    };
    // Each row gives the time a line appears, its text number, whether it is a caption or a ship
    // bubble, and how long a bubble stays up.
    const Line lines[] = {
        {8.1, 1, false, 3},  {12.1, 2, false, 3}, {23.1, 3, false, 3},  {27.1, 4, true, 4},  {32.1, 5, true, 4},
        {37.1, 6, true, 4},  {42.1, 7, false, 3}, {46.1, 8, false, 4},  {51.1, 9, false, 4}, {56.1, 10, false, 4},
        {61.1, 11, false, 2}, {64.1, 12, true, 2}, {67.1, 13, true, 4},  {73.1, 14, true, 4}, {78.1, 15, false, 2},
        {81.1, 16, true, 4},  {86.1, 17, true, 4}, {91.1, 18, true, 4},  {96.1, 19, true, 4}, {103.1, 20, true, 3},
        {127.1, 21, true, 3},
    };
    silence(L"speechBeep");
    for (const Line& line : lines) {
        SCOPED_TRACE(line.n);
        // Stops in the tick that reaches the line's time.
        runUntil(line.at, 1.0 / 60);
        if (line.bCaption) {
            // Captions are compared against text 6, the Hebrew text of the same id, and must be
            // read back in full.
            EXPECT_EQ(captionShown(*s), textOf(6, scenetext::CUTSCENEBURGERHQ1 + line.n - 1));
        } else {
            SpeechBubble* bubble = s->firstSpeaker->getBubble();
            ASSERT_NE(bubble, nullptr);
            // A scale of -1 mirrors the ship's bubble.
            EXPECT_EQ(bubble->scale.x, -1.0f) << "to the left";
            // One 1/60 s tick has already elapsed since the bubble appeared, so it has one tick
            // less than its full time left.
            EXPECT_NEAR(bubble->timeLeft, line.seconds - 1.0 / 60, 1e-6);
            EXPECT_EQ(startedChannels(L"speechBeep"), 1);
            silence(L"speechBeep");
        }
    }
}
