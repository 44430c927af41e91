// Every built wave's census: the campaign makes the wave by its number, its
// script runs on the server and on both clients, and each machine makes the
// same objects under the same ids with the same parents, draws the same
// words from NetRandom, and takes no spawn command for them. A wave class
// adds its row here: its wave number, what its script makes (by class), and
// its draws.
#include "waves/WaveWorld.h"

#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/enemies/safeboxes/Safebox.h"
#include "game/enemies/supernova/SupernovaChunk.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/MoverController.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/ObjectHolder.h"
#include "game/objects/movers/MoverBezier.h"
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

// A safebox wave's row: per box the box with its controller, holder and
// shape, its start point, three crossings and the removal leg; the side
// sign, then two words for each box's spin and four for its heights.
CensusCase safeboxRow(int wave, int boxes)
{
    return {wave,
            {{&Safebox::classRecord, boxes},
             {&MoverPoint::classRecord, 4 * boxes},
             {&MoverRemove::classRecord, boxes},
             {&MoverController::classRecord, boxes},
             {&ObjectHolder::classRecord, boxes},
             {&CollisionShape::classRecord, boxes}},
            9 * boxes,
            1 + 6 * boxes};
}

// A supernova wave's row: the release group (its controller, holder and
// queue) and its 32 chunks, each with a controller, a holder and the shapes
// of its kind (75 in all for the suite's generator); each chunk draws its
// height and three words of its own.
CensusCase supernovaRow(int wave)
{
    return {wave,
            {{&EnemyGroupTimedRelease::classRecord, 1},
             {&SupernovaChunk::classRecord, 32},
             {&MoverController::classRecord, 33},
             {&ObjectHolder::classRecord, 34},
             {&CollisionShape::classRecord, 75}},
            1 + 32 + 33 + 34 + 75,
            32 * 4};
}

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
    // Target practice builds its box at once, its chickens in state 4.
    {8,
     {{&Safebox::classRecord, 1},
      {&MoverPoint::classRecord, 2},
      {&MoverController::classRecord, 1},
      {&ObjectHolder::classRecord, 1},
      {&CollisionShape::classRecord, 1}},
     6,
     2},
    safeboxRow(18, 1),
    safeboxRow(28, 1),
    safeboxRow(38, 1),
    safeboxRow(48, 1),
    safeboxRow(58, 1),
    safeboxRow(88, 1),
    safeboxRow(98, 1),
    safeboxRow(108, 2),
    safeboxRow(118, 3),
    supernovaRow(70),
    supernovaRow(71),
    supernovaRow(72),
    supernovaRow(73),
    supernovaRow(74),
    supernovaRow(75),
    supernovaRow(76),
    supernovaRow(77),
    // The box crossing once, then ten chunks.
    {78,
     {{&Safebox::classRecord, 1},
      {&MoverPoint::classRecord, 2},
      {&MoverRemove::classRecord, 1},
      {&EnemyGroupTimedRelease::classRecord, 1},
      {&SupernovaChunk::classRecord, 10},
      {&MoverController::classRecord, 12},
      {&ObjectHolder::classRecord, 13},
      {&CollisionShape::classRecord, 1 + 26}},
     1 + 2 + 1 + 1 + 10 + 12 + 13 + 27,
     44},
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
