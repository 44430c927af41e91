// The particle bursts: what each burst draws from the private generator,
// the sheets and colours its particles take, and how each particle ends.
#include "EffectsFixture.h"
#include "engine/core/ChildIterator.h"
#include "engine/present/ParticleGroup.h"
#include "game/objects/effects/Debris.h"
#include "game/objects/effects/FadingParticle.h"
#include "game/objects/effects/ParticleBursts.h"
#include "game/objects/effects/SmokeParticle.h"
#include "game/objects/effects/SparkParticle.h"
#include "game/objects/effects/VentParticle.h"

#include <cmath>
#include <memory>

namespace {

// One frame at 60 frames per second.
constexpr double STEP = 1.0 / 60.0;

// How many private draws were taken since `seed`.
int drawsSince(uint32_t seed)
{
    // The count relies on the generator's state being its seed. It steps a copy forward until it
    // matches the current private seed, and gives −1 if that takes more than 100000 draws.
    Draws d{seed};
    for (int n = 0; n < 100000; ++n) {
        if (d.seed == privateRandomSeed)
            return n;
        d.next();
    }
    return -1;
}

template <class T>
T* childAt(OvxBase& parent, int index)
{
    ChildIterator it(&parent);
    for (int i = 0; i < index && !it.done; ++i)
        it.step();
    // Gives null when the parent has index or fewer children.
    return it.done ? nullptr : static_cast<T*>(it.current);
}

// Ticks (and draws, so visibility is computed) until the group ends; the
// number of ticks, or -1 past `limit`.
int ticksUntilDead(OvxBase& node, int limit)
{
    // The first tick is at 1/60 s, and the time grows by one step each pass.
    double time = 0.0;
    for (int i = 1; i <= limit; ++i) {
        time += STEP;
        node.tick(time, STEP);
        node.render();
        if (node.bDead)
            return i;
    }
    return -1;
}

using ParticleBurstsTest = EffectsFixture;

} // namespace

TEST_F(ParticleBurstsTest, DebrisTypesPickTheirSheetsAndMixedTypesDrawOnceMore)
{
    struct Case {
        int type;
        const wchar_t* sheet; // null: any of the mixed ones
        int drawsPerPiece;
        uint32_t colour;
    };
    // Types 7 to 9 mix sheets and take one extra draw per piece to pick one. Type 10 takes the
    // usual 7 draws and gets no sheet. Type 6 reuses the eggshell sheet with an orange colour.
    const Case cases[] = {
        {0, L"debrisNut", 7, 0xFFFFFFFF},       {1, L"debrisScrew", 7, 0xFFFFFFFF},
        {2, L"debrisPanel", 7, 0xFFFFFFFF},     {3, L"debrisGlass", 7, 0xFFFFFFFF},
        {4, L"debrisGlass2", 7, 0xFFFFFFFF},    {5, L"debrisEggshell", 7, 0xFFFFFFFF},
        {6, L"debrisEggshell", 7, 0xFFFF8000},  {7, nullptr, 8, 0xFFFFFFFF},
        {8, nullptr, 8, 0xFFFFFFFF},            {9, nullptr, 8, 0xFFFFFFFF},
        {10, nullptr, 7, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const uint32_t seed = privateRandomSeed;
        auto group = std::make_unique<ParticleGroup>();
        // Three pieces, so the expected draws are three times those of one piece.
        createDebris(group.get(), c.type, 3, {0, 0, 0}, 1.0f, 0.5f, 100, 200, 1, 2, true, 1.0, 0.0);
        EXPECT_EQ(drawsSince(seed), 3 * c.drawsPerPiece);
        ASSERT_EQ(group->countChildren(), 3);
        auto* piece = childAt<DebrisPiece>(*group, 0);
        EXPECT_EQ(piece->color, c.colour);
        if (c.sheet)
            EXPECT_EQ(piece->sheet, sheetNamed(c.sheet));
        else if (c.type == 10)
            EXPECT_EQ(piece->sheet, nullptr);
        else
            EXPECT_NE(piece->sheet, nullptr);
    }
}

TEST_F(ParticleBurstsTest, DebrisFastestPiecesAreSmallestAndStartAlongTheirPath)
{
    Draws d{privateRandomSeed};
    auto group = std::make_unique<ParticleGroup>();
    createDebris(group.get(), 0, 1, {10, 20, 0}, 0.0f, 0.0f, 100, 300, 1, 3, false, 2.0, 0.5);
    // The first private draw u1 sets both the size and the speed.
    const double u1 = d.fraction();
    auto* piece = childAt<DebrisPiece>(*group, 0);
    // The scale runs from 1 to 3 as u1 goes from 0 to 1, while the speed runs from 300 down to
    // 100. A piece with u1 = 0 is therefore the fastest at 300 and the smallest at scale 1.
    EXPECT_FLOAT_EQ(piece->baseScale, static_cast<float>(1 + 2 * u1));
    const float speed = static_cast<float>(300 + (100 - 300) * u1);
    EXPECT_FLOAT_EQ(piece->velocity.x, speed);
    // It starts 0.5 s along its path: 10 + speed·0.5.
    EXPECT_FLOAT_EQ(piece->piecePosition.x, 10 + speed * 0.5f);
}

TEST_F(ParticleBurstsTest, ADebrisPieceWithoutFadeEndsOnlyOnceOutOfView)
{
    useCamera();
    auto group = std::make_unique<ParticleGroup>();
    // Straight up (π/2) at 300 units/s, with no fade.
    createDebris(group.get(), 2, 1, {0, 0, 0}, 1.5707964f, 0.0f, 300, 300, 1, 1, false, 1.0, 0.0);
    auto* piece = childAt<DebrisPiece>(*group, 0);
    group->tick(STEP, STEP);
    group->render();
    EXPECT_TRUE(piece->bVisible);
    EXPECT_EQ(piece->scale.x, 1.0f) << "without fade it keeps its size";
    // Up, back down through the screen and out below it (240 units down).
    const int ticks = ticksUntilDead(*group, 600);
    ASSERT_GT(ticks, 0);
    // One tick ran before ticksUntilDead, hence ticks + 1. The height is 300t − 128t², which is a
    // fall under 256 units/s².
    const double t = (ticks + 1) * STEP;
    EXPECT_LT(300 * t - 128 * t * t, -240.0) << "it ended below the view";
}

TEST_F(ParticleBurstsTest, AFadingDebrisPieceShrinksBetweenOneAndOneAndAHalfFadeLives)
{
    auto piece = std::make_unique<DebrisPiece>(sheetNamed(L"debrisNut"), Vector3{0, 0, 0}, 0.0f, 2.0f, true, 1.0,
                                               0.0, 0.0f);
    piece->fadeRate = 2.0;
    struct Step {
        double to;
        float scale;
    };
    // fade rate 2: full size until 0.5 s, nothing at 0.75 s.
    const Step steps[] = {{0.5, 2.0f}, {0.625, 1.0f}, {0.75, 0.0f}};
    double time = 0.0;
    for (const Step& s : steps) {
        piece->tick(s.to, s.to - time);
        time = s.to;
        EXPECT_NEAR(piece->scale.x, s.scale, 1e-4) << s.to;
    }
    EXPECT_TRUE(piece->bDead);
}

TEST_F(ParticleBurstsTest, DebrisWithoutASheetOrFramesStaysFiniteAndSkinless)
{
    Texture* frameless = sheet(L"emptySheet", 1, 8, 8);
    Skin* frame = frameless->skins[0];
    frameless->skins.clear(); // a sheet whose frames are gone
    // Both a null sheet and a sheet with no frames must leave the piece without a skin and with
    // finite numbers.
    for (Texture* s : {static_cast<Texture*>(nullptr), frameless}) {
        DebrisPiece piece(s, {0, 0, 0}, 50.0f, 1.0f, true, 1.0, 0.0, 0.3f);
        piece.tick(STEP, STEP);
        EXPECT_EQ(piece.pSkin, nullptr);
        EXPECT_TRUE(std::isfinite(piece.position.x) && std::isfinite(piece.framePhase));
        piece.render();
    }
    frameless->skins.push_back(frame); // the sheet frees it
}

TEST_F(ParticleBurstsTest, SmokeTurnsFromYellowThroughRedToGrey)
{
    struct Case {
        float age;
        uint32_t colour;
    };
    // At age 0.125 the colour is half-way from yellow to red. From red it greys to 0x40 in each
    // channel by age 1.
    const Case cases[] = {{0.0f, 0xFFFFFF00}, {0.125f, 0xFFFF7F00}, {0.25f, 0xFFFF0000}, {1.0f, 0xFF404040}};
    for (const Case& c : cases)
        EXPECT_EQ(SmokeParticle::colourAt(c.age), c.colour) << c.age;

    auto group = std::make_unique<ParticleGroup>();
    const uint32_t seed = privateRandomSeed;
    // One puff takes four private draws.
    createSmoke(group.get(), {0, 0, 0}, 300, 350, 0.0f, 0.1f, 0.75f, 1.25f, 1.0, 1.0);
    EXPECT_EQ(drawsSince(seed), 4);
    ASSERT_EQ(group->countChildren(), 1);
    auto* smoke = childAt<SmokeParticle>(*group, 0);
    smoke->tick(0.25, 0.25);
    EXPECT_EQ(smoke->color, 0xFFFF0000u);
    EXPECT_NEAR(smoke->scale.x, 4.75f * smoke->size, 1e-4) << "stretched along its path at first";
    // Afterwards, 45 ticks reach an age of exactly 0.25 + 45/60 = 1.0, which is not past 1; the
    // 46th reaches 1.0167.
    EXPECT_EQ(smoke->pSkin, sheetNamed(L"smoke")->skins[0]);
    // Past age 1 (one per second) in the 46th tick after those 0.25 s; the
    // group ends in the same pass.
    EXPECT_EQ(ticksUntilDead(*group, 120), 46);
}

TEST_F(ParticleBurstsTest, ASparkDropsAPuffAndAGlowAtOnceAndEndsAfterItsTrail)
{
    auto group = std::make_unique<ParticleGroup>();
    // One spark, sent along +x.
    createSparks(group.get(), sheetNamed(L"debrisPanel"), 1, {0, 0, 0}, 0.0f, 0.0f, 200, 200, 1, 1, 0, 2.0, 0.0);
    ASSERT_EQ(group->countChildren(), 2) << "the spark, then its burning piece";
    auto* spark = childAt<SparkParticle>(*group, 0);
    auto* piece = childAt<DebrisPiece>(*group, 1);
    EXPECT_EQ(piece->sheet, sheetNamed(L"debrisPanel"));
    EXPECT_EQ(spark->glowStart, 0xFFFFFFFFu);
    EXPECT_EQ(spark->smokeEnd, 0xFFCCCCCCu);

    // The first tick drops one puff and one glow.
    group->tick(STEP, STEP);
    EXPECT_EQ(spark->smokeHolder->countChildren(), 1);
    EXPECT_EQ(spark->glowHolder->countChildren(), 1);
    // At 2/60 s, less than 0.075 s has passed since the first pair, so no new pair is dropped.
    group->tick(2 * STEP, STEP);
    EXPECT_EQ(spark->smokeHolder->countChildren(), 1) << "one pair per 0.075 s";

    // Age 1 after 0.5 s; the trail's puffs then live another 0.5 s at most.
    bool bStoppedWithTrail = false;
    double time = 2 * STEP;
    // Runs until the spark ends or 0.55 s has passed.
    while (!spark->bDead && time < 0.55) {
        time += STEP;
        group->tick(time, STEP);
    }
    // If the spark is still first in the group and still has puffs, it is spent but waiting for
    // its trail.
    if (group->firstChild == spark && spark->smokeHolder->firstChild) {
        bStoppedWithTrail = true;
        const Vector3 at = spark->position;
        group->tick(time + STEP, STEP);
        EXPECT_EQ(spark->position.x, at.x) << "a spent spark no longer moves";
    }
    EXPECT_TRUE(bStoppedWithTrail);
    EXPECT_GT(ticksUntilDead(*group, 120), 0);
}

TEST_F(ParticleBurstsTest, SpriteStreaksGrowToTheirCapAtMidLifeAndOpenANotchDownwards)
{
    Skin* streak = sprite(L"sparkB:0");
    FadingParticle p(streak, {0, 0, 0}, 200.0f, 2.0f, 1.0, 0.0f);
    EXPECT_FLOAT_EQ(p.lengthCap, 50.0f);
    p.tick(0.5, 0.5);
    EXPECT_NEAR(p.scale.x, 50.0f / 32.0f, 1e-4);
    EXPECT_FLOAT_EQ(p.scale.y, 2.0f);
    // The rotation bends by 1 radian over a life of 1 s, so at half its life it has turned −0.5.
    EXPECT_NEAR(p.rotation.z, -0.5f, 1e-5) << "thrown along +x it bends by 1 radian over its life";
    p.tick(1.01, 0.51);
    EXPECT_TRUE(p.bDead);

    // A streak without a sprite keeps a length of 0.
    FadingParticle bare(nullptr, {0, 0, 0}, 200.0f, 2.0f, 1.0, 1.0f);
    bare.tick(0.5, 0.5);
    EXPECT_EQ(bare.scale.x, 0.0f);

    // Straight down (3 pi / 2 - a little) moves out of the notch by pi / 8.
    privateRandomSeed = 0;
    Draws d{0};
    const double u = d.fraction();
    const float spread = 1.0f;
    const float a = 4.0f + (static_cast<float>(u) - 0.5f) * spread;
    auto group = std::make_unique<ParticleGroup>();
    createSpriteBurst(group.get(), streak, 1, {0, 0, 0}, 4.0f, spread, 100, 100, 1, 1, 1.0);
    auto* first = childAt<FadingParticle>(*group, 0);
    // The notch lies at 3π/2 ≈ 4.712389. An angle above it is pushed up by π/8, and one below it
    // is pushed down by π/8.
    const float expected = a > 4.712389f ? a + 0.39269909f : a - 0.39269909f;
    EXPECT_NEAR(first->rotation.z, expected, 1e-5);
}

TEST_F(ParticleBurstsTest, VentPuffsNarrowAtTheFanEdgesUnlessTheFanIsFull)
{
    // A spread of 1 is a partial fan, and 2π is a full fan.
    for (float spread : {1.0f, 6.2831855f}) {
        privateRandomSeed = 77;
        Draws d{77};
        // The first draw, mapped to v in −1..1, is the place across the fan; the second sets the
        // speed.
        const double v = 2 * d.fraction() - 1;
        const double speed = 50 + 50 * d.fraction();
        // In a partial fan the reach is cut by cos(v·π/2), so a puff at the edge (v = ±1) goes
        // nowhere. A full fan keeps the whole speed.
        const double expected = spread < 6.2831855f ? speed * std::cos(v * 1.5707964) : speed;
        auto group = std::make_unique<ParticleGroup>();
        createVentBurst(group.get(), 1, {0, 0, 0}, 50, 100, 0.0f, spread, 0xFF00FF00, 2.0);
        auto* puff = childAt<VentParticle>(*group, 0);
        EXPECT_NEAR(length(puff->endPosition - puff->startPosition), expected, 1e-3) << spread;
        EXPECT_EQ(puff->color, 0xFF00FF00u);
        // Thirty ticks bring the age to exactly 30/60·2 = 1, which is not past 1; the 31st passes
        // it.
        EXPECT_EQ(ticksUntilDead(*group, 100), 31) << "past age 1 at 2 per second; the group ends in that pass";
    }
}

TEST_F(ParticleBurstsTest, ABurstOfNothingEndsAtItsFirstTick)
{
    auto group = std::make_unique<ParticleGroup>();
    // A count of 0 and a negative count both add nothing, so the empty group ends at its first
    // tick.
    createDebris(group.get(), 0, 0, {0, 0, 0}, 0, 0, 0, 0, 1, 1, false, 1.0, 0.0);
    createSparks(group.get(), nullptr, -3, {0, 0, 0}, 0, 0, 0, 0, 1, 1, 0, 1.0, 0.0);
    group->tick(STEP, STEP);
    EXPECT_TRUE(group->bDead);
}
