// Waves 2 and 6 on a server and two clients: the sector fan (its mirror
// symmetry, who rides where, the riders' wait and their breathing between
// thirds and sixths of their path, closing up when one dies) and the spiral
// (one runner a quarter second, each gone without a kill at the end of its
// 20 s run), each played whole in the campaign, every frame compared.
#include "waves/WaveTargets.h"
#include "waves/WaveWorld.h"

#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/flow/Wave.h"
#include "game/objects/Enemy.h"
#include "game/objects/EnemyGroupCappedRelease.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/MoverController.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverOnPathIndexed.h"
#include "game/objects/movers/MoverWait.h"
#include "game/waves/paths/WaveSector.h"
#include "game/waves/paths/WaveSpiral.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace {

std::vector<Enemy*> membersInPlay(EnemyGroup* group)
{
    std::vector<Enemy*> out;
    for (BasicLink* c = group->firstChild; c; c = c->next)
        if (auto* e = dynamic_cast<Enemy*>(static_cast<OvxBase*>(c)))
            out.push_back(e);
    return out;
}

struct WavePathsTest : WaveWorld {
    double sinceScript = 0.0;

    void holdAllFire()
    {
        everywhere([](GameController& gc) { holdAttacksUnder(gc.getLayer(GameControllerFace::LAYER_PLAY)); });
    }
    // The spiral's turns sweep down to the bottom edge and up to the top
    // one between x = -0.9 and +0.82 half widths: the ships wait at the
    // side edges, low, where no turn reaches.
    void parkUnderSpiral() { parkShips(390.0f, -225.0f); }
    void build(int wave)
    {
        if (wave == 6)
            parkUnderSpiral();
        else
            parkShips();
        census(wave);
        sinceScript = testFrameStep;
        holdAllFire();
        sinceScript += testFrameStep;
    }
    void step()
    {
        frame();
        sinceScript += testFrameStep;
    }
    void until(double t)
    {
        while (sinceScript + 1e-9 < t && !HasFailure())
            step();
    }
    int stateOf(NetRole& role) { return controllerOf(role).OvxBase::state; }
    const MoverOnPathIndexed* pathLeg(Enemy* e) { return dynamic_cast<MoverOnPathIndexed*>(e->getMoverController()->getActiveMover()); }
};

} // namespace

TEST_F(WavePathsTest, SectorPathsZeroAndSevenMirrorAndTheRidersAlternateKindAndFrame)
{
    build(2);
    const auto paths = inLayer<PathObject>(server, GameControllerFace::LAYER_WAVE);
    ASSERT_EQ(paths.size(), 8u);
    for (float offset : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        Vector3 a, b;
        ASSERT_TRUE(paths[0]->evaluateAt(a, offset, nullptr));
        ASSERT_TRUE(paths[7]->evaluateAt(b, offset, nullptr));
        EXPECT_NEAR(a.x, -b.x, 0.01f) << offset;
        EXPECT_NEAR(a.y, b.y, 0.01f) << offset;
    }
    // Knots travel as 16-bit floats: a quarter unit at these sizes.
    Vector3 low, high;
    paths[0]->evaluateAt(low, 0.0f, nullptr);
    paths[0]->evaluateAt(high, 1.0f, nullptr);
    EXPECT_NEAR(low.x, 450.0f * std::cos(1.25f * 3.14159265f), 0.25f);
    EXPECT_NEAR(low.y, 1.15f * 240.0f + 450.0f * std::sin(1.25f * 3.14159265f), 0.25f);
    EXPECT_NEAR(high.x, -400.0f / 3.0f, 0.25f);
    EXPECT_NEAR(high.y, 0.8f * 240.0f, 0.25f);

    const auto groups = inLayer<EnemyGroupCappedRelease>(server, GameControllerFace::LAYER_PLAY);
    ASSERT_EQ(groups.size(), 8u);
    int chickens = 0, chicks = 0;
    for (int i = 0; i < 8; ++i) {
        const auto riders = membersInPlay(groups[static_cast<size_t>(i)]);
        ASSERT_EQ(riders.size(), 4u) << "all four let in at once";
        for (int j = 0; j < 4; ++j) {
            SCOPED_TRACE(testing::Message() << "path " << i << " rider " << j);
            auto* chicken = dynamic_cast<Chicken*>(riders[static_cast<size_t>(j)]);
            if ((i + j) % 2 == 0) {
                ASSERT_NE(chicken, nullptr);
                EXPECT_EQ(chicken->skinFrame, 14 - j);
                EXPECT_EQ(chicken->lookMode, Chicken::LOOK_AT_PLAYER);
                ++chickens;
            } else {
                EXPECT_NE(dynamic_cast<Chick*>(riders[static_cast<size_t>(j)]), nullptr);
                ++chicks;
            }
        }
    }
    EXPECT_EQ(chickens, 16);
    EXPECT_EQ(chicks, 16);
}

TEST_F(WavePathsTest, SectorRidersWaitASecondAboveTheTopThenBreatheBetweenThirdsAndSixths)
{
    build(2);
    const auto groups = inLayer<EnemyGroupCappedRelease>(server, GameControllerFace::LAYER_PLAY);
    ASSERT_EQ(groups.size(), 8u);
    until(0.5);
    for (int i = 0; i < 8; ++i) {
        const float f = static_cast<float>(i) / 7.0f;
        for (Enemy* rider : membersInPlay(groups[static_cast<size_t>(i)])) {
            EXPECT_NEAR(rider->position.x, -100.0f + f * 200.0f, 0.1f) << "path " << i;
            EXPECT_NEAR(rider->position.y, 1.15f * 240.0f, 5.0f) << "path " << i << ": it bobs a few units";
        }
    }
    // Each leg takes its place among the group's live members when it
    // starts: thirds, then sixths, then thirds again.
    struct Phase {
        double at;
        float spacing;
    };
    for (const Phase& p : {Phase{2.0, 1.0f / 3.0f}, Phase{4.0, 1.0f / 6.0f}, Phase{6.0, 1.0f / 3.0f}, Phase{8.0, 1.0f / 6.0f}}) {
        until(p.at);
        for (int i = 0; i < 8; ++i) {
            const auto riders = membersInPlay(groups[static_cast<size_t>(i)]);
            for (size_t j = 0; j < riders.size(); ++j) {
                const MoverOnPathIndexed* leg = pathLeg(riders[j]);
                ASSERT_NE(leg, nullptr) << "at " << p.at;
                EXPECT_NEAR(leg->offset, static_cast<float>(j) * p.spacing, 1e-3f) << "at " << p.at << " path " << i;
            }
        }
    }
}

TEST_F(WavePathsTest, SectorRidersBehindADeadSecondRiderCloseUpAtTheirNextLeg)
{
    build(2);
    const auto groups = inLayer<EnemyGroupCappedRelease>(server, GameControllerFace::LAYER_PLAY);
    ASSERT_EQ(groups.size(), 8u);
    const auto riders = membersInPlay(groups[0]);
    ASSERT_EQ(riders.size(), 4u);
    until(2.0);
    killOnServer(riders[1]);
    step();
    EXPECT_NEAR(pathLeg(riders[3])->offset, 1.0f, 1e-3f) << "the running leg keeps its place";
    until(4.0);
    EXPECT_NEAR(pathLeg(riders[0])->offset, 0.0f, 1e-3f);
    EXPECT_NEAR(pathLeg(riders[2])->offset, 1.0f / 6.0f, 1e-3f);
    EXPECT_NEAR(pathLeg(riders[3])->offset, 2.0f / 6.0f, 1e-3f);
    until(6.0);
    EXPECT_NEAR(pathLeg(riders[2])->offset, 1.0f / 3.0f, 1e-3f);
    EXPECT_NEAR(pathLeg(riders[3])->offset, 2.0f / 3.0f, 1e-3f);
}

TEST_F(WavePathsTest, SectorNeverEndsByItselfAndEndsInOneFrameEverywhereWhenTheLastRiderDies)
{
    parkShips();
    const double toRunning = runCampaign(2, GameController::STATE_WAVE_RUNNING, 10.0);
    ASSERT_EQ(stateOf(server), GameController::STATE_WAVE_RUNNING);
    EXPECT_NEAR(toRunning, 3.1, 3 * testFrameStep);
    holdAllFire();
    // Untouched for 12 s: every rider still flies.
    for (int i = 0; i < 60 * 12; ++i)
        frame();
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(stateOf(server), GameController::STATE_WAVE_RUNNING);
    // Then the front rider of one path after another, every tenth of a
    // second, until none is left.
    int killed = 0;
    std::map<NetRole*, int> endedAt;
    for (int guard = 0; guard < 60 * 30 && !endedAt.count(&server) && !HasFailure(); ++guard) {
        if (guard % 6 == 0)
            for (auto* g : inLayer<EnemyGroupCappedRelease>(server, GameControllerFace::LAYER_PLAY)) {
                const auto riders = membersInPlay(g);
                if (!riders.empty() && riders.front()->health > 0) {
                    killOnServer(riders.front());
                    ++killed;
                    break;
                }
            }
        frame();
        for (NetRole* role : roles)
            if (!endedAt.count(role) && stateOf(*role) == GameController::STATE_WAVE_OVER)
                endedAt[role] = frameNumber;
    }
    ASSERT_TRUE(endedAt.count(&server)) << "the wave did not end";
    EXPECT_EQ(killed, 32);
    for (NetRole* role : roles)
        EXPECT_EQ(endedAt[role], endedAt[&server]) << "the wave ends in the same frame everywhere";
}

TEST_F(WavePathsTest, SpiralLetsARunnerOnEveryQuarterSecondTheLastAtSixteenSeconds)
{
    build(6);
    const auto groups = inLayer<EnemyGroupTimedRelease>(server, GameControllerFace::LAYER_PLAY);
    ASSERT_EQ(groups.size(), 1u);
    EnemyGroupTimedRelease* release = groups[0];
    // Released on the server in the script's frame: runner 0 flies at once.
    EXPECT_EQ(membersInPlay(release).size(), 1u);
    auto waiting = [&] {
        int n = 0;
        for (BasicLink* c = release->getQueue()->firstChild; c; c = c->next)
            ++n;
        return n;
    };
    // The group drops a frame's overshoot at each release, so releases run
    // a little late: the count is a lower bound in whole frames.
    until(4.0);
    EXPECT_LE(65 - waiting(), 17);
    EXPECT_GE(65 - waiting(), 14);
    double emptiedAt = -1.0;
    while (sinceScript < 20.0 && !HasFailure()) {
        step();
        if (emptiedAt < 0.0 && waiting() == 0)
            emptiedAt = sinceScript;
    }
    EXPECT_GE(emptiedAt, 16.0 - testFrameStep);
    EXPECT_LT(emptiedAt, 18.0) << "runner 64 leaves the queue about 16 s after runner 0";
    std::vector<Chicken*> chickens;
    for (Enemy* e : membersInPlay(release))
        if (auto* c = dynamic_cast<Chicken*>(e))
            chickens.push_back(c);
    ASSERT_FALSE(chickens.empty());
    EXPECT_EQ(chickens.back()->skinFrame % 8, 0) << "chickens wear frames 0, 8, ... 64";
}

TEST_F(WavePathsTest, SpiralUntouchedEndsAfterAboutThirtySixSecondsWithoutAKill)
{
    parkUnderSpiral();
    const double toRunning = runCampaign(6, GameController::STATE_WAVE_RUNNING, 10.0);
    ASSERT_EQ(stateOf(server), GameController::STATE_WAVE_RUNNING);
    holdAllFire();
    // The first runner: gone from its group 20 s after its release.
    const auto groups = inLayer<EnemyGroupTimedRelease>(server, GameControllerFace::LAYER_PLAY);
    ASSERT_EQ(groups.size(), 1u);
    const auto first0 = membersInPlay(groups[0]);
    ASSERT_FALSE(first0.empty());
    const int runner0 = first0.front()->objectUID;
    double running = 2 * testFrameStep, goneAt = -1.0;
    std::map<NetRole*, int> endedAt;
    for (int guard = 0; guard < 60 * 45 && !endedAt.count(&server) && !HasFailure(); ++guard) {
        frame();
        running += testFrameStep;
        if (goneAt < 0.0 && !server.lookupObject(runner0))
            goneAt = running;
        for (NetRole* role : roles)
            if (!endedAt.count(role) && stateOf(*role) == GameController::STATE_WAVE_OVER)
                endedAt[role] = frameNumber;
    }
    (void)toRunning;
    ASSERT_TRUE(endedAt.count(&server)) << "the wave did not end";
    // The script ran, and runner 0 left the queue, a tenth of a second
    // before the wave counts as running.
    EXPECT_GE(goneAt, 19.9 - 3 * testFrameStep);
    EXPECT_LT(goneAt, 20.2);
    EXPECT_GE(running, 35.9 - 3 * testFrameStep);
    EXPECT_LT(running, 38.0);
    for (NetRole* role : roles)
        EXPECT_EQ(endedAt[role], endedAt[&server]) << "the wave ends in the same frame everywhere";
    const GameController& gc = controllerOf(server);
    EXPECT_EQ(gc.gameStats.enemiesKilled + gc.planetStats.enemiesKilled + gc.waveTally.enemiesKilled, 0) << "removed, not killed";
}

TEST_F(WavePathsTest, SpiralPlayedWholeWithEveryOtherRunnerShotAgreesEveryFrame)
{
    parkUnderSpiral();
    runCampaign(6, GameController::STATE_WAVE_RUNNING, 10.0);
    ASSERT_EQ(stateOf(server), GameController::STATE_WAVE_RUNNING);
    holdAllFire();
    // Every other runner dies on the server two seconds into its run; the
    // others run out.
    std::map<int, int> seenFrames, ordinal;
    int killed = 0;
    std::map<NetRole*, int> endedAt;
    for (int guard = 0; guard < 60 * 45 && !endedAt.count(&server) && !HasFailure(); ++guard) {
        if (auto g = inLayer<EnemyGroupTimedRelease>(server, GameControllerFace::LAYER_PLAY); !g.empty())
            for (Enemy* e : membersInPlay(g[0])) {
                if (!ordinal.count(e->objectUID))
                    ordinal[e->objectUID] = static_cast<int>(ordinal.size());
                if (++seenFrames[e->objectUID] == 120 && ordinal[e->objectUID] % 2 == 0 && e->health > 0) {
                    killOnServer(e);
                    ++killed;
                }
            }
        frame();
        for (NetRole* role : roles)
            if (!endedAt.count(role) && stateOf(*role) == GameController::STATE_WAVE_OVER)
                endedAt[role] = frameNumber;
    }
    ASSERT_TRUE(endedAt.count(&server)) << "the wave did not end";
    EXPECT_GT(killed, 20);
    EXPECT_LT(killed, 45);
    for (NetRole* role : roles)
        EXPECT_EQ(endedAt[role], endedAt[&server]);
}
