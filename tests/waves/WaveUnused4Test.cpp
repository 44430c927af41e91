// The fence-pairs wave that no wave number makes, built by its class record
// in a game of a server and two clients: its census and drawn depths, the
// pairs drifting on the middle line with the gunner above and the barrier
// below, the fences' ripple, and the two stages played to the end by
// scripted kills while every frame is compared - stage B waits until stage
// A's barriers are gone too, because the waiting stage holds the wave open.
#include "waves/WaveTargets.h"
#include "waves/WaveWorld.h"

#include "engine/core/RuntimeClass.h"
#include "game/enemies/barriers/Barrier6.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/fences/Fence.h"
#include "game/enemies/ufos/UfoGunner.h"
#include "game/flow/Wave.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/EnemyGroupCappedRelease.h"
#include "game/objects/MoverController.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/movers/MoverRandomBezier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr uint32_t CLASS_ID = 0x885b313bu;

struct Pair {
    EnemyGroup* group = nullptr;
    UfoGunner* gunner = nullptr;
    Barrier6* barrier = nullptr;
    Fence* fence = nullptr;
    int gunnerId = 0, barrierId = 0, fenceId = 0, groupId = 0;
};

struct WaveUnused4Test : WaveWorld {
    Wave* wave = nullptr; // the server's
    EnemyGroupCappedRelease* stages = nullptr;
    EnemyGroup* stage[2] = {};
    int stageId[2] = {};
    std::vector<Pair> pairs[2];
    WaveCensus made;
    double sinceScript = 0.0;

    void makeWave()
    {
        wave = makeWaveOfClass(CLASS_ID);
    }
    void build()
    {
        parkShips(0.0f, -225.0f);
        makeWave();
        ASSERT_NE(wave, nullptr);
        made = censusOf(wave);
        sinceScript = testFrameStep;
        const auto capped = inLayer<EnemyGroupCappedRelease>(server, GameControllerFace::LAYER_PLAY);
        ASSERT_EQ(capped.size(), 1u);
        stages = capped[0];
        // Creation order: stage A, its four pairs (group, gunner, barrier,
        // fence each), stage B, its five.
        int groups = 0, s = 0;
        for (int id = stages->objectUID + 1; id < server.nextObjectUID; ++id) {
            OvxBase* o = server.lookupObject(id);
            if (auto* g = dynamic_cast<EnemyGroup*>(o)) {
                if (groups == 0 || groups == 5) {
                    s = groups == 0 ? 0 : 1;
                    stage[s] = g;
                    stageId[s] = id;
                } else {
                    pairs[s].push_back({});
                    pairs[s].back().group = g;
                    pairs[s].back().groupId = id;
                }
                ++groups;
            } else if (pairs[s].empty()) {
                continue;
            } else if (auto* u = dynamic_cast<UfoGunner*>(o)) {
                pairs[s].back().gunner = u;
                pairs[s].back().gunnerId = id;
            } else if (auto* b = dynamic_cast<Barrier6*>(o)) {
                pairs[s].back().barrier = b;
                pairs[s].back().barrierId = id;
            } else if (auto* f = dynamic_cast<Fence*>(o)) {
                pairs[s].back().fence = f;
                pairs[s].back().fenceId = id;
            }
        }
        ASSERT_EQ(pairs[0].size(), 4u);
        ASSERT_EQ(pairs[1].size(), 5u);
    }
    void step()
    {
        onServer([&] { holdAttacksUnder(controllerOf(server).getLayer(GameControllerFace::LAYER_PLAY)); });
        frame();
        sinceScript += testFrameStep;
    }
    void until(double t)
    {
        while (sinceScript + 1e-9 < t && !HasFailure())
            step();
    }
    // Server code: every pilot that bailed out of a shot gunner dies; how
    // many.
    int shootPilots()
    {
        int n = 0;
        onServer([&] {
            for (Enemy* e : targetsUnder(controllerOf(server).getLayer(GameControllerFace::LAYER_PLAY)))
                if (dynamic_cast<Chick*>(e)) {
                    e->kill(nullptr);
                    ++n;
                }
        });
        return n;
    }
    bool released(int s) const { return stage[s] && stage[s]->parent == stages; }
    bool everywhereGone(int id)
    {
        for (NetRole* role : roles)
            if (role->lookupObject(id))
                return false;
        return true;
    }
};

} // namespace

TEST_F(WaveUnused4Test, ItsClassRecordMakesItWithoutBannerTextsOrCleanSweepOnEveryMachine)
{
    makeWave();
    ASSERT_NE(wave, nullptr);
    expectUnnumberedEverywhere(wave, CLASS_ID);
}

TEST_F(WaveUnused4Test, EveryMachineMakesTheStagesWithoutSpawnsAndDrawsOneDepthAPair)
{
    build();
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(made.count(EnemyGroupCappedRelease::classRecord), 1);
    EXPECT_EQ(made.count(EnemyGroup::classRecord), 2 + 9);
    EXPECT_EQ(made.count(UfoGunner::classRecord), 9);
    EXPECT_EQ(made.count(Barrier6::classRecord), 9);
    EXPECT_EQ(made.count(Fence::classRecord), 9);
    EXPECT_EQ(made.count(MoverRandomBezier::classRecord), 9);
    EXPECT_EQ(made.count(MoverPoint::classRecord), 4 * 9) << "each end's start point and its settling leg";
    EXPECT_EQ(made.draws, 9);
    EXPECT_EQ(made.spawnCommands, 0);
    for (int s = 0; s < 2; ++s)
        for (const Pair& p : pairs[s]) {
            EXPECT_EQ(p.fence->parent, stage[s]) << "the fence is the stage's child, not the pair's";
            EXPECT_TRUE(p.barrier->bNonEssential);
            EXPECT_FALSE(p.gunner->bNonEssential);
        }
    EXPECT_FALSE(released(1)) << "one stage at a time";
}

TEST_F(WaveUnused4Test, PairsDriftOnTheMiddleLineWithTheGunnerAboveAndTheBarrierAtItsDrawnDepth)
{
    build();
    ASSERT_FALSE(HasFailure());
    // The script's words in pair order: the depths below the centre.
    NetRandom replay = made.randomBefore;
    std::vector<float> depth;
    for (int i = 0; i < 9; ++i)
        depth.push_back((NetRandom::scaleDraw(replay.next(), 0.8f) - 0.8f) * 240.0f);
    until(1.5);
    ASSERT_TRUE(released(0));
    EXPECT_FALSE(released(1));
    float lowest = 0.0f, highest = -1000.0f;
    for (double t : {1.5, 3.0, 6.0, 9.0}) {
        until(t);
        for (size_t p = 0; p < pairs[0].size(); ++p) {
            SCOPED_TRACE(testing::Message() << "pair " << p << " at " << t);
            const Pair& pair = pairs[0][p];
            const Vector3 c = pair.group->position;
            // The roam heads for a drawn point of the middle line within
            // 0.8 half widths (its curve may swing a little past it).
            auto* roam = dynamic_cast<MoverRandomBezier*>(pair.group->getMoverController()->getActiveMover());
            ASSERT_NE(roam, nullptr);
            ASSERT_FALSE(roam->path.isEmpty());
            const Vector3 end = roam->path.evaluate(roam->path.length, nullptr, false, false);
            EXPECT_NEAR(end.y, 0.0f, 0.01f);
            EXPECT_LE(std::abs(end.x), 320.0f + 0.01f);
            EXPECT_NEAR(c.y, 0.0f, 0.5f);
            EXPECT_LT(std::abs(c.x), 400.0f);
            EXPECT_NEAR(pair.gunner->position.x, c.x, 0.5f);
            EXPECT_NEAR(pair.gunner->position.y, c.y + 192.0f, 0.5f);
            EXPECT_NEAR(pair.barrier->position.x, c.x, 0.5f);
            EXPECT_NEAR(pair.barrier->position.y, c.y + depth[p], 0.5f);
            lowest = std::min(lowest, depth[p]);
            highest = std::max(highest, depth[p]);
        }
    }
    EXPECT_GE(lowest, -192.0f);
    EXPECT_LT(highest, 0.0f);
    // The pairs roam: none sits where it began.
    for (const Pair& pair : pairs[0])
        EXPECT_GT(std::abs(pair.group->position.x), 0.01f);
}

TEST_F(WaveUnused4Test, FencesFirstSwitchOnHalfASecondApartByPairThenOneSecondOnInFive)
{
    build();
    ASSERT_FALSE(HasFailure());
    std::vector<std::vector<double>> onAt(pairs[0].size());
    std::vector<int> last(pairs[0].size(), Fence::STATE_OFF);
    while (sinceScript < 9.5 && !HasFailure()) {
        step();
        for (size_t p = 0; p < pairs[0].size(); ++p) {
            const int now = pairs[0][p].fence->state;
            if (now == Fence::STATE_ON && last[p] != Fence::STATE_ON)
                onAt[p].push_back(sinceScript);
            if (last[p] == Fence::STATE_ON && now == Fence::STATE_OFF) {
                EXPECT_NEAR(sinceScript - onAt[p].back(), 1.0, 2.5 * testFrameStep) << "pair " << p;
            }
            last[p] = now;
        }
    }
    for (size_t p = 0; p < pairs[0].size(); ++p) {
        SCOPED_TRACE(p);
        ASSERT_EQ(onAt[p].size(), 2u);
        // The fence counts from its creation, in the script's frame.
        EXPECT_GE(onAt[p][0], 2.0 + 0.5 * static_cast<double>(p) - 1e-9);
        EXPECT_LE(onAt[p][0], 2.0 + 0.5 * static_cast<double>(p) + 2.5 * testFrameStep);
        EXPECT_NEAR(onAt[p][1] - onAt[p][0], 5.0, 2.5 * testFrameStep);
    }
}

TEST_F(WaveUnused4Test, StageBWaitsForStageAsBarriersTooAndItsOwnBarriersVanishWhenItsGunnersDie)
{
    build();
    ASSERT_FALSE(HasFailure());
    until(1.0);
    // Stage A's gunners die, and the pilots that bail out of them: the
    // barriers stay, and so does stage B's wait, for the queued stage
    // counts as an essential enemy.
    for (const Pair& p : pairs[0])
        killOnServer(p.gunner);
    const double gunnersDead = sinceScript;
    int pilots = 0;
    while (sinceScript < gunnersDead + 5.0 && !HasFailure()) {
        pilots += shootPilots();
        step();
    }
    EXPECT_EQ(pilots, 4);
    for (const Pair& p : pairs[0]) {
        EXPECT_TRUE(everywhereGone(p.gunnerId));
        EXPECT_TRUE(everywhereGone(p.fenceId)) << "a fence dies with its endpoint";
        for (NetRole* role : roles)
            EXPECT_NE(role->lookupObject(p.barrierId), nullptr) << "the barrier is still there";
    }
    EXPECT_FALSE(released(1));
    EXPECT_EQ(controllerOf(server).numEssential, 1) << "the capped group with stage B waiting";
    onServer([&] { EXPECT_FALSE(wave->isFinished()); });

    // The barriers shot too: stage A is gone and stage B comes.
    for (const Pair& p : pairs[0])
        killOnServer(p.barrier);
    step();
    step();
    EXPECT_TRUE(everywhereGone(stageId[0]));
    ASSERT_TRUE(released(1));
    for (NetRole* role : roles)
        EXPECT_EQ(on<EnemyGroup>(*role, stage[1])->parent, on<EnemyGroupCappedRelease>(*role, stages));

    // Stage B: only its gunners (and their pilots) are shot; once the
    // last essential enemy is gone (the saucers fly off a while after their
    // gunners) the barriers vanish 2 s later and the wave is over.
    until(sinceScript + 3.0);
    for (const Pair& p : pairs[1])
        killOnServer(p.gunner);
    const int stagesId = stages->objectUID; // it dies with the wave
    const double lastKill = sinceScript;
    bool bFinished = false;
    double vanishedAt = -1.0, essentialGoneAt = -1.0;
    pilots = 0;
    while (!bFinished && sinceScript < lastKill + 5.0 && !HasFailure()) {
        pilots += shootPilots();
        step();
        bool bAllGone = true;
        for (const Pair& p : pairs[1])
            bAllGone = bAllGone && everywhereGone(p.barrierId);
        if (bAllGone && vanishedAt < 0.0)
            vanishedAt = sinceScript;
        onServer([&] { bFinished = wave->isFinished(); });
        if (essentialGoneAt < 0.0 && controllerOf(server).numEssential == 0)
            essentialGoneAt = sinceScript;
    }
    EXPECT_EQ(pilots, 5);
    ASSERT_TRUE(bFinished) << "the wave did not end";
    ASSERT_GE(vanishedAt, 0.0);
    ASSERT_GE(essentialGoneAt, 0.0);
    EXPECT_GE(vanishedAt - essentialGoneAt, 2.0);
    EXPECT_LE(vanishedAt - essentialGoneAt, 2.0 + 4 * testFrameStep);
    EXPECT_TRUE(everywhereGone(stageId[1]));
    EXPECT_TRUE(everywhereGone(stagesId));
}
