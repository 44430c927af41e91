// Wave 47 on a server and two clients: each stage's fences and their
// timing, the enemies' entry from outside the field, and the five stages
// played whole one after another as the server kills each stage's enemies,
// every frame compared.
#include "waves/WaveTargets.h"
#include "waves/WaveWorld.h"

#include "game/enemies/fences/Fence.h"
#include "game/enemies/ufos/UfoGunner.h"
#include "game/objects/Enemy.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/EnemyGroupCappedRelease.h"
#include "game/objects/MoverController.h"
#include "game/objects/MoverPoint.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

struct WaveSurroundFencesTest : WaveWorld {
    EnemyGroupCappedRelease* stages = nullptr;

    // The rings circle near the edges and the fences cross the middle only
    // while they are on: the ships wait at the centre.
    void SetUp() override
    {
        WaveWorld::SetUp();
        parkShips(15.0f, 0.0f);
    }
    void holdAllFire()
    {
        everywhere([](GameController& gc) { holdAttacksUnder(gc.getLayer(GameControllerFace::LAYER_PLAY)); });
    }
    // The stage in play and those still queued, in order.
    std::vector<EnemyGroup*> allStages() const
    {
        std::vector<EnemyGroup*> out = childrenOf<EnemyGroup>(stages);
        for (EnemyGroup* g : childrenOf<EnemyGroup>(stages->getQueue()))
            out.push_back(g);
        return out;
    }
    static std::vector<Enemy*> riders(EnemyGroup* stage)
    {
        std::vector<Enemy*> out;
        for (EnemyGroup* carrier : childrenOf<EnemyGroup>(stage))
            for (Enemy* e : childrenOf<Enemy>(carrier))
                out.push_back(e);
        return out;
    }
    int stateOf(NetRole& role) { return controllerOf(role).OvxBase::state; }
};

} // namespace

TEST_F(WaveSurroundFencesTest, EachStageJoinsNeighboursWithFencesOnForHalfASecondPerEnemy)
{
    census(47);
    const auto groups = inLayer<EnemyGroupCappedRelease>(server, GameControllerFace::LAYER_PLAY);
    ASSERT_EQ(groups.size(), 1u);
    stages = groups[0];
    const auto all = allStages();
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(childrenOf<EnemyGroup>(stages).size(), 1u) << "one stage at a time";
    for (int j = 0; j < 5; ++j) {
        SCOPED_TRACE(testing::Message() << "stage " << j);
        const int n = j + 2;
        EXPECT_EQ(static_cast<int>(childrenOf<EnemyGroup>(all[static_cast<size_t>(j)]).size()), n);
        const auto fences = childrenOf<Fence>(all[static_cast<size_t>(j)]);
        ASSERT_EQ(static_cast<int>(fences.size()), n == 2 ? 1 : n);
        const auto ring = riders(all[static_cast<size_t>(j)]);
        ASSERT_EQ(static_cast<int>(ring.size()), n);
        for (size_t k = 0; k < fences.size(); ++k) {
            EXPECT_EQ(fences[k]->endpointA.target, ring[k]);
            EXPECT_EQ(fences[k]->endpointB.target, ring[(k + 1) % static_cast<size_t>(n)]);
            EXPECT_EQ(fences[k]->margin, j == 2 || j == 4 ? 50.0f : 35.0f) << "UFOs keep the beam further off";
            EXPECT_NEAR(fences[k]->onTime, 0.5 * n, 1e-3);
            EXPECT_NEAR(fences[k]->offTime, 0.5, 1e-3);
            // First on 2 s after the release, each fence half a second after
            // the one before.
            EXPECT_EQ(fences[k]->stateGoto, Fence::STATE_ON);
            EXPECT_NEAR(fences[k]->stateLeft - fences[0]->stateLeft, 0.5 * static_cast<double>(k), 1e-3);
            EXPECT_LE(fences[k]->stateLeft, 2.0 + 0.5 * static_cast<double>(k) + 1e-3);
            EXPECT_GT(fences[k]->stateLeft, 2.0 + 0.5 * static_cast<double>(k) - 0.1);
        }
    }
}

TEST_F(WaveSurroundFencesTest, FourEnemiesWaitFiftyUnitsOutsideTheRightTopLeftAndBottomEdges)
{
    census(47);
    stages = inLayer<EnemyGroupCappedRelease>(server, GameControllerFace::LAYER_PLAY).at(0);
    const auto ring = riders(allStages().at(2));
    ASSERT_EQ(ring.size(), 4u);
    const Vector3 expected[] = {{450, 0, 0}, {0, 290, 0}, {-450, 0, 0}, {0, -290, 0}};
    // Queued, each holds its start point as the point leg its program
    // begins with.
    for (size_t i = 0; i < 4; ++i) {
        const Mover* start = ring[i]->getMoverController()->getHeldMover();
        ASSERT_NE(dynamic_cast<const MoverPoint*>(start), nullptr) << i;
        EXPECT_NEAR(start->position.x, expected[i].x, 0.5f) << i;
        EXPECT_NEAR(start->position.y, expected[i].y, 0.5f) << i;
        EXPECT_NE(dynamic_cast<UfoGunner*>(ring[i]), nullptr);
    }
}

TEST_F(WaveSurroundFencesTest, PlayedWholeEachStageDiesWithItsEnemiesAndTheNextComes)
{
    runCampaign(47, GameController::STATE_WAVE_RUNNING, 10.0);
    ASSERT_EQ(stateOf(server), GameController::STATE_WAVE_RUNNING);
    holdAllFire();
    stages = inLayer<EnemyGroupCappedRelease>(server, GameControllerFace::LAYER_PLAY).at(0);
    std::vector<int> stageIds;
    for (EnemyGroup* g : allStages())
        stageIds.push_back(g->objectUID);
    ASSERT_EQ(stageIds.size(), 5u);
    std::map<NetRole*, int> endedAt;
    std::vector<int> fencesSeen;
    int killed = 0, pilots = 0, lastStage = -1, releasedAt = 0;
    const int stagesId = stages->objectUID; // the releaser dies with its last stage
    for (int guard = 0; guard < 60 * 60 && !endedAt.count(&server) && !HasFailure(); ++guard) {
        const auto inPlay = childrenOf<EnemyGroup>(server.lookupObject(stagesId));
        // The UFOs' pilots bail out into the play layer: shot too.
        if (guard % 6 == 0)
            for (Enemy* e : inLayer<Enemy>(server, GameControllerFace::LAYER_PLAY))
                if (!dynamic_cast<EnemyGroup*>(e) && e->health > 0) {
                    killOnServer(e);
                    ++pilots;
                    break;
                }
        if (!inPlay.empty()) {
            EnemyGroup* stage = inPlay.front();
            if (stage->objectUID != lastStage) {
                lastStage = stage->objectUID;
                releasedAt = guard;
                fencesSeen.push_back(static_cast<int>(childrenOf<Fence>(stage).size()));
            }
            // One enemy every 6 frames once the stage has glided in: the
            // stage is gone before its fences first switch on, 2 s after its
            // release.
            if (guard - releasedAt >= 75 && (guard - releasedAt) % 6 == 0)
                for (Enemy* e : riders(stage))
                    if (e->health > 0) {
                        killOnServer(e);
                        ++killed;
                        break;
                    }
        }
        frame();
        for (NetRole* role : roles)
            if (!endedAt.count(role) && stateOf(*role) == GameController::STATE_WAVE_OVER)
                endedAt[role] = frameNumber;
    }
    ASSERT_TRUE(endedAt.count(&server)) << "the wave did not end; killed " << killed << ", stages seen "
                                        << fencesSeen.size();
    EXPECT_EQ(killed, 20);
    EXPECT_GT(pilots, 0);
    EXPECT_EQ(fencesSeen, (std::vector<int>{1, 3, 4, 5, 6}));
    for (int id : stageIds)
        EXPECT_EQ(server.lookupObject(id), nullptr) << "stage " << id << " died";
    for (NetRole* role : roles)
        EXPECT_EQ(endedAt[role], endedAt[&server]) << "the wave ends in the same frame everywhere";
}
