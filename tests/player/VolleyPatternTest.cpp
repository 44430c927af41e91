// The projectile weapons' shot lists, timing and the shared volley numbers,
// without a world: golden rows per level, the band invariants, the barrels
// and centre step the shot counter drives, and the muzzle frame.
#include "game/player/weapons/BoronRailgun.h"
#include "game/player/weapons/VulcanChaingun.h"
#include "game/player/weapons/Volley.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>

using volley::Pattern;
using volley::Shot;

namespace {

// Short names for the railgun's and the chaingun's shot kinds, as the rows below use them.
constexpr int M0 = BoronRailgun::M0, M1 = BoronRailgun::M1, M2 = BoronRailgun::M2;
constexpr int G0 = VulcanChaingun::G0, G1 = VulcanChaingun::G1, G2 = VulcanChaingun::G2;

// Keeps only each shot's side offset, in firing order.
std::vector<float> sidesOf(const Pattern& p)
{
    std::vector<float> out;
    for (const Shot& s : p)
        out.push_back(s.side);
    return out;
}

} // namespace

TEST(RailgunPattern, GoldenRowsAfterAnEvenCount)
{
    struct Row {
        int level;
        Pattern shots;
    };
    // The rows give each shot as kind, forward, side and angle. Counter 0 is even, so the pairs
    // sit at 8 and 16. From level 5 to 10 the kinds upgrade one shot at a time. Level 20 puts a
    // centre shot 15 ahead, first in the list.
    const Row rows[] = {
        {0, {{M0, 15, 0, 0}}},
        {5, {{M1, 10, 8, 0}, {M1, 10, -8, 0}, {M0, -15, 16, 0}, {M0, -15, -16, 0}}},
        {10, {{M2, 10, 8, 0}, {M2, 10, -8, 0}, {M2, -15, 16, 0}, {M1, -15, -16, 0}}},
        {11, {{M2, 10, 8, 0}, {M2, 10, -8, 0}, {M2, -15, 16, 0}, {M2, -15, -16, 0}}},
        {20, {{M2, 15, 0, 0}, {M2, 10, 8, 0}, {M2, 10, -8, 0}, {M2, -15, 16, 0}, {M2, -15, -16, 0}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        EXPECT_EQ(BoronRailgun::pattern(r.level, 0), r.shots);
    }
    // After an odd count the pairs open to 12 and 20.
    EXPECT_EQ(sidesOf(BoronRailgun::pattern(3, 1)), (std::vector<float>{12, -12, 20, -20}));
}

TEST(RailgunPattern, BandInvariants)
{
    for (int level = -3; level <= 30; ++level) {
        SCOPED_TRACE(level);
        const Pattern p = BoronRailgun::pattern(level, 0);
        // Expected counts: none below 0, then 1, 2 and 3 for levels 0 to 2. Levels 3 to 19 give 4,
        // and 20 upward give 5.
        const size_t expected = level < 0 ? 0 : level == 0 ? 1 : level == 1 ? 2 : level == 2 ? 3 : level < 20 ? 4 : 5;
        EXPECT_EQ(p.size(), expected);
        // Every pair fires its + shot first.
        for (size_t i = 0; i + 1 < p.size(); ++i) {
            // Two neighbours at the same forward offset with a nonzero side form a pair. The ++i
            // skips the second so it is not read as the start of another.
            if (p[i].side != 0 && p[i].forward == p[i + 1].forward) {
                EXPECT_GT(p[i].side, 0.0f);
                EXPECT_EQ(p[i + 1].side, -p[i].side);
                ++i;
            }
        }
        for (const Shot& s : p)
            EXPECT_EQ(s.angle, 0.0f);
    }
    // Every level from 12 to 19 equals level 11 for both parities of the counter. The band holds
    // no hidden steps.
    for (int counter = 0; counter < 4; ++counter)
        for (int level = 12; level <= 19; ++level)
            EXPECT_EQ(BoronRailgun::pattern(level, counter), BoronRailgun::pattern(11, counter));
    EXPECT_EQ(BoronRailgun::pattern(27, 0), BoronRailgun::pattern(20, 0));
    // Level 10 keeps one M1, the last; level 11 is the first all-M2 level.
    EXPECT_EQ(BoronRailgun::pattern(10, 0).back().kind, M1);
}

TEST(RailgunPattern, TimingFollowsTheLevelUpToTen)
{
    struct Case {
        int level;
        double interval;
        float cost;
    };
    // Interval and cost fall linearly to level 10, then hold. Level 5 lies halfway: 0.145 - 0.5 *
    // 0.05 = 0.12, and 0.07 - 0.5 * 0.02 = 0.06. Level -1 clamps to level 0.
    const Case cases[] = {{-1, 0.145, 0.07f}, {0, 0.145, 0.07f}, {5, 0.12, 0.06f}, {10, 0.095, 0.05f}, {25, 0.095, 0.05f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_NEAR(BoronRailgun::intervalAt(c.level), c.interval, 1e-6);
        EXPECT_NEAR(BoronRailgun::heatCostAt(c.level), c.cost, 1e-6f);
    }
    // A new gun has a slow placeholder interval and zero cost. Its real timing comes from
    // intervalAt and heatCostAt once a level is set.
    BoronRailgun gun;
    EXPECT_EQ(gun.weaponType, 7);
    EXPECT_EQ(gun.fireInterval, 1.0) << "until the first level arrives";
    EXPECT_EQ(gun.heatCost, 0.0f);
}

TEST(ChaingunPattern, BarrelsAlternateOverFourVolleys)
{
    struct Case {
        int level;
        std::vector<float> sides[4]; // volleys 0 to 3
    };
    // A single barrel flips sides with each volley. Pairs sit at 8 on even counters and 12 on odd
    // ones. Level 2 adds a centre shot first at -2 * sweep: 2, 0, -2, 0.
    const Case cases[] = {
        {0, {{10}, {-10}, {10}, {-10}}},
        {1, {{8, -8}, {12, -12}, {8, -8}, {12, -12}}},
        {2, {{2, 8, -8}, {0, 12, -12}, {-2, 8, -8}, {0, 12, -12}}},
    };
    for (const Case& c : cases)
        for (int v = 0; v < 4; ++v) {
            SCOPED_TRACE(testing::Message() << "level " << c.level << " volley " << v);
            EXPECT_EQ(sidesOf(VulcanChaingun::pattern(c.level, v)), c.sides[v]);
        }
}

TEST(ChaingunPattern, KindsByLevel)
{
    auto kinds = [](int level) {
        std::vector<int> out;
        for (const Shot& s : VulcanChaingun::pattern(level, 0))
            out.push_back(s.kind);
        return out;
    };
    // Upgrades start from the first shot: level 4 turns only it into G1. Level 20 appends a fifth
    // shot.
    EXPECT_EQ(kinds(-1), std::vector<int>{});
    EXPECT_EQ(kinds(3), (std::vector<int>{G0, G0, G0, G0}));
    EXPECT_EQ(kinds(4), (std::vector<int>{G1, G0, G0, G0}));
    EXPECT_EQ(kinds(8), (std::vector<int>{G2, G1, G1, G1}));
    EXPECT_EQ(kinds(15), (std::vector<int>{G2, G2, G2, G2}));
    EXPECT_EQ(kinds(20), (std::vector<int>{G2, G2, G2, G2, G2}));
    const Pattern p20 = VulcanChaingun::pattern(20, 0);
    // At counter 0 the sweep is -1, so the level-20 centre shot sits at side -2 * -1 = 2.
    EXPECT_EQ(p20.back().forward, 10.0f);
    EXPECT_EQ(p20.back().side, 2.0f) << "the centre shot last";
    VulcanChaingun gun;
    EXPECT_EQ(gun.weaponType, 3);
    EXPECT_EQ(gun.fireInterval, 0.095);
    EXPECT_EQ(gun.heatCost, 0.05f);
}

TEST(VolleyNumbers, ACounterFromTheWireNeverIndexesOutside)
{
    struct Case {
        int32_t counter;
        int side;
        int sweep;
    };
    // Negative counters keep the same four-step cycle as positive ones. For example, -4 and
    // INT32_MIN act like 0, -2 acts like 2, and INT32_MAX acts like 3. So any wire value picks a
    // side of ±1 and a sweep from -1 to 1.
    const Case cases[] = {{0, -1, -1}, {1, 1, 0}, {2, -1, 1}, {3, 1, 0}, {-1, 1, 0}, {-2, -1, 1}, {-3, 1, 0},
                          {-4, -1, -1}, {INT32_MIN, -1, -1}, {INT32_MAX, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        EXPECT_EQ(volley::counterSide(c.counter), c.side);
        EXPECT_EQ(volley::counterSweep(c.counter), c.sweep);
        // The chaingun's level-2 centre shot reads the same sweep, so it stays within ±2.
        EXPECT_EQ(VulcanChaingun::pattern(2, c.counter).front().side, -2.0f * static_cast<float>(c.sweep));
    }
    EXPECT_EQ(volley::nextCounter(INT32_MAX), INT32_MIN) << "wraps";
    EXPECT_EQ(volley::nextCounter(-1), 0);
}

TEST(VolleyNumbers, MuzzleFrameAndLevelRamp)
{
    // Heading pi/2 faces +y, so forward -5 gives y = 45. A positive side points toward -x, so side
    // -10 gives x = 110.
    const Vector3 p = volley::muzzlePoint({100.0f, 50.0f, 0.0f}, std::numbers::pi_v<float> / 2, -5.0f, -10.0f);
    EXPECT_NEAR(p.x, 110.0f, 1e-4f);
    EXPECT_NEAR(p.y, 45.0f, 1e-4f);
    const Vector3 q = volley::muzzlePoint({0.0f, 0.0f, 0.0f}, 0.0f, 10.0f, 8.0f);
    EXPECT_EQ(q.x, 10.0f);
    EXPECT_EQ(q.y, 8.0f) << "a positive side lies a quarter turn counter-clockwise";
    // The ramp is level divided by the top, clamped to 0..1. For example, 5 / 10 = 0.5, and -1 and
    // 30 clamp to the ends.
    EXPECT_EQ(volley::levelRamp(-1, 10.0f), 0.0f);
    EXPECT_EQ(volley::levelRamp(5, 10.0f), 0.5f);
    EXPECT_EQ(volley::levelRamp(30, 10.0f), 1.0f);
}
