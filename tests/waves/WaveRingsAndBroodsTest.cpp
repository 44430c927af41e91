// Waves 1, 5, 7, 105 and 113 on a server and two clients: each played
// whole in the campaign while the server kills what is out, every frame
// compared; then what each wave promises on the fake clock (the trains'
// queue, the broods' refills, the rings' shape and the bubbles that wait
// unseen with their chickens).
#include "waves/CensusObjects.h"
#include "waves/WaveWorld.h"

#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/net/NetRandom.h"
#include "game/enemies/bubbles/Bubble.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/enemies/ufos/UfoGunner.h"
#include "game/flow/GameHud.h"
#include "game/flow/Wave.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/EnemyGroupCappedRelease.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/Mover.h"
#include "game/objects/MoverController.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/PathObject.h"
#include "game/objects/QueuedEnemyGroup.h"
#include "game/objects/movers/MoverOnPath.h"
#include "game/objects/movers/MoverRandomBezier.h"
#include "game/objects/movers/MoverRemove.h"
#include "game/waves/loops/WaveChickenRings.h"
#include "lang/Language.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Every enemy under `node` (groups, their members in play and those still
// waiting in their queues).
void forEachEnemy(OvxBase* node, const std::function<void(Enemy&, bool bWaiting)>& f, bool bWaiting = false)
{
    // A null node visits nothing, so callers can pass a layer or a queue pointer without checking
    // it first.
    if (!node)
        return;
    // Only direct children that are enemies are visited; any other child is skipped along with
    // everything under it. A group is handed to `f` itself before its members, so callers filter
    // by type (as `isBird` does).
    for (BasicLink* c = node->firstChild; c; c = c->next) {
        auto* e = dynamic_cast<Enemy*>(static_cast<OvxBase*>(c));
        if (!e)
            continue;
        f(*e, bWaiting);
        // A group's own children keep the caller's flag, while a queued group's queue is walked
        // with the flag set. The flag is passed down unchanged, so anything nested under a queue
        // counts as waiting however deep it sits.
        if (dynamic_cast<EnemyGroup*>(e))
            forEachEnemy(e, f, bWaiting);
        if (auto* q = dynamic_cast<QueuedEnemyGroup*>(e))
            forEachEnemy(q->getQueue(), f, true);
    }
}

// Chicks, chickens and UFO gunners count as birds; groups, anchors and bubbles do not, so they are
// never killed by the whole-wave loop.
bool isBird(const Enemy& e)
{
    return dynamic_cast<const Chick*>(&e) || dynamic_cast<const Chicken*>(&e) || dynamic_cast<const UfoGunner*>(&e);
}

struct RingsAndBroodsTest : WaveWorld {
    OvxBase* play(NetRole& role) { return controllerOf(role).getLayer(GameControllerFace::LAYER_PLAY); }
    // Birds out (in play, alive) on the server.
    std::vector<Enemy*> birdsOut()
    {
        // Built from the server's play layer in walk order, so `front()` is the first live bird
        // met in layer order, and the kills below take birds in that order.
        std::vector<Enemy*> out;
        forEachEnemy(play(server), [&](Enemy& e, bool bWaiting) {
            if (!bWaiting && isBird(e) && !e.bDead && e.health > 0)
                out.push_back(&e);
        });
        return out;
    }
    // No enemy of the formation fires, the waiting ones included: a ship's
    // death lands a frame later on the clients in this harness.
    void holdAllFire()
    {
        // Run on every role so the clients' copies hold fire exactly as the server's do. Enemies
        // made after this call keep their own intervals, which is why the long loops call it again
        // every so often.
        everywhere([](GameController& gc) {
            forEachEnemy(gc.getLayer(GameControllerFace::LAYER_PLAY), [](Enemy& e, bool) {
                e.attackIntervalMin = e.attackIntervalMax = 0.0;
            });
        });
    }
    int stateOf(NetRole& role) { return controllerOf(role).OvxBase::state; }
    // The campaign to the wave's running state, the formation made.
    void toRunning(int wave)
    {
        // An ASSERT inside this helper returns only from the helper: on failure `holdAllFire` is
        // skipped and the test body goes on, so the callers' loops check `HasFailure()`.
        runCampaign(wave, GameController::STATE_WAVE_RUNNING, 10.0);
        ASSERT_EQ(stateOf(server), GameController::STATE_WAVE_RUNNING);
        holdAllFire();
    }
    // A group's members, those in play first, then those still waiting.
    template <class T>
    static std::vector<T*> membersOf(QueuedEnemyGroup& g)
    {
        // Only direct children of type T are gathered: released ones from the group, then queued
        // ones. A null queue adds nothing.
        std::vector<T*> out;
        for (OvxBase* list : {static_cast<OvxBase*>(&g), g.getQueue()})
            for (BasicLink* c = list ? list->firstChild : nullptr; c; c = c->next)
                if (auto* t = dynamic_cast<T*>(static_cast<OvxBase*>(c)))
                    out.push_back(t);
        return out;
    }
};

// --- Every wave whole, every frame compared ---

struct WholeWave {
    int wave;
    // E.g. 4 means a kill on frames 0, 4, 8, …, 15 kills a second at 60 frames a second.
    int killEvery;  // frames between the server's kills
    double limit;   // seconds
    // For wave 1 this is 2 × 20: the cap group lets two trains out at once, and a train holds at
    // most 20 birds (both checked in the circus census test).
    size_t maxOut;  // birds out at once, at most
    bool bUfos;     // its gunners' pilots bail out when shot down
};

struct WholeWaveTest : RingsAndBroodsTest, ::testing::WithParamInterface<WholeWave> {};

const WholeWave WHOLE[] = {
    {1, 4, 120.0, 2 * 20, false},
    {5, 6, 120.0, 15, false},
    {7, 3, 60.0, 42, false},
    {105, 2, 150.0, 32 + 3 * 10 + 3, true},
    {113, 3, 60.0, 57, false},
};

} // namespace

TEST_P(WholeWaveTest, PlaysToItsEndWhileTheServerKillsAndEndsInOneFrameEverywhere)
{
    const WholeWave& c = GetParam();
    toRunning(c.wave);
    int guard = 0;
    size_t most = 0;
    int kills = 0;
    std::vector<int> endedAt(3, -1);
    // The loop ends at the time limit or once `endedAt[0]`, the slot of `roles[0]`, is set.
    // `guard` counts frames for the kill and hold schedule.
    for (double t = 0.0; t < c.limit && endedAt[0] < 0; t += testFrameStep, ++guard) {
        // Counted before this frame's kill, so `most` includes a bird that is about to die.
        const std::vector<Enemy*> out = birdsOut();
        most = std::max(most, out.size());
        if (guard % c.killEvery == 0 && !out.empty()) {
            killOnServer(out.front());
            ++kills;
        }
        if (guard % 60 == 0)
            holdAllFire(); // the ones just released too (a frame of its own)
        frame();
        for (int r = 0; r < 3; ++r)
            if (endedAt[static_cast<size_t>(r)] < 0 && stateOf(*roles[r]) != GameController::STATE_WAVE_RUNNING)
                endedAt[static_cast<size_t>(r)] = frameNumber;
        // Stops at the first failure, so one desync does not flood the log with a failure for
        // every later frame.
        if (HasFailure())
            return;
    }
    ASSERT_GE(endedAt[0], 0) << "wave " << c.wave << " did not end";
    EXPECT_EQ(endedAt[1], endedAt[0]);
    EXPECT_EQ(endedAt[2], endedAt[0]);
    EXPECT_LE(most, c.maxOut);
    const WaveStatistics& stats = controllerOf(server).waveStats;
    // Equality means each server kill was counted exactly once and nothing else was counted as
    // killed during the wave.
    EXPECT_EQ(stats.enemiesKilled, kills);
    if (!c.bUfos) {
        EXPECT_EQ(stats.enemiesKilled, stats.enemiesSpawned) << "every bird was killed: a clean sweep";
    }
    for (NetRole* role : roles) {
        // Checked on every role: the layers must empty on the clients too, not only on the server.
        EXPECT_EQ(play(*role)->firstChild, nullptr) << "the anchors go with the layer";
        EXPECT_EQ(controllerOf(*role).getLayer(GameControllerFace::LAYER_WAVE)->firstChild, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Waves, WholeWaveTest, ::testing::ValuesIn(WHOLE),
                         [](const ::testing::TestParamInfo<WholeWave>& p) {
                             return "Wave" + std::to_string(p.param.wave);
                         });

// --- Wave 1: the circus ---

TEST_F(RingsAndBroodsTest, CircusTrainsAreDrawnLeaderFirstAndEachBirdFliesThreeLoopsOutAndAway)
{
    const WaveCensus census = this->census(1);
    // Six trains of 8 to 20 birds give the bounds 48 and 120 below.
    const int birds = census.count(Chicken::classRecord) + census.count(Chick::classRecord);
    EXPECT_GE(birds, 6 * 8);
    EXPECT_LE(birds, 6 * 20);
    // Three path movers a bird, one for each loop.
    EXPECT_EQ(census.count(MoverOnPath::classRecord), 3 * birds);
    EXPECT_EQ(census.count(MoverRemove::classRecord), birds);
    EXPECT_EQ(census.count(MoverPoint::classRecord), 6 + 2 * birds) << "the pivots' and each bird's place and exit";
    // Every train on the server: a chicken, then its chicks.
    const auto caps = inLayer<EnemyGroupCappedRelease>(server, GameControllerFace::LAYER_PLAY);
    ASSERT_EQ(caps.size(), 1u);
    EXPECT_EQ(caps[0]->maxActive, 2);
    int trains = 0;
    // Each train's length is one word (8 + u mod 13); its leader draws two.
    NetRandom replay = census.randomBefore;
    // Trains already released come first, then the queued ones, which is the order the cap group
    // holds them.
    for (EnemyGroupTimedRelease* train : membersOf<EnemyGroupTimedRelease>(*caps[0])) {
        const std::vector<Enemy*> birdsOfTrain = membersOf<Enemy>(*train);
        EXPECT_EQ(birdsOfTrain.size(), 8u + replay.next() % 13u) << "train " << trains;
        replay.next();
        replay.next();
        for (size_t k = 0; k < birdsOfTrain.size(); ++k) {
            if (k == 0) {
                auto* leader = dynamic_cast<Chicken*>(birdsOfTrain[k]);
                ASSERT_NE(leader, nullptr) << "train " << trains;
                EXPECT_EQ(leader->skinFrame, 0);
                EXPECT_EQ(leader->lookMode, 2);
            } else {
                EXPECT_NE(dynamic_cast<Chick*>(birdsOfTrain[k]), nullptr) << "train " << trains << " bird " << k;
            }
        }
        EXPECT_GE(birdsOfTrain.size(), 8u);
        EXPECT_LE(birdsOfTrain.size(), 20u);
        ++trains;
    }
    EXPECT_EQ(trains, 6);
}

TEST_F(RingsAndBroodsTest, CircusKillingTheSideOneTrainFirstBringsTheNextTrainInQueueOrder)
{
    toRunning(1);
    const auto caps = inLayer<EnemyGroupCappedRelease>(server, GameControllerFace::LAYER_PLAY);
    ASSERT_EQ(caps.size(), 1u);
    EnemyGroupCappedRelease* cap = caps[0];
    // Two frames let the cap group fill its two places. The head of its queue, saved next, is the
    // third train.
    frames(2);
    std::vector<EnemyGroupTimedRelease*> out;
    for (BasicLink* t = cap->firstChild; t; t = t->next)
        out.push_back(static_cast<EnemyGroupTimedRelease*>(static_cast<OvxBase*>(t)));
    ASSERT_EQ(out.size(), 2u) << "the first two trains at once";
    const int next = static_cast<OvxBase*>(cap->getQueue()->firstChild)->objectUID;
    // Side 1's train, once all its birds are out.
    frames(60 * 6);
    EnemyGroupTimedRelease* side1 = out[1];
    ASSERT_EQ(side1->getQueue()->firstChild, nullptr);
    std::vector<Enemy*> birds;
    for (BasicLink* b = side1->firstChild; b; b = b->next)
        birds.push_back(static_cast<Enemy*>(static_cast<OvxBase*>(b)));
    for (Enemy* b : birds)
        killOnServer(b);
    // Six frames give the cap group time to drop the empty train and release the queue head.
    frames(6);
    std::vector<int> nowOut;
    for (BasicLink* t = cap->firstChild; t; t = t->next)
        nowOut.push_back(static_cast<OvxBase*>(t)->objectUID);
    ASSERT_EQ(nowOut.size(), 2u);
    // The surviving train keeps first place and the replacement is appended behind it, so releases
    // follow queue order.
    EXPECT_EQ(nowOut[0], out[0]->objectUID);
    EXPECT_EQ(nowOut[1], next) << "pair 1, side 0";
}

TEST_F(RingsAndBroodsTest, CircusBirdsLeftAloneAreRemovedAfterSixteenSecondsAndCostTheCleanSweep)
{
    toRunning(1);
    std::vector<Enemy*> out = birdsOut();
    ASSERT_FALSE(out.empty());
    const int leader = out.front()->objectUID;
    EXPECT_NE(dynamic_cast<Chicken*>(out.front()), nullptr);
    double t = 0.0, goneAt = -1.0;
    while (t < 150.0 && stateOf(server) == GameController::STATE_WAVE_RUNNING && !HasFailure()) {
        // Truncating `t * 60` makes this fire about once a second, re-arming the hold on birds
        // released since the last call.
        if (static_cast<int>(t * 60.0) % 60 == 0)
            holdAllFire();
        frame();
        t += testFrameStep;
        // `goneAt` is measured from the running state. A bird removed at the end of its run is no
        // longer found by its id.
        if (goneAt < 0.0 && !server.lookupObject(leader))
            goneAt = t;
    }
    EXPECT_NEAR(goneAt, 16.0, 0.5) << "three loops and the exit, 4 s each";
    EXPECT_NE(stateOf(server), GameController::STATE_WAVE_RUNNING) << "the wave ends when the last bird is gone";
    const WaveStatistics& stats = controllerOf(server).waveStats;
    // This test never kills, so every bird must have been removed, not killed.
    EXPECT_EQ(stats.enemiesKilled, 0);
    EXPECT_GE(stats.enemiesSpawned, 48) << "no clean sweep: the condition fails";
}

// --- Wave 5: broods ---

TEST_F(RingsAndBroodsTest, ABroodsNextFlockComesOneSecondAfterItsFourthChickDiesItsChickenUntouched)
{
    toRunning(5);
    const auto caps = inLayer<EnemyGroupCappedRelease>(server, GameControllerFace::LAYER_PLAY);
    ASSERT_EQ(caps.size(), 6u) << "a chick queue and a chicken queue a brood";
    EnemyGroupCappedRelease* chicks = caps[0];
    // Layer order puts a brood's chick queue before its chicken queue. Only the first brood is
    // used.
    EnemyGroupCappedRelease* chickens = caps[1];
    // 150 frames is 2.5 s, past 1.0 + 3 × 0.25 = 1.75 s, when the fourth chick of the first flock
    // is out.
    frames(150); // the first flock is out: 1.0 s, then 0.25 s apart
    auto* flock = dynamic_cast<EnemyGroupTimedRelease*>(static_cast<OvxBase*>(chicks->firstChild));
    ASSERT_NE(flock, nullptr);
    std::vector<Enemy*> four;
    for (BasicLink* b = flock->firstChild; b; b = b->next)
        four.push_back(static_cast<Enemy*>(static_cast<OvxBase*>(b)));
    ASSERT_EQ(four.size(), 4u);
    const int chicken = static_cast<OvxBase*>(chickens->firstChild)->objectUID;
    for (int i = 0; i < 3; ++i)
        killOnServer(four[static_cast<size_t>(i)]);
    // Two seconds is twice the refill delay, so if three deaths started a refill it would already
    // be visible.
    frames(120);
    EXPECT_EQ(chicks->firstChild, flock) << "three dead chicks bring nothing";
    EXPECT_EQ(chicks->firstChild->next, nullptr);
    killOnServer(four[3]);
    int framesToChick = 0;
    // Counts frames until a different flock heads the chick queue with at least one member in
    // play. The bound of 200 frames keeps a refill that never comes from hanging the test.
    for (; framesToChick < 200; ++framesToChick) {
        frame();
        auto* f = dynamic_cast<EnemyGroupTimedRelease*>(static_cast<OvxBase*>(chicks->firstChild));
        if (f && f != flock && f->firstChild)
            break;
    }
    // At 60 frames a second the window is about 58 to 66 frames.
    EXPECT_GE(framesToChick * testFrameStep, 1.0 - 2 * testFrameStep) << "the next flock's first delay";
    EXPECT_LE(framesToChick * testFrameStep, 1.0 + 6 * testFrameStep);
    ASSERT_NE(chickens->firstChild, nullptr);
    EXPECT_EQ(static_cast<OvxBase*>(chickens->firstChild)->objectUID, chicken) << "the chicken is independent";
}

TEST_F(RingsAndBroodsTest, ThePivotsHopInsideTheirBoxesAndTheChicksRingKeepsItsOrientation)
{
    toRunning(5);
    const auto anchors = inLayer<AnchorEnemy>(server, GameControllerFace::LAYER_PLAY);
    ASSERT_EQ(anchors.size(), 6u);
    // Where each hop ends: the pivot's position just before its leg starts
    // again (the loop puts the same leg back).
    std::vector<double> elapsed(3, 0.0); // the hop's progress
    std::vector<Vector3> last(3);
    int hops = 0;
    for (int i = 0; i < 60 * 30 && !HasFailure(); ++i) {
        if (i % 120 == 0)
            holdAllFire();
        frame();
        for (int j = 0; j < 3; ++j) {
            // Layer order pairs the anchors: `2j` is the hopping pivot and `2j + 1` is its level
            // partner.
            const AnchorEnemy* a = anchors[static_cast<size_t>(2 * j)];
            const AnchorEnemy* b = anchors[static_cast<size_t>(2 * j + 1)];
            // Pivot boxes are centred at x = -200, 0 and 200, each 100 units to either side, with
            // y running from 0 to 192 and 2 units of slack.
            const float centre = -200.0f + 200.0f * static_cast<float>(j);
            const auto* leg = dynamic_cast<const MoverRandomBezier*>(a->getMoverController()->getActiveMover());
            const size_t jj = static_cast<size_t>(j);
            // Progress falling below last frame's value means the leg restarted, so `last` holds
            // where the previous hop ended. `elapsed` starts at 0, so the first frame is never
            // counted.
            if (leg && leg->progress < elapsed[jj]) {
                ++hops;
                EXPECT_GT(last[jj].x, centre - 100.0f - 2.0f) << "pivot " << j;
                EXPECT_LT(last[jj].x, centre + 100.0f + 2.0f) << "pivot " << j;
                EXPECT_GT(last[jj].y, -2.0f);
                EXPECT_LT(last[jj].y, 192.0f + 2.0f);
            }
            // A frame without a bezier leg resets the progress to 0, so the next leg's start is
            // not taken for a restart.
            elapsed[jj] = leg ? leg->progress : 0.0;
            last[jj] = a->position;
            // The level pivot shares the hopping pivot's place every frame, not just at the end of
            // a hop.
            EXPECT_NEAR(b->position.x, a->position.x, 0.01f);
            EXPECT_NEAR(b->position.y, a->position.y, 0.01f);
            EXPECT_NEAR(b->rotation.z, 0.0f, 1e-4f) << "the level pivot never turns";
        }
    }
    // Thirty seconds over three pivots must give at least six completed hops.
    EXPECT_GE(hops, 6);
}

// --- Waves 7 and 113: the rings ---

TEST_F(RingsAndBroodsTest, TheRingsBottomOutAtTheirDepthsAndCarryFramesZeroToThirtyTwo)
{
    const WaveCensus made = census(7);
    const auto paths = inLayer<PathObject>(server, GameControllerFace::LAYER_WAVE);
    ASSERT_EQ(paths.size(), 5u);
    // Each chicken settles onto its ring a quarter of the way a second.
    const auto rides = censusObjectsOfExactly<MoverOnPath>(*this, made);
    // One ride for each chicken: the 42 checked at the end of this test.
    ASSERT_EQ(rides.size(), 42u);
    for (const MoverOnPath* ride : rides)
        EXPECT_EQ(ride->blendRate, 0.25f);
    const float bottoms[] = {180.0f, 110.0f, 40.0f, -30.0f, -100.0f};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Speed is compared to its quantized value, the form in which it is stored.
        EXPECT_FLOAT_EQ(paths[i]->speed, Packet::quantizeFloat(0.1f)) << "a pass in 10 s";
        EXPECT_TRUE(paths[i]->bLoop);
        float lowest = 1e9f, first = 0.0f, last = 0.0f;
        for (int k = 0; k <= 400; ++k) {
            Vector3 p;
            // Subtracting the path's progress places each sample at the same point of the pass
            // however far the path has already moved. The 0.9999 factor keeps the last sample just
            // short of a full pass, so first and last x can differ.
            ASSERT_TRUE(paths[i]->evaluateAt(p, 0.9999f * static_cast<float>(k) / 400.0f - paths[i]->progress, nullptr));
            lowest = std::min(lowest, p.y);
            (k == 0 ? first : last) = p.x;
        }
        // Its cubic pieces sag a few units below the circle between knots.
        EXPECT_LE(lowest, bottoms[i] + 0.5f);
        EXPECT_GT(lowest, bottoms[i] - 7.0f);
        // A ring's direction shows in whether its pass ends to the right of where it began.
        EXPECT_EQ(first < last, i % 2 == 0) << "even rings run left to right";
    }
    // The release group's queue: ring 0's five first, then ring 1's seven...
    const auto groups = inLayer<EnemyGroupTimedRelease>(server, GameControllerFace::LAYER_PLAY);
    ASSERT_EQ(groups.size(), 1u);
    std::vector<int> frames;
    for (Chicken* c : membersOf<Chicken>(*groups[0]))
        frames.push_back(c->skinFrame);
    std::vector<int> want;
    // Ring i contributes `ringChickens(i, 480)` chickens wearing frame 8 × i, so ring 0 wears
    // frame 0 and ring 4 wears frame 32. The expected list is in queue order.
    for (int i = 0; i < 5; ++i)
        want.insert(want.end(), static_cast<size_t>(WaveChickenRings::ringChickens(i, 480.0f)), 8 * i);
    EXPECT_EQ(frames, want);
    EXPECT_EQ(want.size(), 42u);
}

TEST_F(RingsAndBroodsTest, WaveOneHundredThirteensBubblesAreNotDrawnUntilTheirChickensAreOut)
{
    const WaveCensus census = this->census(113);
    ASSERT_EQ(census.count(Bubble::classRecord), 57);
    for (NetRole* role : roles) {
        // The playfield top is 360 on every role.
        EXPECT_FLOAT_EQ(controllerOf(*role).getPlayfieldBounds().top, 360.0f);
        const auto bubbles = inLayer<Bubble>(*role, GameControllerFace::LAYER_PLAY);
        ASSERT_EQ(bubbles.size(), 57u);
        // The scope makes the checks and the `render` calls below act as this role's machine.
        NetRole::Scope scope(role);
        int waiting = 0;
        for (Bubble* b : bubbles) {
            // The census's frame let the first chicken out.
            const bool bWaiting = b->isAnchorWaiting();
            auto* chicken = dynamic_cast<Chicken*>(b->anchor.target);
            ASSERT_NE(chicken, nullptr);
            // A chicken counts as waiting while its parent is not its group, that is, while it
            // still sits in the queue.
            EXPECT_EQ(bWaiting, chicken->parent != chicken->group.target);
            waiting += bWaiting ? 1 : 0;
            // An unchanged renderable count after `render()` means the bubble drew nothing.
            const int before = engine.numRenderables;
            b->render();
            if (bWaiting) {
                EXPECT_EQ(engine.numRenderables, before) << "a waiting chicken's bubble is not drawn";
            }
            if (role == &server) {
                // Timers are checked only on the server.
                EXPECT_GE(b->stateLeft, 0.0);
                EXPECT_LE(b->stateLeft, 4.0) << "the first pop within 4 s";
            }
        }
        // 57 bubbles with one chicken already out leave 56 waiting, so 55 allows one more release.
        EXPECT_GE(waiting, 55);
    }
    holdAllFire();
    // All 57 are out within 2.8 s (4 frames each at 60 a second).
    frames(57 * 4 + 10);
    for (NetRole* role : roles) {
        NetRole::Scope scope(role);
        int drawn = 0;
        for (Bubble* b : inLayer<Bubble>(*role, GameControllerFace::LAYER_PLAY)) {
            EXPECT_FALSE(b->isAnchorWaiting());
            const int before = engine.numRenderables;
            b->render();
            drawn += engine.numRenderables > before ? 1 : 0;
        }
        EXPECT_GT(drawn, 0) << "whole ones are drawn once their chickens are out";
    }
}

namespace {

struct OnePlayerBroodsTest : RingsAndBroodsTest {
    // gtest constructs the fixture before calling its `SetUp`, so the single-player count is in
    // place before set-up runs.
    OnePlayerBroodsTest() { players = 1; }
};

} // namespace

TEST_F(OnePlayerBroodsTest, AClientJoiningWaveFiveMidWaveFliesOnWithTheServer)
{
    toRunning(5);
    frames(60 * 5);
    // The second machine joins five seconds into the running wave.
    join(second, 0x102, L"Bob");
    frames(60 * 4); // the pivots hop on: every machine draws the same words
    ASSERT_NE(waveOf(second), nullptr);
    EXPECT_EQ(inLayer<AnchorEnemy>(second, GameControllerFace::LAYER_PLAY).size(), 6u);
    for (AnchorEnemy* a : inLayer<AnchorEnemy>(server, GameControllerFace::LAYER_PLAY)) {
        auto* copy = on<AnchorEnemy>(second, a);
        ASSERT_NE(copy, nullptr);
        // Exact equality, not nearness: the joined copy must match the server bit for bit.
        EXPECT_EQ(copy->position.x, a->position.x);
        EXPECT_EQ(copy->position.y, a->position.y);
    }
    // Equal random state bytes mean both machines have made the same draws since the join.
    EXPECT_EQ(std::memcmp(&second.netRandom, &server.netRandom, sizeof(NetRandom)), 0);
}
