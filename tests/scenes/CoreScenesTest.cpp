// The two scenes at the galactic core on the first client: the egg city that
// bobs and comes into view, its swarm of chickens (batches, draws, growth and
// pull), the rumble that fades in and out; the fragments of the broken city,
// the companion at rest, the hero pulled into the black hole, and the rumble
// that swells, dips and swells again, or never plays with sound off.
#include "engine/core/PrivateRandom.h"
#include "engine/present/Skin.h"
#include "game/objects/SoundEmitter.h"
#include "game/scenes/ChickenSwarm.h"
#include "game/scenes/CutsceneEggCity.h"
#include "game/scenes/CutsceneEnterBlackHole.h"
#include "game/scenes/CutsceneShip.h"
#include "game/scenes/props/ChickenPuppet.h"
#include "game/scenes/props/EggCityFragments.h"
#include "scenes/ChapterSceneWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double PI = 3.141592653589793;

// Adds the tick-crossing check, a list of the egg city's swarm and the batch rule worked out on a
// bare clock.
struct CoreScenesTest : ChapterSceneWorld {
    // True only for the tick whose clock first reaches t, with before the clock at the tick's
    // start.
    bool reached(double before, double t) const { return before < t && current->time >= t; }
    // The swarm node's children in link order; dynamic_cast leaves a null entry for any child that
    // is not a puppet.
    static std::vector<ChickenPuppet*> chickens(const CutsceneEggCity& s)
    {
        std::vector<ChickenPuppet*> out;
        for (BasicLink* c = s.swarm.node->firstChild; c; c = c->next)
            out.push_back(dynamic_cast<ChickenPuppet*>(static_cast<OvxBase*>(c)));
        return out;
    }
    // The batches a scene clock stepping by dt makes in [46.1, 61.1), the
    // timer restarting from 0 at each.
    static int batchesAt(double dt)
    {
        int batches = 0;
        double t = 0.0, timer = 0.0;
        // At dt 0.5 the clock reads 46.5, 47.0 … 61.0 inside the window, 30 ticks each adding 0.5
        // ≥ 0.1, so 30 batches; at 1/60 the amount above 0.1 is dropped at each restart, so
        // batches come a step late.
        while (t < 61.1) {
            t += dt;
            if (t >= 46.1 && t < 61.1) {
                timer += dt;
                if (timer >= 0.1) {
                    timer = 0.0;
                    ++batches;
                }
            }
        }
        return batches;
    }
};

} // namespace

// --- Egg city ---

TEST_F(CoreScenesTest, TheCityBobsFarOffThenJumpsIntoViewAndEasesIn)
{
    auto* s = scene<CutsceneEggCity>();
    // Drawn over the caption: linked to the scene after its foreground.
    EXPECT_EQ(s->foregroundContext->next, s->citySprite);
    EXPECT_EQ(s->citySprite->next, s->swarm.node);
    EXPECT_FLOAT_EQ(s->citySprite->rotation.z, static_cast<float>(PI / 8));
    EXPECT_EQ(s->citySprite->scale.x, 0.5f);
    // At time 0 the bob of 4·cos t adds its full 4 to the base of 120.
    EXPECT_EQ(s->citySprite->position.y, 124.0f) << "4 units up at time 0";
    EXPECT_EQ(s->firstSpeaker->position.x, -2000.0f);
    EXPECT_EQ(s->secondSpeaker, nullptr);
    float lastBase = s->cityBase.x;
    bool bJumped = false;
    while (!s->bFinished) {
        const double before = s->time;
        step(1.0 / 60);
        const double t = s->time;
        // The sprite's x is the base left by the previous tick, so the city is placed before this
        // tick moves the base.
        EXPECT_EQ(s->citySprite->position.x, lastBase) << "placed before this tick's motion, at " << t;
        EXPECT_FLOAT_EQ(s->citySprite->position.y, 120.0f + 4.0f * static_cast<float>(std::cos(t)));
        // The base holds at 3200 until 34.1 s, jumps to just under 2200 in the tick crossing it,
        // and from 37.1 s rests at or just above 2000.
        if (t < 34.1) {
            EXPECT_EQ(s->cityBase.x, 3200.0f);
        } else if (reached(before, 34.1)) {
            bJumped = true;
            EXPECT_LE(s->cityBase.x, 2200.0f);
            EXPECT_GT(s->cityBase.x, 2190.0f);
        } else if (t >= 37.1) {
            EXPECT_GE(s->cityBase.x, 2000.0f) << "eased towards 2000";
            EXPECT_LT(s->cityBase.x, 2000.1f);
        }
        lastBase = s->cityBase.x;
    }
    EXPECT_TRUE(bJumped);
}

TEST_F(CoreScenesTest, TheSwarmMakesOneBatchATickAtMost)
{
    // The timer restarts from 0, so the count follows the steps: at 0.5 s a
    // batch every tick; at 60 steps six steps sum to just under 0.1 s, a
    // batch every seventh (or, where the engine's clock rounds a step up,
    // every sixth); never more than 150 batches.
    EXPECT_EQ(batchesAt(0.5), 30);
    EXPECT_EQ(batchesAt(1.0 / 60), 128);
    // Each step size runs the scene, rebuilding the rule on the steps the scene saw (s->dt), since
    // the engine's clock may round a step.
    for (double dt : {0.5, 1.0 / 60, 0.1, 0.05, 0.25}) {
        SCOPED_TRACE(dt);
        auto* s = scene<CutsceneEggCity>();
        int most = 0;
        int batches = 0;
        double timer = 0.0; // the rule, on the steps the scene saw
        while (!s->bFinished) {
            const int before = s->swarm.countChickens();
            step(dt);
            // Largest growth in a single tick, which must be one batch of three.
            most = std::max(most, s->swarm.countChickens() - before);
            if (s->time >= 46.1 && s->time < 61.1) {
                timer += s->dt;
                if (timer >= 0.1) {
                    timer = 0.0;
                    ++batches;
                }
            }
        }
        EXPECT_EQ(most, 3) << "a batch a tick at most";
        // Three chickens a batch, and 450 is three times the 150 batches at most; at 0.5 s steps
        // it is 3 × 30 = 90.
        EXPECT_EQ(s->swarm.countChickens(), 3 * batches);
        EXPECT_LE(s->swarm.countChickens(), 450);
        if (dt == 0.5) {
            EXPECT_EQ(s->swarm.countChickens(), 90);
        }
    }
}

TEST_F(CoreScenesTest, ABatchIsBornAtOnePointInsideTheCityFromTwentyOneDraws)
{
    auto* s = scene<CutsceneEggCity>();
    runUntil(46.0, 0.5);
    ASSERT_EQ(s->swarm.countChickens(), 0);
    // Seeds the private generator and follows the same sequence in d, so each draw the batch takes
    // can be matched one by one.
    privateRandomSeed = 20261213u;
    PrivateDraws d{privateRandomSeed};
    // One half-second step from 46.0 to 46.5 crosses 46.1 and makes a single batch.
    step(0.5);
    // The batch's first three draws pick the angle and the two axis factors, each factor within
    // ±0.75.
    const double a = 2 * PI * d.fraction();
    const double v = 1.5 * d.fraction() - 0.75;
    const double u = 1.5 * d.fraction() - 0.75;
    const Skin* skin = s->citySprite->pSkin;
    // Half the skin's size, times the city's 0.5 scale, gives the half axes of the city's ellipse.
    const double halfW = skin->skinWidth / 2.0 * 0.5, halfH = skin->skinHeight / 2.0 * 0.5;
    const float px = static_cast<float>(s->cityBase.x + u * halfW * std::cos(a));
    const float py = static_cast<float>(s->cityBase.y + v * halfH * std::sin(a));
    const auto born = chickens(*s);
    // Each chicken takes three draws for itself and three more skipped below, so a batch uses 3 +
    // 3 × (3 + 3) = 21 draws.
    ASSERT_EQ(born.size(), 3u);
    // Newest first: the draws went to born[2], born[1], born[0].
    for (int i = 2; i >= 0; --i) {
        const ChickenPuppet* c = born[static_cast<size_t>(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(c->home.x, px);
        EXPECT_EQ(c->home.y, py);
        // Phase is the draw plus 0.5 wrapped into [0, 1), travel rate lies in [0.75/15, 1/15), and
        // the roll in [-π/8, π/8).
        EXPECT_EQ(c->phase, static_cast<float>(std::fmod(static_cast<float>(d.fraction()) + 0.5, 1.0)));
        EXPECT_EQ(c->travelRate, (0.75 + 0.25 * d.fraction()) / 15);
        EXPECT_EQ(c->rotation.z, static_cast<float>(d.fraction() * PI / 4 - PI / 8));
        d.next(); // the pluck's frequency factor
        d.next(); // its place
        d.next(); // the group's pick
    }
    const double ex = (px - s->cityBase.x) / halfW, ey = (py - s->cityBase.y) / halfH;
    // (u cos a)^2 + (v sin a)^2 with |u|, |v| below 0.75.
    EXPECT_LT(ex * ex + ey * ey, 0.75 * 0.75 + 1e-6) << "inside the city's ellipse";

    // The swarm step alone: 21 draws a batch, none without one, the same with
    // sound off.
    for (bool bSilent : {false, true}) {
        SCOPED_TRACE(bSilent);
        first.bSilent = bSilent;
        // Two 0.05 s steps from a timer just restarted by the batch above: the first leaves it at
        // 0.05 and draws nothing, the second reaches 0.1 and makes one batch, leaving the silent
        // pass the same start.
        onClient([&] {
            uint32_t seed = privateRandomSeed;
            s->swarm.step(0.05, 0.5f, Vector3(0, 0, 0));
            EXPECT_EQ(drawsBetween(seed, privateRandomSeed), 0);
            seed = privateRandomSeed;
            s->swarm.step(0.05, 0.5f, Vector3(0, 0, 0));
            EXPECT_EQ(drawsBetween(seed, privateRandomSeed), 21);
        });
    }
    // Restored so later tests run with sound.
    first.bSilent = false;
}

TEST_F(CoreScenesTest, EveryChickenGrowsWithItsProgressSquaredOnItsWayToTheHero)
{
    auto* s = scene<CutsceneEggCity>();
    // About twelve seconds of batches at 60 steps give more than 300 chickens, none yet at the
    // hero.
    runUntil(58.0, 1.0 / 60);
    const Vector3 hero = s->firstSpeaker->position;
    const auto all = chickens(*s);
    ASSERT_GT(all.size(), 300u);
    for (const ChickenPuppet* c : all) {
        ASSERT_NE(c, nullptr);
        const float p = c->travelProgress;
        EXPECT_GT(p, 0.0f);
        EXPECT_LT(p, 1.0f) << "none arrives before the close";
        // Scale and the share of the way from home to the hero both follow the square of progress,
        // so at p = 0.5 a chicken is a quarter size and a quarter of the way.
        EXPECT_EQ(c->scale.x, p * p);
        EXPECT_EQ(c->scale.y, p * p);
        const float k = p * p;
        EXPECT_EQ(c->basePosition.x, c->home.x + (hero.x - c->home.x) * k);
        EXPECT_EQ(c->basePosition.y, c->home.y + (hero.y - c->home.y) * k);
        EXPECT_GE(c->rotation.z, static_cast<float>(-PI / 8));
        EXPECT_LT(c->rotation.z, static_cast<float>(PI / 8));
        EXPECT_GE(c->travelRate, 0.75 / 15);
        EXPECT_LT(c->travelRate, 1.0 / 15);
    }
}

TEST_F(CoreScenesTest, TheCitysRumbleFadesInAndOut)
{
    for (double dt : {1.0 / 60, 0.5}) {
        SCOPED_TRACE(dt);
        // Each pass starts with no rumble channel left from the last.
        silence(L"rumble");
        auto* s = scene<CutsceneEggCity>();
        int starts = 0, ends = 0;
        while (!s->bFinished) {
            const double before = s->time;
            step(dt);
            float target = 0.0f;
            int ms = 0;
            // The rumble starts in the tick crossing 0.1 s, rising to 1 over 5000 ms; in the tick
            // crossing 13.1 s it slides to a negative target over 5000 ms and the scene lets go of
            // the channel while the slide runs.
            if (reached(before, 0.1)) {
                ++starts;
                ASSERT_TRUE(channelSlide(L"rumble", target, ms));
                EXPECT_EQ(target, 1.0f);
                EXPECT_EQ(ms, 5000);
                EXPECT_NE(s->rumble.channel, nullptr);
            }
            if (reached(before, 13.1)) {
                ++ends;
                ASSERT_TRUE(channelSlide(L"rumble", target, ms));
                EXPECT_LT(target, 0.0f) << "to silence, then stopped";
                EXPECT_EQ(ms, 5000);
                EXPECT_EQ(s->rumble.channel, nullptr) << "let go";
            }
        }
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(ends, 1);
    }
}

// --- Into the black hole ---

TEST_F(CoreScenesTest, BuildingDrawsTheSixteenFragmentsThenTheTwoShips)
{
    // With the seed fixed, d replays the sequence the building draws.
    privateRandomSeed = 777u;
    PrivateDraws d{privateRandomSeed};
    auto* s = scene<CutsceneEnterBlackHole>();
    // 124 draws in all: 16 fragments at four draws each take 64, the other 60 follow.
    EXPECT_EQ(drawsBetween(777u, privateRandomSeed), 124);
    std::vector<EggCityFragments*> fragments;
    for (BasicLink* c = s->backgroundLayer->firstChild; c; c = c->next)
        if (auto* f = dynamic_cast<EggCityFragments*>(static_cast<OvxBase*>(c)))
            fragments.push_back(f);
    ASSERT_EQ(fragments.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        const EggCityFragments* f = fragments[static_cast<size_t>(i)];
        // Per fragment: the angle's draw, then spin, frame and roll; the angle stays within 45
        // degrees of -x.
        const double a = 3 * PI / 4 + d.fraction() * (PI / 2);
        d.next(); // its spin
        d.next(); // its frame
        d.next(); // its roll
        // Speed and scale grow with the index: fragment 0 gets 20 and 0.5, fragment 15 gets 50 and
        // 1.0.
        const double speed = 20 + 30 * (i / 15.0);
        EXPECT_EQ(f->velocity.x, static_cast<float>(std::cos(a) * speed));
        EXPECT_EQ(f->velocity.y, static_cast<float>(std::sin(a) * speed));
        EXPECT_NEAR(std::hypot(f->velocity.x, f->velocity.y), speed, 1e-3);
        const double heading = std::atan2(f->velocity.y, f->velocity.x);
        EXPECT_GE(std::abs(heading), 3 * PI / 4 - 1e-6) << "within 45 degrees of -x";
        EXPECT_EQ(f->scale.x, static_cast<float>(0.5 + 0.5 * (i / 15.0)));
        EXPECT_EQ(f->position.x, 1400.0f);
        EXPECT_EQ(f->position.y, 0.0f);
    }
    EXPECT_EQ(s->firstSpeaker->position.x, 800.0f);
    EXPECT_EQ(s->firstSpeaker->thrust.value, 0.25f);
    EXPECT_EQ(s->secondSpeaker->position.x, 3200.0f);
    EXPECT_EQ(s->secondSpeaker->thrust.value, 0.5f);
    EXPECT_EQ(s->musicStream, stream(L"musicTheme"));
}

TEST_F(CoreScenesTest, TheCompanionRestsAndTheHeroIsPulledInSpinningAndShrinking)
{
    auto* s = scene<CutsceneEnterBlackHole>();
    CutsceneShip* hero = s->firstSpeaker;
    CutsceneShip* companion = s->secondSpeaker;
    // 0 means the companion's rest x is not yet taken; it is taken at the first tick past 25.1 s
    // and must then stay.
    float restX = 0.0f;
    float lastScale = -1.0f;
    while (!s->bFinished) {
        step(1.0 / 60);
        const double t = s->time;
        if (t < 20.1) {
            EXPECT_EQ(companion->position.x, 3200.0f);
        } else if (t >= 25.1 && restX == 0.0f) {
            restX = companion->position.x;
            EXPECT_NEAR(restX, 1000.0f, 0.01f);
        } else if (t >= 25.1) {
            EXPECT_EQ(companion->position.x, restX) << "at rest to the close";
        }
        // The hero's heading is kept in [0, 2π) while it spins.
        EXPECT_GE(hero->heading, 0.0f);
        EXPECT_LT(hero->heading, static_cast<float>(2 * PI));
        // Full size before 113.1 s, never growing until 116.1 s, then held at the last tick's
        // scale, which ends above 0 and under 0.05.
        if (t < 113.1) {
            EXPECT_EQ(hero->scale.x, 1.0f);
        } else if (t < 116.1) {
            EXPECT_LE(hero->scale.x, lastScale < 0 ? 1.0f : lastScale) << "shrinking";
            lastScale = hero->scale.x;
        } else {
            EXPECT_EQ(hero->scale.x, lastScale) << "the last tick's scale";
        }
    }
    EXPECT_GT(lastScale, 0.0f);
    EXPECT_LT(lastScale, 0.05f);
    EXPECT_NEAR(hero->position.x, 0.0f, 0.1f);
    EXPECT_NEAR(hero->position.y, 180.0f, 0.1f);
}

TEST_F(CoreScenesTest, TheBlackHolesRumbleSwellsDipsAndSwells)
{
    for (double dt : {1.0 / 60, 0.5}) {
        SCOPED_TRACE(dt);
        silence(L"rumble");
        auto* s = scene<CutsceneEnterBlackHole>();
        int events = 0;
        while (!s->bFinished) {
            const double before = s->time;
            step(dt);
            float target = 0.0f;
            int ms = 0;
            // No rumble channel exists before 60.1 s.
            if (s->time < 60.1) {
                EXPECT_TRUE(channelsOf(L"rumble").empty());
            }
            struct Slide {
                double at;
                float target;
                int ms;
            };
            // Swells to 1 over 3 s at 60.1, dips to 0.01 over 3 s at 64.1, swells to 1 over 5 s at
            // 112.1; the channel is kept through all three.
            for (const Slide& e : {Slide{60.1, 1.0f, 3000}, Slide{64.1, 0.01f, 3000}, Slide{112.1, 1.0f, 5000}}) {
                if (!reached(before, e.at))
                    continue;
                ++events;
                ASSERT_TRUE(channelSlide(L"rumble", target, ms)) << e.at;
                EXPECT_FLOAT_EQ(target, e.target) << e.at;
                EXPECT_EQ(ms, e.ms) << e.at;
                EXPECT_NE(s->rumble.channel, nullptr) << "never stopped";
            }
        }
        EXPECT_EQ(events, 3);
        // The single channel still plays after the close.
        EXPECT_EQ(channelsOf(L"rumble").size(), 1u) << "plays to the end";
    }
}

TEST_F(CoreScenesTest, WithSoundOffTheRumbleNeverPlaysAndItsSlidesAreSkipped)
{
    // With sound off both scenes still run to their close; neither holds a rumble channel and the
    // mixer has none.
    first.bSilent = true;
    for (double dt : {1.0 / 60, 0.5}) {
        SCOPED_TRACE(dt);
        auto* black = scene<CutsceneEnterBlackHole>();
        runToTheClose(dt);
        EXPECT_TRUE(black->bFinished);
        EXPECT_EQ(black->rumble.channel, nullptr);
        auto* city = scene<CutsceneEggCity>();
        runToTheClose(dt);
        EXPECT_TRUE(city->bFinished);
        EXPECT_EQ(city->rumble.channel, nullptr);
        // The swarm still spawns chickens with sound off.
        EXPECT_GT(city->swarm.countChickens(), 0) << "the swarm does not hear";
        EXPECT_TRUE(channelsOf(L"rumble").empty());
    }
    // Restored for later tests.
    first.bSilent = false;
}
