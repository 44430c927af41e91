// The story scenes' still and hopping props: what each shows at given moments
// of its life, and which private draws each makes, in order.
#include "engine/core/PrivateRandom.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/GridSkin.h"
#include "engine/present/Quad.h"
#include "engine/present/Skin.h"
#include "engine/present/Texture.h"
#include "game/objects/glow/CoronaGlow.h"
#include "game/scenes/props/ChickenPuppet.h"
#include "game/scenes/props/DroidEngineProp.h"
#include "game/scenes/props/EggCannonProp.h"
#include "game/scenes/props/EggCityFragments.h"
#include "game/scenes/props/FoodBubbleProp.h"
#include "game/scenes/props/LightShard.h"
#include "game/scenes/props/SpaceBurgerProp.h"
#include "game/scenes/props/Sun.h"
#include "game/scenes/props/SupernovaPlanet.h"
#include "scenes/PropWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Double, so expected angles are worked out in double and narrowed to float once, which is the
// value the exact spin and roll checks below compare against.
constexpr double PI = std::numbers::pi;

struct ScenePropsTest : PropWorld {
    // A failed lookup stays null through static_cast, and the sprite checks in the data-set test
    // rely on that. frameOf uses at(), so a frame index past the set's end throws instead of
    // reading beyond it.
    Skin* sprite(const wchar_t* key) { return static_cast<Skin*>(resources->find(true, key)); }
    Skin* frameOf(const wchar_t* set, int i)
    {
        return static_cast<Texture*>(resources->find(true, set))->skins.at(static_cast<size_t>(i));
    }
    int frameCount(const wchar_t* set)
    {
        return static_cast<int>(static_cast<Texture*>(resources->find(true, set))->skins.size());
    }
};

} // namespace

// Pins the frame counts that the props' modular frame choices depend on, such as the burger
// cycling through three frames.
TEST_F(ScenePropsTest, TheDataSetHoldsTheFramesThePropsIndex)
{
    EXPECT_EQ(frameCount(L"spaceBurger"), 3);
    EXPECT_EQ(frameCount(L"eggCannonCutscene"), 2);
    EXPECT_EQ(frameCount(L"bossEggCannon"), 2);
    EXPECT_EQ(frameCount(L"droidCutscene"), 6);
    // These sets are indexed by a drawn number modulo their size, so each needs at least one frame
    // or that modulo would be by zero.
    for (const wchar_t* set : {L"chickenPuppet", L"droidEngine", L"eggCityFrags", L"food"})
        EXPECT_GE(frameCount(set), 1) << set;
    // The bubble's height is the divisor in the food test's bubble scale, so it must be positive.
    EXPECT_GT(sprite(L"bubble:0")->skinHeight, 0.0f);
    for (const wchar_t* key : {L"sun:0", L"portal:0", L"energyPull:0", L"supernovaPlanet:0", L"lightshard:0",
                               L"godcorona1:0", L"godcorona2:0"})
        EXPECT_NE(sprite(key), nullptr) << key;
}

TEST_F(ScenePropsTest, TheSunsCoronaPulsesNeverTurnsAndStaysWhereTheSunWasMade)
{
    // As the checks show, the arguments are the sun's position, its colour, the corona sprite, the
    // corona's scale, the corona's colour and the sun's own scale, which is 1.5 on x and y with z
    // kept at 1.
    auto* sun = hold(new Sun(Vector3(100, 50, 0), 0xffffee00u, L"godcorona1:0", 3.0f, 0xff804020u, 1.5f));
    EXPECT_EQ(sun->pSkin, sprite(L"sun:0"));
    EXPECT_EQ(sun->scale.x, 1.5f);
    EXPECT_EQ(sun->scale.y, 1.5f);
    EXPECT_EQ(sun->scale.z, 1.0f);
    EXPECT_EQ(sun->color, 0xffffee00u);
    EXPECT_EQ(sun->glow.color, 0xff804020u);
    EXPECT_EQ(sun->glow.scale.x, 3.0f);
    EXPECT_EQ(sun->glow.scale.y, 3.0f);
    EXPECT_EQ(sun->glow.pulseSpeed, 1.0);
    EXPECT_EQ(sun->glow.spin, 0.0f);
    EXPECT_EQ(sun->glow.position.x, 100.0f);

    // Moving the sun and running three seconds of ticks leaves the corona at the construction
    // point (100, 50) and unturned, since its spin is 0.
    sun->position = Vector3(300, -20, 0);
    sun->update();
    for (int i = 0; i < 30; ++i)
        tickAll(0.1);
    EXPECT_EQ(sun->glow.position.x, 100.0f);
    EXPECT_EQ(sun->glow.position.y, 50.0f);
    EXPECT_EQ(sun->glow.rotation.z, 0.0f);
    EXPECT_EQ(sun->timeInState, 0.0) << "the sun's own timed state is not ticked";
}

TEST_F(ScenePropsTest, TheBurgerSignFlashesSixteenFramesASecond)
{
    auto* burger = hold(new SpaceBurgerProp);
    EXPECT_EQ(burger->pSkin, nullptr);
    struct Case {
        double t;
        int frame;
    };
    // The frame is floor(t * 16) mod 3, taken from the tick's time argument: t 0.1875 gives 3 mod
    // 3 = 0, and t 1.0 gives 16 mod 3 = 1.
    for (const Case& c : {Case{0.0, 0}, Case{0.0625, 1}, Case{0.125, 2}, Case{0.1875, 0}, Case{1.0, 1}}) {
        burger->tick(c.t, 0.01);
        EXPECT_EQ(burger->pSkin, frameOf(L"spaceBurger", c.frame)) << "t " << c.t;
    }
    EXPECT_EQ(burger->timeInState, 0.0) << "the base tick does not run";
}

TEST_F(ScenePropsTest, APuppetHopsTwoUnitsRunningItsFramesUpAndBack)
{
    auto* puppet = hold(new ChickenPuppet(Vector3(10, 20, 0)));
    EXPECT_EQ(puppet->home.x, 10.0f);
    EXPECT_EQ(puppet->basePosition.y, 20.0f);
    EXPECT_EQ(puppet->travelRate, 1.0);
    EXPECT_EQ(puppet->travelProgress, 0.0f);
    // Height and frame both follow a triangle over the phase: zero at phase 0, full at 0.5 and
    // half at 0.25 and 0.75. So y runs 20, 22, 21, and the frame runs 0, last, last / 2 in integer
    // division.
    const int last = frameCount(L"chickenPuppet") - 1;
    struct Case {
        float phase;
        int frame;
        float y;
    };
    // The tick adds dt 0 here, so the phase stays as set.
    for (const Case& c : {Case{0.0f, 0, 20.0f}, Case{0.5f, last, 22.0f}, Case{0.25f, last / 2, 21.0f},
                          Case{0.75f, last / 2, 21.0f}}) {
        puppet->phase = c.phase;
        puppet->tick(0.0, 0.0);
        EXPECT_EQ(puppet->pSkin, frameOf(L"chickenPuppet", c.frame)) << "phase " << c.phase;
        EXPECT_FLOAT_EQ(puppet->position.y, c.y);
        EXPECT_EQ(puppet->position.x, 10.0f);
    }
    // It hops on its base point, wherever the scene puts it.
    puppet->basePosition = Vector3(-5, 0, 0);
    puppet->phase = 0.75f;
    // Phase 0.75 plus dt 0.25 reaches 1 and wraps to 0, so the puppet stands back on the new base
    // at y 0, with x taken from that base.
    puppet->tick(0.0, 0.25);
    EXPECT_EQ(puppet->phase, 0.0f) << "one cycle a second";
    EXPECT_NEAR(puppet->position.y, 0.0f, 1e-5f);
    EXPECT_EQ(puppet->position.x, -5.0f);
}

TEST_F(ScenePropsTest, TheCannonLayersTakeTheirFramesAtTheirFirstTick)
{
    for (const wchar_t* set : {L"eggCannonCutscene", L"bossEggCannon"}) {
        struct Case {
            int layer;
            int frame; // -1: no skin
        };
        // Layers 0 and 1 take the set's two frames; layers 2 and -1 fall outside them and leave
        // the skin null.
        for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, -1}, Case{-1, -1}}) {
            auto* cannon = hold(new EggCannonProp);
            cannon->frames = static_cast<Texture*>(resources->find(true, set));
            cannon->layer = c.layer;
            EXPECT_EQ(cannon->pSkin, nullptr) << "no skin before the first tick";
            cannon->tick(0.0, 0.01);
            EXPECT_EQ(cannon->pSkin, c.frame < 0 ? nullptr : frameOf(set, c.frame)) << "layer " << c.layer;
            cannon->destroy();
        }
    }
}

TEST_F(ScenePropsTest, FragmentsDrawSpinFrameAndRollThenDriftAndSpin)
{
    // Seeding the private generator and replaying the same seed in d predicts the constructor's
    // three draws in order: spin fraction, frame number, roll fraction.
    privateRandomSeed = 99;
    PrivateDraws d{99};
    auto* f = hold(new EggCityFragments);
    EXPECT_EQ(drawsBetween(99, privateRandomSeed), 3);
    const double spin = d.fraction();
    const uint32_t frame = d.next() % static_cast<uint32_t>(frameCount(L"eggCityFrags"));
    const double roll = d.fraction();
    // The spin fraction maps onto [-PI/8, PI/8): fraction 0 gives -PI/8 and 0.5 gives 0.
    EXPECT_EQ(f->spin, static_cast<float>(spin * PI / 4 - PI / 8));
    EXPECT_GE(f->spin, static_cast<float>(-PI / 8));
    EXPECT_LT(f->spin, static_cast<float>(PI / 8));
    EXPECT_EQ(f->pSkin, frameOf(L"eggCityFrags", static_cast<int>(frame)));
    EXPECT_EQ(f->rotation.z, static_cast<float>(roll * 2 * PI));

    f->velocity = Vector3(10, -4, 0);
    const float roll0 = f->rotation.z;
    // Half a second at velocity (10, -4) moves the fragment by (5, -2) and turns it by half its
    // spin.
    f->tick(0.0, 0.5);
    EXPECT_FLOAT_EQ(f->position.x, 5.0f);
    EXPECT_FLOAT_EQ(f->position.y, -2.0f);
    EXPECT_FLOAT_EQ(f->rotation.z, roll0 + f->spin * 0.5f);
}

TEST_F(ScenePropsTest, ALightShardSwellsFadesAndEnds)
{
    struct Case {
        float p;
        uint32_t alpha;
    };
    const float S = 1.7f;
    // Each case starts a fresh shard at progress 0 and ticks dt p at rate 1, so progress becomes
    // p. Alpha is 127 an eighth in from either end, 255 at a quarter and at a half, and 0 at the
    // end, with RGB untouched.
    for (const Case& c : {Case{0.125f, 127}, Case{0.5f, 255}, Case{0.25f, 255}, Case{0.875f, 127},
                          Case{1.0f, 0}}) {
        auto* shard = hold(new LightShard(Vector3(), S, 1.0));
        shard->color = 0xffff8000u;
        shard->progress = 0.0f;
        shard->tick(0.0, c.p);
        EXPECT_EQ(shard->color >> 24, c.alpha) << "p " << c.p;
        EXPECT_EQ(shard->color & 0xffffffu, 0xff8000u);
        EXPECT_FLOAT_EQ(shard->scale.x, c.p * S);
        // Height is the linear width times sin(pi * p), so at p 0.5 it equals the width and at p 1
        // it is near 0.
        EXPECT_NEAR(shard->scale.y, c.p * S * std::sin(static_cast<float>(PI) * c.p), 1e-6f);
        EXPECT_EQ(shard->scale.z, S);
        EXPECT_FALSE(shard->bDead);
        shard->destroy();
    }
    auto* shard = hold(new LightShard(Vector3(), S, 1.0));
    EXPECT_EQ(shard->pSkin, sprite(L"lightshard:0"));
    EXPECT_EQ(shard->scale.x, 0.0f);
    EXPECT_EQ(shard->scale.y, 0.0f);
    int ticks = 0;
    // The 1000-tick cap ends the loop if the shard never dies. The expected 101 means it dies on
    // the tick after progress passes 1.
    while (!shard->bDead && ticks < 1000) {
        shard->tick(0.0, 0.01);
        ++ticks;
    }
    EXPECT_EQ(ticks, 101) << "gone just after 1 s at rate 1";
}

TEST_F(ScenePropsTest, TheDroidBobsItsFlameFollowsAndTakesItsColour)
{
    // Replaying seed 7 shows the droid's two construction draws go to the flame phase first, then
    // the bob phase.
    privateRandomSeed = 7;
    PrivateDraws d{7};
    auto* droid = hold(new DroidEngineProp);
    EXPECT_EQ(drawsBetween(7, privateRandomSeed), 2);
    EXPECT_EQ(droid->flamePhase, static_cast<float>(d.fraction()));
    EXPECT_EQ(droid->bobPhase, static_cast<float>(d.fraction()));
    EXPECT_EQ(droid->pSkin, sprite(L"droidCutscene:0"));

    struct Case {
        float bob;
        float factor;
        float y;
    };
    droid->home = Vector3(40, 100, 0);
    // The bob drops along a triangle 6 units deep, scaled by scaleFactor. Bob 0.5 gives 100 - 6 =
    // 94, with factor 2.5 it gives 100 - 15 = 85, and bob 0.25 gives 97.
    for (const Case& c : {Case{0.0f, 1.0f, 100.0f}, Case{0.5f, 1.0f, 94.0f}, Case{0.5f, 2.5f, 85.0f},
                          Case{0.25f, 1.0f, 97.0f}}) {
        droid->bobPhase = c.bob;
        droid->scaleFactor = c.factor;
        droid->color = 0x80ffffffu;
        droid->tick(0.0, 0.0);
        EXPECT_NEAR(droid->position.y, c.y, 1e-4f) << "bob " << c.bob << " factor " << c.factor;
        EXPECT_EQ(droid->flame.position.x, droid->position.x);
        EXPECT_EQ(droid->flame.position.y, droid->position.y);
        EXPECT_EQ(droid->flame.color, 0x80ffffffu);
    }
    // The flame runs its frames twice a second.
    const int count = frameCount(L"droidEngine");
    droid->flamePhase = 0.0f;
    droid->tick(0.0, 0.0);
    EXPECT_EQ(droid->flame.pSkin, frameOf(L"droidEngine", 0));
    // With the phase advancing two units a second over count frames, 0.49 / count seconds reaches
    // phase 0.98 / count, still frame 0. Another 0.02 / count reaches 1.02 / count, which is frame
    // 1.
    droid->tick(0.0, 0.49 / count);
    EXPECT_EQ(droid->flame.pSkin, frameOf(L"droidEngine", 0));
    droid->tick(0.0, 0.02 / count);
    EXPECT_EQ(droid->flame.pSkin, frameOf(L"droidEngine", 1));
}

TEST_F(ScenePropsTest, TheDroidsFlamePhaseWrapsTheSameForAnyFinitePhase)
{
    auto* droid = hold(new DroidEngineProp);
    struct Case {
        float start;
        double dt;
        float wrapped;
    };
    // Wrapping keeps the phase in [0, 1) even below zero. 0.75 plus 0.25 s at two a second is
    // 1.25, giving 0.25. -3.25 gives 0.75, not the -0.25 a plain remainder would. 1e6 + 0.5 is
    // exact in float, so its fraction 0.5 survives.
    for (const Case& c : {Case{0.75f, 0.25, 0.25f}, Case{-3.25f, 0.0, 0.75f}, Case{1e6f + 0.5f, 0.0, 0.5f},
                          Case{-1e6f - 0.25f, 0.0, 0.75f}}) {
        droid->flamePhase = c.start;
        droid->tick(0.0, c.dt);
        EXPECT_NEAR(droid->flamePhase, c.wrapped, 1e-6f) << c.start;
        EXPECT_GE(droid->flamePhase, 0.0f);
        EXPECT_LT(droid->flamePhase, 1.0f);
    }
}

TEST_F(ScenePropsTest, FoodFloatsInABubbleOfOneAndAHalfItsLargerSide)
{
    // Replaying seed 31337 shows the bob phase is drawn first and the food frame second, taken
    // modulo the food set's size.
    privateRandomSeed = 31337;
    PrivateDraws d{31337};
    auto* food = hold(new FoodBubbleProp);
    EXPECT_EQ(drawsBetween(31337, privateRandomSeed), 2);
    EXPECT_EQ(food->phase, static_cast<float>(d.fraction()));
    const uint32_t frame = d.next() % static_cast<uint32_t>(frameCount(L"food"));
    EXPECT_EQ(food->pSkin, frameOf(L"food", static_cast<int>(frame)));
    Skin* bubble = sprite(L"bubble:0");
    EXPECT_EQ(food->bubble.pSkin, bubble);
    // The bubble spans one and a half times the food sprite's larger side, measured against the
    // bubble sprite's height.
    EXPECT_FLOAT_EQ(food->bubble.scale.x,
                    1.5f * std::max(food->pSkin->skinWidth, food->pSkin->skinHeight) / bubble->skinHeight);

    food->home = Vector3(-30, 60, 0);
    struct Case {
        float phase;
        float y;
    };
    // Same 6-unit triangular bob as the droid: phase 0.5 gives 60 - 6 = 54, and phase 0.25 gives
    // 57.
    for (const Case& c : {Case{0.0f, 60.0f}, Case{0.5f, 54.0f}, Case{0.25f, 57.0f}}) {
        food->phase = c.phase;
        food->tick(0.0, 0.0);
        EXPECT_NEAR(food->position.y, c.y, 1e-4f) << c.phase;
        EXPECT_EQ(food->position.x, -30.0f);
        EXPECT_EQ(food->bubble.position.y, food->position.y);
    }
}

TEST_F(ScenePropsTest, ThePlanetsCoronaStaysAndAShardTakesThePlanetsPlaceWhenAdded)
{
    // The corona is the planet's first child, and an 8 by 8 grid skin is built over the planet
    // sprite.
    auto* planet = hold(new SupernovaPlanet(Vector3(50, 60, 0)));
    ASSERT_NE(planet->glow, nullptr);
    EXPECT_EQ(static_cast<OvxBase*>(planet->firstChild), planet->glow);
    EXPECT_EQ(planet->glow->color, 0xffff4000u);
    EXPECT_EQ(planet->glow->scale.x, 2.0f);
    EXPECT_EQ(planet->glow->pulseSpeed, 4.0);
    EXPECT_EQ(planet->glow->spin, 0.0f);
    ASSERT_NE(planet->grid(), nullptr);
    EXPECT_EQ(planet->grid()->columns, 8);
    EXPECT_EQ(planet->grid()->rows, 8);
    EXPECT_EQ(static_cast<Skin*>(planet->grid()->source), sprite(L"supernovaPlanet:0"));

    planet->position = Vector3(-70, 5, 0);
    // After moving and updating, a new shard takes one private draw for its roll and starts at the
    // planet's current place (-70, 5). The corona keeps its construction point (50, 60).
    planet->update();
    privateRandomSeed = 5;
    PrivateDraws d{5};
    planet->addLightShard(1.7f);
    EXPECT_EQ(drawsBetween(5, privateRandomSeed), 1);
    auto* shard = dynamic_cast<LightShard*>(static_cast<OvxBase*>(planet->lastChild));
    ASSERT_NE(shard, nullptr);
    EXPECT_EQ(shard->color, 0xffff8000u);
    EXPECT_EQ(shard->finalScale, 1.7f);
    EXPECT_EQ(shard->rate, 1.0);
    EXPECT_EQ(shard->rotation.z, static_cast<float>(d.fraction() * 2 * PI));
    EXPECT_EQ(shard->position.x, -70.0f);
    EXPECT_EQ(shard->position.y, 5.0f);
    EXPECT_EQ(planet->glow->position.x, 50.0f);

    // The shard lives just over a second under the planet, which ends it.
    for (int i = 0; i < 120; ++i)
        tickAll(0.01);
    // Once the shard ends within the 1.2 s ticked, the corona is the last child again.
    EXPECT_EQ(static_cast<OvxBase*>(planet->lastChild), planet->glow);
}

TEST_F(ScenePropsTest, DrawsPerConstructionInOrder)
{
    struct Case {
        const char* prop;
        int draws;
        OvxBase* (*make)();
    };
    const Case cases[] = {
        {"puppet", 1, [] { return static_cast<OvxBase*>(new ChickenPuppet(Vector3())); }},
        {"fragment", 3, [] { return static_cast<OvxBase*>(new EggCityFragments); }},
        {"droid", 2, [] { return static_cast<OvxBase*>(new DroidEngineProp); }},
        {"food bubble", 2, [] { return static_cast<OvxBase*>(new FoodBubbleProp); }},
        {"sun", 0, [] { return static_cast<OvxBase*>(new Sun(Vector3(), 0xffffffffu, L"godcorona2:0", 1, 0, 1)); }},
        {"burger", 0, [] { return static_cast<OvxBase*>(new SpaceBurgerProp); }},
        {"planet", 0, [] { return static_cast<OvxBase*>(new SupernovaPlanet(Vector3())); }},
    };
    for (const Case& c : cases) {
        // The seed is read before each construction, so each count covers that prop alone.
        const uint32_t seed = privateRandomSeed;
        hold(c.make());
        EXPECT_EQ(drawsBetween(seed, privateRandomSeed), c.draws) << c.prop;
    }
    auto* puppet = hold(new ChickenPuppet(Vector3()));
    PrivateDraws d{privateRandomSeed};
    puppet->tick(0.0, 0.1);
    // Nothing is drawn from d, so d.seed is still the seed from before the tick; equality means
    // the tick drew nothing.
    EXPECT_EQ(privateRandomSeed, d.seed) << "ticks draw nothing";
}
