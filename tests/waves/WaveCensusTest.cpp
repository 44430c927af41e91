// Every built wave's census: the campaign makes the wave by its number, its
// script runs on the server and on both clients, and each machine makes the
// same objects under the same ids with the same parents, draws the same
// words from NetRandom, and takes no spawn command for them. A wave class
// adds its row here: its wave number, what its script makes (by class), and
// its draws.
#include "waves/WaveWorld.h"

#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "game/enemies/barriers/Barrier1.h"
#include "game/enemies/barriers/Barrier2.h"
#include "game/enemies/barriers/Barrier3.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chickens/ChickenShooter.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/fences/Fence.h"
#include "game/enemies/hazards/Football.h"
#include "game/enemies/ufos/UfoBomber.h"
#include "game/enemies/ufos/UfoGunner.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/EnemyGroupCappedRelease.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/MoverController.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/ObjectHolder.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverAlongPath.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverLissajous.h"
#include "game/objects/movers/MoverOnPath.h"
#include "game/objects/movers/MoverOnPathIndexed.h"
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
    int total;                                        // objects made in all
    int draws;                                        // NetRandom words
};

// Each enemy's init makes its mover controller and its holder of carried
// pick-ups (two objects more per enemy), and an enemy with a body its
// collision shape; a placeAt makes a point leg.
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
    // Sector: the anchor and its loop; per path the path, its capped group
    // and four riders, each placed, waiting, then on two indexed legs.
    {2,
     {{&AnchorEnemy::classRecord, 1},
      {&PathObject::classRecord, 8},
      {&EnemyGroupCappedRelease::classRecord, 8},
      {&Chicken::classRecord, 16},
      {&Chick::classRecord, 16},
      {&MoverBezier::classRecord, 1},
      {&MoverPoint::classRecord, 32},
      {&MoverWait::classRecord, 32},
      {&MoverOnPathIndexed::classRecord, 64},
      {&MoverController::classRecord, 1 + 8 + 32},
      {&ObjectHolder::classRecord, 1 + 2 * 8 + 32}, // a release group's queue too
      {&CollisionShape::classRecord, 32}},
     1 + 1 + 8 + 8 + 32 + 32 + 32 + 64 + 41 + 49 + 32,
     32},
    // Spiral: the path, the release group and 65 runners, each with its run
    // and its removal.
    {6,
     {{&PathObject::classRecord, 1},
      {&EnemyGroupTimedRelease::classRecord, 1},
      {&Chicken::classRecord, 9},
      {&Chick::classRecord, 56},
      {&MoverAlongPath::classRecord, 65},
      {&MoverRemove::classRecord, 65},
      {&MoverController::classRecord, 1 + 65},
      {&ObjectHolder::classRecord, 2 + 65},
      {&CollisionShape::classRecord, 65}},
     1 + 1 + 65 + 65 + 65 + 66 + 67 + 65,
     18},
    // Shape shifters: three rings of nine paths, each enemy placed and
    // given four shape legs; the inner ring is barriers.
    {13,
     {{&PathObject::classRecord, 9},
      {&Chick::classRecord, 32},
      {&Chicken::classRecord, 24},
      {&Barrier1::classRecord, 8},
      {&MoverPoint::classRecord, 64},
      {&MoverOnPath::classRecord, 4 * 64},
      {&MoverController::classRecord, 64},
      {&ObjectHolder::classRecord, 64},
      {&CollisionShape::classRecord, 56 + 3 * 8}}, // a barrier has three circles
     9 + 64 + 64 + 256 + 64 + 64 + 80,
     48},
    // Football: two paths, 32 chickens riding the outer, the balls, 16
    // barriers riding the inner; each rider placed with one path leg.
    {55,
     {{&PathObject::classRecord, 2},
      {&Chicken::classRecord, 32},
      {&Football::classRecord, 1},
      {&Barrier1::classRecord, 8},
      {&Barrier2::classRecord, 8},
      {&MoverPoint::classRecord, 48 + 1}, // a ball's first target places it
      {&MoverOnPath::classRecord, 48},
      {&MoverController::classRecord, 49},
      {&CollisionShape::classRecord, 33 + 3 * 16}},
     2 + 49 * 4 + 48 + 81,
     64},
    {111,
     {{&PathObject::classRecord, 2},
      {&Chicken::classRecord, 32},
      {&Football::classRecord, 2},
      {&Barrier3::classRecord, 8},
      {&Barrier2::classRecord, 8},
      {&MoverPoint::classRecord, 48 + 2},
      {&MoverOnPath::classRecord, 48},
      {&MoverController::classRecord, 50},
      {&CollisionShape::classRecord, 34 + 3 * 16}},
     2 + 50 * 4 + 48 + 82,
     64},
    // Fenced in: the path, the stage releaser, five stages of carriers
    // each carrying one enemy, and the fences.
    {47,
     {{&PathObject::classRecord, 1},
      {&EnemyGroupCappedRelease::classRecord, 1},
      {&Fence::classRecord, 19},
      {&MoverAlongPath::classRecord, 20},
      {&MoverPoint::classRecord, 20 + 20},
      {&MoverLissajous::classRecord, 20},
      {&EnemyGroup::classRecord, 5 + 20},
      {&Chick::classRecord, 2},
      {&Chicken::classRecord, 3},
      {&UfoGunner::classRecord, 4},
      {&ChickenShooter::classRecord, 5},
      {&UfoBomber::classRecord, 6},
      {&MoverController::classRecord, 1 + 25 + 20 + 19},
      {&ObjectHolder::classRecord, 1 + 1 + 25 + 20 + 19},
      {&CollisionShape::classRecord, 20}},
     1 + 1 + 19 + 20 + 40 + 20 + 25 + 20 + 65 + 66 + 20,
     16},
    {87,
     {{&PathObject::classRecord, 9},
      {&ChickenShooter::classRecord, 32},
      {&Barrier2::classRecord, 24},
      {&Barrier3::classRecord, 8},
      {&MoverPoint::classRecord, 64},
      {&MoverOnPath::classRecord, 4 * 64},
      {&MoverController::classRecord, 64},
      {&ObjectHolder::classRecord, 64},
      {&CollisionShape::classRecord, 32 + 3 * 32}},
     9 + 64 + 64 + 256 + 64 + 64 + 128,
     64},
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
    EXPECT_EQ(static_cast<int>(census.created.size()), c.total);
    if (static_cast<int>(census.created.size()) != c.total) {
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
