// The chapter scenes before the fourth to seventh planets on the first client,
// at 60 steps a second and at half-second steps: when each fades and closes,
// the music and sounds they start, slide and let go, the ships' motions that
// keep their last values, the burger's glows and a skip at any moment.
#include "engine/core/ResourceManager.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/SoundGroup.h"
#include "engine/present/Texture.h"
#include "game/app/ScreenFader.h"
#include "game/objects/SoundEmitter.h"
#include "game/objects/effects/SpeechBubble.h"
#include "game/objects/glow/CoronaGlow.h"
#include "game/scenes/CutsceneEggCity.h"
#include "game/scenes/CutsceneEnterBlackHole.h"
#include "game/scenes/CutsceneHenSoloLeaves.h"
#include "game/scenes/CutsceneShip.h"
#include "game/scenes/CutsceneSpaceBurger.h"
#include "game/scenes/CutsceneSplitUp.h"
#include "game/scenes/CutsceneWingman.h"
#include "game/scenes/SceneTexts.h"
#include "lang/Language.h"
#include "scenes/ChapterSceneWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double PI = 3.141592653589793;

// Adds to the chapter world a probe node whose callback runs inside a tick, and the crossing check
// the timing tests use after each step.
struct ChapterScenesTest : ChapterSceneWorld {
    std::vector<SpeechBubble*> bubbles()
    {
        std::vector<SpeechBubble*> out;
        for (BasicLink* c = current->backgroundLayer->firstChild; c; c = c->next)
            if (auto* b = dynamic_cast<SpeechBubble*>(static_cast<OvxBase*>(c)))
                out.push_back(b);
        return out;
    }
    // A node that runs `fn` in its tick.
    struct TickProbe : OvxBase {
        // Both tick arguments are ignored; the probe acts only where it sits among its layer's
        // children, so where it is linked decides which nodes have ticked before it.
        explicit TickProbe(std::function<void()> f) : fn(std::move(f)) {}
        void tick(double, double) override { fn(); }
        std::function<void()> fn;
    };
    // Set by a test to its probe so the probe's callback can walk the siblings linked after
    // itself; it stays null otherwise.
    OvxBase* probeNode = nullptr;
    // Whether the last tick's clock passed or reached t.
    bool reached(double before, double t) const { return before < t && current->time >= t; }
};

// One chapter scene under test: its name for traces, how to build it in the world, the scene time
// at which the fader's target turns to 1, and the time it finishes by itself.
struct SceneCase {
    const char* name;
    std::function<Scene*(ChapterScenesTest&)> make;
    double fade;
    double close;
};

// The skip test picks scenes by index here (0 the companion leaving, 1 the burger, 2 the egg city,
// 3 the black hole), so the order must hold; every close lies 2 s after its fade.
const SceneCase SCENES[] = {
    {"HenSoloLeaves", [](ChapterScenesTest& w) { return w.scene<CutsceneHenSoloLeaves>(); }, 154.35, 156.35},
    {"SpaceBurger", [](ChapterScenesTest& w) { return w.scene<CutsceneSpaceBurger>(); }, 55.1, 57.1},
    {"EggCity", [](ChapterScenesTest& w) { return w.scene<CutsceneEggCity>(); }, 59.1, 61.1},
    {"EnterBlackHole", [](ChapterScenesTest& w) { return w.scene<CutsceneEnterBlackHole>(); }, 116.1, 118.1},
    {"Wingman", [](ChapterScenesTest& w) { return w.scene<CutsceneWingman>(); }, 140.0, 142.0},
    {"SplitUp", [](ChapterScenesTest& w) { return w.scene<CutsceneSplitUp>(); }, 73.0, 75.0},
};

} // namespace

TEST_F(ChapterScenesTest, TheTextIdsAreTheScenesKeys)
{
    // One block of scene text: its first id, how many lines it has and the key every line's name
    // starts with.
    struct Case {
        int first;
        int lines;
        const char* key;
    };
    const Case cases[] = {{scenetext::CUTSCENEWINGMAN1, 34, "CUTSCENEWINGMAN"},
                          {scenetext::CUTSCENESPLITUP1, 15, "CUTSCENESPLITUP"},
                          {scenetext::CUTSCENEHENSOLOLEAVES1, 52, "CUTSCENEHENSOLOLEAVES"},
                          {scenetext::CUTSCENESPACEBURGER1, 12, "CUTSCENESPACEBURGER"},
                          {scenetext::CUTSCENEEGGCITY1, 9, "CUTSCENEEGGCITY"},
                          {scenetext::CUTSCENEENTERBLACKHOLE1, 28, "CUTSCENEENTERBLACKHOLE"},
                          {scenetext::CUTSCENEEXITBLACKHOLE1, 7, "CUTSCENEEXITBLACKHOLE"},
                          {scenetext::CUTSCENEINVADEREND1, 2, "CUTSCENEINVADEREND"},
                          {scenetext::CUTSCENESUPERNOVA1, 24, "CUTSCENESUPERNOVA"},
                          {scenetext::CUTSCENESUPERNOVAEND1, 1, "CUTSCENESUPERNOVAEND"},
                          {scenetext::CUTSCENERETURNTOCHICKENGALAXY1, 9, "CUTSCENERETURNTOCHICKENGALAXY"}};
    // Line n has id first + n - 1 and key prefix plus n, so for the wingman block the id
    // CUTSCENEWINGMAN1 + 33 must give CUTSCENEWINGMAN34; a gap or shift in the ids breaks every
    // later line of that block.
    for (const Case& c : cases)
        for (int n = 1; n <= c.lines; ++n)
            EXPECT_EQ(std::string(Language::getKey(c.first + n - 1)), c.key + std::to_string(n));
}

TEST_F(ChapterScenesTest, TheDataSetHoldsWhatTheChapterScenesAskFor)
{
    // Counts the skins of a named texture set, giving 0 when the set is missing or not a Texture,
    // so a missing set fails the check instead of crashing.
    auto frames = [&](const wchar_t* set) {
        auto* t = dynamic_cast<Texture*>(resources->find(true, set));
        return t ? static_cast<int>(t->skins.size()) : 0;
    };
    EXPECT_GE(frames(L"planets"), 3) << "the way back's planet is frame 2";
    EXPECT_EQ(frames(L"spaceBurger"), 3);
    EXPECT_GE(frames(L"energyPull"), 3) << "the black streak is frame 2";
    for (const wchar_t* key : {L"bossEggCity:0", L"eggCityFrags:0", L"chickenPuppet:0", L"flareBig:0", L"sputnik:0",
                               L"ringB:0", L"portal:0", L"supernovaPlanet:0", L"lightshard:0", L"starfieldGreen:0",
                               L"starfieldRed:0", L"energyPull:0", L"energyPull:2"})
        EXPECT_NE(resources->find(false, key), nullptr) << key;
    // The rumble must loop, since the scenes keep it on one channel and end it with slides, while
    // the whistle plays once and ends on its own.
    EXPECT_EQ(sound(L"rumble")->flags & Sound::FLAG_LOOP, Sound::FLAG_LOOP);
    EXPECT_EQ(sound(L"whistle")->flags & Sound::FLAG_LOOP, 0);
    EXPECT_EQ(sound(L"plasmaMiss")->flags & Sound::FLAG_LOOP, Sound::FLAG_LOOP);
    for (const wchar_t* name : {L"portalAppear", L"portalDisappear", L"skid", L"supernovaBlast", L"explosionBoss",
                                L"hyperspaceEngine"})
        EXPECT_NE(sound(name), nullptr) << name;
    EXPECT_EQ(stream(L"soundHallelujah")->flags & SoundStream::FLAG_LOOP, 0) << "plays once";
    // The plucks are a group of six sounds with a minimum interval of 0.1 s.
    auto* plucks = dynamic_cast<SoundGroup*>(resources->find(true, L"chickenPlucks"));
    ASSERT_NE(plucks, nullptr);
    EXPECT_EQ(plucks->sounds.countChildren(), 6);
    EXPECT_EQ(plucks->minInterval, 0.1);
}

TEST_F(ChapterScenesTest, EachSceneFadesAndClosesByItselfInTheTickReachingItsTime)
{
    // Both step sizes run every scene: at 1/60 s the crossing tick ends just past a time, at 0.5 s
    // it can end up to half a second past it, as 55.1 is crossed by the tick ending at 55.5.
    for (double dt : {1.0 / 60, 0.5}) {
        for (const SceneCase& c : SCENES) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(dt);
            Scene* s = c.make(*this);
            // Cleared before each scene so the fade shows as a single change of the target from 0
            // to 1.
            fader->target = 0.0f;
            int fadeTicks = 0;
            // A second of slack past the close stops a scene that never finishes, which then fails
            // the check after the loop.
            while (!s->bFinished && s->time < c.close + 1.0) {
                const double before = s->time;
                const float faderBefore = fader->target;
                step(dt);
                // Only the tick that turns the target from 0 to 1 counts, and it must be the tick
                // whose clock crosses the fade time; the finishing tick must likewise cross the
                // close time.
                if (fader->target == 1.0f && faderBefore == 0.0f) {
                    ++fadeTicks;
                    EXPECT_TRUE(reached(before, c.fade)) << s->time;
                }
                if (s->bFinished) {
                    EXPECT_TRUE(reached(before, c.close)) << s->time;
                }
            }
            EXPECT_TRUE(s->bFinished);
            EXPECT_EQ(fadeTicks, 1);
        }
    }
}

TEST_F(ChapterScenesTest, ASkipAtAnyTimeFadesTheRumbleQuicklyAndLetsOneShotsPlayOut)
{
    struct Case {
        const char* name;
        int scene;         // into SCENES
        double at;         // seconds
        bool bRumble;      // the rumble plays then
        const wchar_t* oneShot; // started shortly before
    };
    const Case cases[] = {
        {"companion's whistle", 0, 121.5, false, L"whistle"},
        {"burger", 1, 18.5, false, L"speechBeep"},
        {"egg city's rumble rising", 2, 8.0, true, nullptr},
        {"egg city's rumble fading", 2, 14.0, false, L"speechBeep"},
        {"egg city before the rumble", 2, 0.05, false, nullptr},
        {"black hole before the rumble", 3, 59.0, false, L"speechBeep"},
        {"black hole's rumble", 3, 62.0, true, L"speechBeep"},
        {"black hole's rumble low", 3, 100.0, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SCENES[c.scene].make(*this);
        // The step is 0.05 s for a time under one second and 0.5 s otherwise, so the skip at 0.05
        // s falls right after the first tick, before the city's rumble starts at 0.1 s.
        runUntil(c.at, 0.5 * (c.at < 1.0 ? 0.1 : 1.0));
        float target = 0.0f;
        int ms = 0;
        // Recorded before the skip: a slide with a positive target is the rumble rising, which the
        // skip must replace; fades go to a negative target.
        const bool bRumbleSlid = channelSlide(L"rumble", target, ms);
        const bool bRumbleSliding = bRumbleSlid && target > 0.0f;
        const auto rumbles = channelsOf(L"rumble");
        // Dropping the scene on the client is the skip; the rumble and one-shots are checked only
        // after it.
        onClient([&] { current.reset(); });
        // A playing rumble must leave exactly one channel fading to silence over 250 ms; otherwise
        // any slide left must be a fade that was already running before the skip, never the 250 ms
        // one.
        if (c.bRumble) {
            ASSERT_EQ(rumbles.size(), 1u);
            ASSERT_TRUE(channelSlide(L"rumble", target, ms));
            EXPECT_LT(target, 0.0f) << "to silence, then stopped";
            EXPECT_EQ(ms, 250);
        } else if (channelSlide(L"rumble", target, ms)) {
            EXPECT_FALSE(bRumbleSliding) << "only a rumble already fading";
            EXPECT_NE(ms, 250);
        }
        // One-shots keep their channels and carry no volume slide, so they play out at their
        // volume.
        if (c.oneShot) {
            const auto shots = channelsOf(c.oneShot);
            ASSERT_FALSE(shots.empty()) << "still playing";
            for (platform::AudioHandle shot : shots)
                EXPECT_FALSE(audio->getMixer().getSlide(shot, platform::AudioAttribute::VOLUME, target, ms));
        }
        silence(L"rumble");
    }
}

// --- The companion leaves ---

TEST_F(ChapterScenesTest, OneLongTickPutsOutTwoRouteLinesEachInItsBubble)
{
    auto* s = scene<CutsceneHenSoloLeaves>();
    // At exactly 94 s; the beeps so far are cleared so the one-second tick's starts can be counted
    // alone.
    runUntil(94.0, 0.5);
    ASSERT_EQ(s->time, 94.0);
    takeStarts(L"speechBeep2");
    // The bubbles of a quarter second are gone by the end of a tick of a
    // second: a probe at the layer's end sees them after the ships' ticks
    // and before their own.
    // What the probe saw of each new bubble (they are freed by the tick's end).
    struct Seen {
        int frame;
        float x;
        // Whether the companion's ship named this bubble as its own when the probe ran.
        bool bLinked;
    };
    std::vector<Seen> seen;
    Vector3 companionAt;
    // Walks only the nodes linked after the probe, which are the bubbles made during this tick,
    // and records the companion's place as it is then.
    auto* probe = new TickProbe([&] {
        for (BasicLink* c = probeNode->next; c; c = c->next)
            if (auto* b = dynamic_cast<SpeechBubble*>(static_cast<OvxBase*>(c)))
                seen.push_back({b->frame, b->position.x, s->secondSpeaker->getBubble() == b});
        companionAt = s->secondSpeaker->position;
    });
    probeNode = probe;
    s->backgroundLayer->addChild(probe);
    engine.maxFrameDuration = 2.0;
    step(1.0);
    EXPECT_EQ(takeStarts(L"speechBeep2"), 2) << "lines 27 and 28";
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& b : seen)
        EXPECT_GE(b.frame, 2) << "the companion's frame";
    EXPECT_FALSE(seen[0].bLinked);
    EXPECT_TRUE(seen[1].bLinked) << "only the later one follows";
    // The later bubble sits 20 units right of the companion's truncated x, while the earlier one
    // keeps the x of 20 it was made at.
    EXPECT_EQ(seen[1].x, std::trunc(companionAt.x) + 20.0f);
    EXPECT_EQ(seen[0].x, 20.0f) << "the earlier one stays where it was made";
    EXPECT_EQ(s->secondSpeaker->getBubble(), nullptr) << "both gone with the tick";
}

TEST_F(ChapterScenesTest, TheShipsKeepWhatTheLastTickOfEachMotionGaveThem)
{
    auto* s = scene<CutsceneHenSoloLeaves>();
    CutsceneShip* hero = s->firstSpeaker;
    CutsceneShip* companion = s->secondSpeaker;
    EXPECT_EQ(companion->position.x, 1200.0f);
    EXPECT_EQ(companion->position.y, -120.0f);
    EXPECT_FLOAT_EQ(companion->heading, static_cast<float>(PI));
    EXPECT_EQ(hero->thrust.value, 1.0f);
    EXPECT_EQ(companion->thrust.value, 0.5f);
    EXPECT_EQ(hero->thrust.rate, 0.5f);
    EXPECT_EQ(s->sceneCamera()->position.x, -1200.0f);

    const double dt = 1.0 / 60;
    int whistles = 0;
    // The hero's rest x is at most 0, so 1 means not yet taken; the rest heading is above 0, so -1
    // means not yet taken.
    float heroAtRest = 1.0f;
    float headingAtRest = -1.0f;
    takeStarts(L"whistle");
    while (!s->bFinished) {
        const double before = s->time;
        step(dt);
        const int w = takeStarts(L"whistle");
        if (w > 0) {
            // Whistles start only in ticks crossing 121.35, 143.35 or 145.35 s.
            EXPECT_TRUE(reached(before, 121.35) || reached(before, 143.35) || reached(before, 145.35)) << s->time;
        }
        whistles += w;
        if (s->time < 0.1) {
            EXPECT_EQ(hero->position.x, 0.0f) << "at the origin until its motion";
        } else if (s->time >= 10.1 && heroAtRest > 0.0f) {
            // Just short of 0 (at this step the clock of the motion's last
            // tick lands a hair below 10.1 s, so the float reaches it).
            heroAtRest = hero->position.x;
            EXPECT_LE(heroAtRest, 0.0f);
            EXPECT_GT(heroAtRest, -0.1f);
        } else if (s->time >= 10.1) {
            EXPECT_EQ(hero->position.x, heroAtRest) << "never snapped to the end";
        }
        // The companion's y is exactly -120 before 11.1 s and exactly 0 from the first tick past
        // it, a jump and not an eased move.
        if (s->time < 11.1) {
            EXPECT_EQ(companion->position.y, -120.0f);
        } else {
            EXPECT_EQ(companion->position.y, 0.0f);
        }
        if (s->time >= 17.1 && s->time < 138.35) {
            EXPECT_NEAR(companion->position.x, 200.0f, 0.01f);
        }
        // The hero's heading is taken at the first tick past 146.35 s and must not change after,
        // so the turn ends on its last tick's value.
        if (s->time >= 146.35 && headingAtRest < 0.0f) {
            headingAtRest = hero->heading;
            EXPECT_GT(headingAtRest, 0.0f) << "just above 0";
            EXPECT_LT(headingAtRest, 0.1f);
        } else if (s->time >= 146.35) {
            EXPECT_EQ(hero->heading, headingAtRest) << "never snapped to the end";
        }
    }
    EXPECT_EQ(whistles, 3);
    // At 1/60 s steps the bound 2π·dt is about 0.105 rad, so the companion ends almost facing +x.
    EXPECT_LE(companion->heading, static_cast<float>(PI * 2 * dt) + 1e-6f) << "turned away to +x";
    // Easing in, its last tick stops a few units short of 600.
    EXPECT_GT(companion->position.x, 590.0f);
    EXPECT_LT(companion->position.x, 600.0f);
    EXPECT_EQ(hero->thrust.to, 0.25f);
    EXPECT_EQ(companion->thrust.to, 0.5f);
}

// --- The space burger ---

TEST_F(ChapterScenesTest, TheMusicDucksUnderTheHallelujahAndComesBack)
{
    for (double dt : {1.0 / 60, 0.5}) {
        SCOPED_TRACE(dt);
        // Each pass sets the map's theme as current music and stops the hallelujah, so the scene
        // starts with the theme playing and the hallelujah silent.
        audio->forgetMusic();
        audio->setMusic(stream(L"musicTheme"));
        stream(L"soundHallelujah")->stopChannel();
        auto* s = scene<CutsceneSpaceBurger>();
        EXPECT_EQ(s->musicStream, nullptr);
        EXPECT_EQ(currentMusic(), stream(L"musicTheme")) << "it keeps the map's theme";
        int ducks = 0, backs = 0;
        while (!s->bFinished) {
            const double before = s->time;
            step(dt);
            float target = 0.0f;
            int ms = 0;
            // The theme ducks to 0.01 over 2000 ms in the tick crossing 10.1 s and returns to 1
            // over 5000 ms in the tick crossing 26.1 s, once each.
            const bool bSlide = volumeSlide(stream(L"musicTheme"), target, ms);
            if (reached(before, 10.1)) {
                ++ducks;
                EXPECT_TRUE(bSlide);
                EXPECT_FLOAT_EQ(target, 0.01f);
                EXPECT_EQ(ms, 2000);
            }
            if (reached(before, 26.1)) {
                ++backs;
                EXPECT_TRUE(bSlide);
                EXPECT_FLOAT_EQ(target, 1.0f);
                EXPECT_EQ(ms, 5000);
            }
            EXPECT_TRUE(streamPlaying(L"musicTheme")) << "ducked, never stopped";
            // The hallelujah plays from the first tick at or past 18.1 s and never before.
            EXPECT_EQ(streamPlaying(L"soundHallelujah"), s->time >= 18.1) << s->time;
        }
        EXPECT_EQ(ducks, 1);
        EXPECT_EQ(backs, 1);
        EXPECT_EQ(currentMusic(), stream(L"musicTheme"));
    }
}

TEST_F(ChapterScenesTest, WithoutCurrentMusicTheVolumeEventsDoNothing)
{
    // With no current music and the theme stopped, the scene's volume events find nothing to slide
    // and start nothing.
    audio->forgetMusic();
    stream(L"musicTheme")->stopChannel();
    auto* s = scene<CutsceneSpaceBurger>();
    runToTheClose(0.5);
    EXPECT_TRUE(s->bFinished);
    EXPECT_EQ(currentMusic(), nullptr);
    float target = 0.0f;
    int ms = 0;
    EXPECT_FALSE(volumeSlide(stream(L"musicTheme"), target, ms));
    EXPECT_FALSE(streamPlaying(L"musicTheme"));
}

TEST_F(ChapterScenesTest, TheBurgerGlowsOpenForTheHallelujahAndCloseAgain)
{
    auto* s = scene<CutsceneSpaceBurger>();
    EXPECT_EQ(s->orangeGlow->color, 0xffff8000u);
    EXPECT_EQ(s->yellowGlow->color, 0xffffff00u);
    EXPECT_EQ(s->orangeGlow->pulseSpeed, 1.0);
    EXPECT_EQ(s->orangeGlow->spin, 0.0f);
    // The sign draws over both glows.
    EXPECT_EQ(s->orangeGlow->next, s->yellowGlow);
    const double dt = 1.0 / 60;
    while (!s->bFinished) {
        step(dt);
        const double t = s->time;
        const float orange = s->orangeGlow->scale.x, yellow = s->yellowGlow->scale.x;
        EXPECT_EQ(s->orangeGlow->scale.y, orange);
        // Closed before 18.1 s, near full size (2.5 orange, 1.5 yellow) from 18.6 to 22.1 s, under
        // 0.1 from 22.6 s; the half seconds between are the opening and closing and are not
        // checked.
        if (t < 18.1) {
            EXPECT_EQ(orange, 0.0f) << t;
            EXPECT_EQ(yellow, 0.0f) << t;
        } else if (t >= 18.6 && t < 22.1) {
            // Just under (or, as floats, at) the full size.
            EXPECT_LE(orange, 2.5f) << t;
            EXPECT_GT(orange, 2.4f) << t;
            EXPECT_LE(yellow, 1.5f) << t;
            EXPECT_GT(yellow, 1.4f) << t;
        } else if (t >= 22.6) {
            EXPECT_LT(orange, 0.1f) << t;
            EXPECT_GE(orange, 0.0f) << t;
            EXPECT_LT(yellow, 0.1f) << t;
        }
    }
}
