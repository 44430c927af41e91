// Every built wave's census: the campaign makes the wave by its number, its
// script runs on the server and on both clients, and each machine makes the
// same objects under the same ids with the same parents, draws the same
// words from NetRandom, and takes no spawn command for them. A wave class
// adds its row here: its wave number, what its script makes (by class), and
// its draws.
#include "waves/WaveWorld.h"

#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "game/enemies/bubbles/Bubble.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/ufos/UfoGunner.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/EnemyGroupCappedRelease.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/MoverController.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/ObjectHolder.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverOnPath.h"
#include "game/objects/movers/MoverRandomBezier.h"
#include "game/objects/movers/MoverRemove.h"
#include "game/objects/movers/MoverWait.h"
#include "game/waves/WaveIndex.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

struct CensusCase {
    int wave;
    std::vector<std::pair<const RuntimeClass*, int>> made; // class, count
    int total;                                        // objects made in all (ANY_TOTAL: not checked)
    int draws;                                        // NetRandom words
};

// Each enemy's init makes its mover controller and its holder of carried
// pick-ups (two objects more per enemy), and an enemy with a body its
// collision shape; a placeAt makes a point leg.
constexpr int ANY_TOTAL = -1;

const CensusCase CASES[] = {
    {0,
     {{&AnchorEnemy::classRecord, 9},
      {&Chick::classRecord, 24},
      {&MoverBezier::classRecord, 1 + 24},
      {&MoverWait::classRecord, 8},
      {&MoverPoint::classRecord, 16 + 8},
      {&MoverController::classRecord, 9 + 24},
      {&ObjectHolder::classRecord, 9 + 24},
      {&CollisionShape::classRecord, 24}},
     9 + 24 + 25 + 8 + 24 + 33 + 33 + 24,
     0},
    // Wave 1: the trains' lengths are drawn, so only what does not hang on
    // them is counted here (WaveCircusTest counts the birds' programs).
    {1,
     {{&PathObject::classRecord, 2},
      {&AnchorEnemy::classRecord, 6},
      {&EnemyGroupCappedRelease::classRecord, 1},
      {&EnemyGroupTimedRelease::classRecord, 6},
      {&Chicken::classRecord, 6}},
     ANY_TOTAL,
     18},
    // Wave 5: three broods, one ring.
    {5,
     {{&PathObject::classRecord, 1},
      {&AnchorEnemy::classRecord, 6},
      {&MoverRandomBezier::classRecord, 3},
      {&EnemyGroupCappedRelease::classRecord, 6},
      {&EnemyGroupTimedRelease::classRecord, 12},
      {&Chick::classRecord, 48},
      {&Chicken::classRecord, 12},
      {&MoverPoint::classRecord, 78},
      {&MoverOnPath::classRecord, 48},
      {&MoverController::classRecord, 6 + 18 + 60},
      // carried pick-ups of every enemy, and the groups' queues
      {&ObjectHolder::classRecord, 6 + 18 + 60 + 18},
      {&CollisionShape::classRecord, 60}},
     1 + 6 + 3 + 6 + 12 + 48 + 12 + 78 + 48 + 84 + 102 + 60,
     24},
    // Wave 7: five rings, one release group.
    {7,
     {{&EnemyGroupTimedRelease::classRecord, 1},
      {&PathObject::classRecord, 5},
      {&Chicken::classRecord, 42},
      {&MoverPoint::classRecord, 42},
      {&MoverOnPath::classRecord, 42},
      {&Bubble::classRecord, 0},
      {&MoverController::classRecord, 1 + 42},
      {&ObjectHolder::classRecord, 2 + 42},
      {&CollisionShape::classRecord, 42}},
     1 + 5 + 42 + 42 + 42 + 43 + 44 + 42,
     84},
    // Wave 105: two rings, a chick stream, three columns.
    {105,
     {{&PathObject::classRecord, 2},
      {&AnchorEnemy::classRecord, 6},
      {&MoverRandomBezier::classRecord, 3},
      {&EnemyGroupCappedRelease::classRecord, 7},
      {&EnemyGroupTimedRelease::classRecord, 12},
      {&Chick::classRecord, 96},
      {&Chicken::classRecord, 90},
      {&UfoGunner::classRecord, 9},
      {&MoverPoint::classRecord, 210},
      {&MoverOnPath::classRecord, 96 * 3 + 90},
      {&MoverController::classRecord, 6 + 19 + 195},
      {&ObjectHolder::classRecord, 6 + 2 * 19 + 195},
      {&CollisionShape::classRecord, 195}},
     2 + 6 + 3 + 7 + 12 + 96 + 90 + 9 + 210 + 378 + 220 + 239 + 195,
     180},
    // Wave 113: wider rings, every chicken in a bubble.
    {113,
     {{&EnemyGroupTimedRelease::classRecord, 1},
      {&PathObject::classRecord, 5},
      {&Chicken::classRecord, 57},
      {&Bubble::classRecord, 57},
      {&MoverPoint::classRecord, 114},
      {&MoverOnPath::classRecord, 57},
      {&MoverController::classRecord, 1 + 57 + 57},
      {&ObjectHolder::classRecord, 2 + 57 + 57},
      {&CollisionShape::classRecord, 57 + 57}},
     1 + 5 + 57 + 57 + 114 + 57 + 115 + 116 + 114,
     171},
};

struct WaveCensusTest : WaveWorld, ::testing::WithParamInterface<CensusCase> {};

} // namespace

TEST_P(WaveCensusTest, EveryMachineMakesTheSameObjectsWithoutSpawnsOrOtherDraws)
{
    const CensusCase& c = GetParam();
    const WaveCensus census = this->census(c.wave);
    ASSERT_FALSE(HasFailure());
    for (const auto& [cls, count] : c.made)
        EXPECT_EQ(census.count(*cls), count) << testing::PrintToString(cls->name);
    if (c.total != ANY_TOTAL) {
        EXPECT_EQ(static_cast<int>(census.created.size()), c.total);
    }
    if (c.total != ANY_TOTAL && static_cast<int>(census.created.size()) != c.total) {
        std::map<std::wstring, int> byClass;
        for (const CensusEntry& e : census.created)
            ++byClass[e.className];
        for (const auto& [name, n] : byClass)
            ADD_FAILURE() << "made: " << testing::PrintToString(name) << " x " << n;
    }
    for (const CensusEntry& e : census.created)
        EXPECT_NE(e.className, L"(gone)") << "object " << e.id << " died in the script";
    EXPECT_EQ(census.draws, c.draws);
    EXPECT_EQ(census.spawnCommands, 0) << "the clients make the formation themselves";
}

INSTANTIATE_TEST_SUITE_P(Waves, WaveCensusTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<CensusCase>& param) {
                             return "Wave" + std::to_string(param.param.wave);
                         });

TEST(WaveCensusTableTest, EveryBuiltWaveNumberHasARow)
{
    RuntimeClassManager* classes = RuntimeClassManager::getInstance();
    for (const WaveClassInfo& c : WaveIndex::CLASSES) {
        if (!classes->findById(c.classId))
            continue;
        for (int i = 0; i < c.numUses; ++i) {
            const int wave = c.uses[i].wave;
            bool bListed = false;
            for (const CensusCase& row : CASES)
                bListed = bListed || row.wave == wave;
            EXPECT_TRUE(bListed) << "wave " << wave << " (" << testing::PrintToString(std::wstring(c.name))
                                 << ") has no census row";
        }
    }
}
