// Wave 12 on a server and two clients: sixteen shoals whose lines and sizes
// come from three words each, drawn as the script runs; a shoal's chickens
// in file half a second apart, swaying ten units either side of the line
// with their heading swinging with the sway, each gone without a kill at
// the far side after 10 s; the wave played whole untouched (no clean sweep)
// and with each shoal's leader shot, every frame compared.
#include "waves/WaveWorld.h"

#include "game/enemies/chickens/Chicken.h"
#include "game/flow/Wave.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/MoverController.h"
#include "game/objects/movers/MoverBezierWobble.h"
#include "game/objects/movers/MoverRemove.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <vector>

namespace {

constexpr double PI = std::numbers::pi;

struct Shoal {
    EnemyGroupTimedRelease* group = nullptr;
    int groupId = 0;
    std::vector<Chicken*> chickens;
    std::vector<int> chickenIds;
    float y1 = 0.0f, y2 = 0.0f; // drawn heights
    int n = 0;                  // drawn size
    Vector3 entry() const { return {(shoalIndex % 2 == 0 ? -440.0f : 440.0f), y1, 0.0f}; }
    Vector3 exit() const { return {(shoalIndex % 2 == 0 ? 440.0f : -440.0f), y2, 0.0f}; }
    int shoalIndex = 0;
};

float drawF(NetRandom& r, float x)
{
    return NetRandom::scaleDraw(r.next(), x);
}

struct WaveSwimmingTest : WaveWorld {
    EnemyGroupTimedRelease* school = nullptr;
    std::vector<Shoal> shoals;
    WaveCensus made;

    // The school and its shoals as the script made them (ids in creation
    // order), with the words the script drew for each.
    void collect(const NetRandom& before)
    {
        const auto groups = inLayer<EnemyGroupTimedRelease>(server, GameControllerFace::LAYER_PLAY);
        ASSERT_EQ(groups.size(), 1u);
        school = groups[0];
        NetRandom replay = before;
        for (int id = school->objectUID + 1; id < server.nextObjectUID; ++id) {
            OvxBase* o = server.lookupObject(id);
            if (auto* g = dynamic_cast<EnemyGroupTimedRelease*>(o)) {
                Shoal s;
                s.group = g;
                s.groupId = id;
                s.shoalIndex = static_cast<int>(shoals.size());
                s.y1 = drawF(replay, 336.0f) - 120.0f;
                s.y2 = drawF(replay, 336.0f) - 120.0f;
                s.n = static_cast<int>(replay.next() % 4u) + 2;
                for (int j = 0; j < s.n; ++j) {
                    replay.next(); // each chicken's own two words
                    replay.next();
                }
                shoals.push_back(s);
            } else if (auto* c = dynamic_cast<Chicken*>(o)) {
                ASSERT_FALSE(shoals.empty());
                shoals.back().chickens.push_back(c);
                shoals.back().chickenIds.push_back(id);
            }
        }
        ASSERT_EQ(shoals.size(), 16u);
    }
    void build()
    {
        parkShips(300.0f, -225.0f);
        made = census(12);
        collect(made.randomBefore);
        holdFire();
    }
    int stateOf(NetRole& role) { return controllerOf(role).OvxBase::state; }
    bool gone(int id)
    {
        for (NetRole* role : roles)
            if (role->lookupObject(id))
                return false;
        return true;
    }
    static bool inPlay(const Shoal& s, const Chicken* c) { return c->parent == s.group; }
};

} // namespace

TEST_F(WaveSwimmingTest, EachShoalDrawsItsHeightsAndSizeAtOnceAndItsChickensFollowOneLine)
{
    build();
    ASSERT_FALSE(HasFailure());
    int chickens = 0;
    for (const Shoal& s : shoals) {
        SCOPED_TRACE(testing::Message() << "shoal " << s.shoalIndex);
        ASSERT_EQ(static_cast<int>(s.chickens.size()), s.n) << "the drawn size, also when it is 2";
        EXPECT_GE(s.y1, -120.0f);
        EXPECT_LE(s.y1, 216.0f);
        EXPECT_GE(s.y2, -120.0f);
        EXPECT_LE(s.y2, 216.0f);
        chickens += s.n;
        for (int j = 0; j < s.n; ++j) {
            SCOPED_TRACE(testing::Message() << "chicken " << j);
            const Chicken* c = s.chickens[static_cast<size_t>(j)];
            EXPECT_EQ(c->skinFrame, 3 * s.shoalIndex + j) << "the sheet wraps it";
            EXPECT_EQ(c->lookMode, Chicken::LOOK_AT_PLAYER);
            // Its program: the swim along the shoal's line, then the removal.
            std::vector<Mover*> legs;
            for (BasicLink* l = c->getMoverController()->firstChild; l; l = l->next)
                if (auto* m = dynamic_cast<Mover*>(static_cast<OvxBase*>(l)))
                    legs.push_back(m);
            if (Mover* active = c->getMoverController()->getActiveMover(); active && active != legs.front())
                legs.insert(legs.begin(), active);
            ASSERT_EQ(legs.size(), 2u);
            auto* swim = dynamic_cast<MoverBezierWobble*>(legs[0]);
            ASSERT_NE(swim, nullptr);
            EXPECT_NE(dynamic_cast<MoverRemove*>(legs[1]), nullptr);
            EXPECT_EQ(swim->pathStyle, 1);
            EXPECT_EQ(swim->path.countSegments(), 1);
            // Knots travel as 16-bit floats: an eighth of a unit here.
            const Vector3 a = swim->path.evaluate(0.0f, nullptr, false, false);
            const Vector3 b = swim->path.evaluate(swim->path.length, nullptr, false, false);
            EXPECT_NEAR(a.x, s.entry().x, 0.01f);
            EXPECT_NEAR(a.y, s.entry().y, 0.125f);
            EXPECT_NEAR(b.x, s.exit().x, 0.01f);
            EXPECT_NEAR(b.y, s.exit().y, 0.125f);
            EXPECT_FLOAT_EQ(swim->swayAmplitude, 10.0f);
            EXPECT_NEAR(swim->swayRate, PI, 1e-3);
            EXPECT_FLOAT_EQ(swim->swayHeadingFactor, 0.25f);
        }
    }
    EXPECT_EQ(made.draws, 48 + 2 * chickens);
    // Shoals 14 and 15 were drawn with the rest: their lines are fixed long
    // before they swim.
    EXPECT_EQ(made.spawnCommands, 0);
}

TEST_F(WaveSwimmingTest, AShoalSwimsInFileSwayingTenUnitsAndEachChickenLeavesWithoutAKillAfterTenSeconds)
{
    build();
    ASSERT_FALSE(HasFailure());
    const Shoal& s = shoals[0];
    ASSERT_GE(s.n, 2);
    Chicken* leader = s.chickens[0];
    ASSERT_TRUE(inPlay(s, leader)) << "shoal 0 and its leader come at once";
    const Vector3 a = s.entry(), b = s.exit();
    const float len = std::hypot(b.x - a.x, b.y - a.y);
    const float ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
    const float lineHeading = std::atan2(uy, ux);
    double t = 0.0, secondAt = -1.0, goneAt = -1.0;
    float maxOffset = 0.0f, maxSwing = 0.0f, worstOffset = 0.0f, worstSwing = 0.0f;
    float firstPhase = -1.0f, lastPhase = 0.0f;
    double firstPhaseAt = 0.0, lastPhaseAt = 0.0;
    while (t < 11.0 && !HasFailure()) {
        frame();
        t += testFrameStep;
        if (secondAt < 0.0 && inPlay(s, s.chickens[1]))
            secondAt = t;
        if (goneAt < 0.0 && gone(s.chickenIds[0]))
            goneAt = t;
        if (goneAt >= 0.0)
            continue;
        auto* swim = dynamic_cast<MoverBezierWobble*>(leader->getMoverController()->getActiveMover());
        ASSERT_NE(swim, nullptr) << "at " << t;
        // The leg's point (the body bobs a little on its own) across the
        // line, to its left: ten units times the cosine of the sway.
        const float dx = swim->position.x - a.x, dy = swim->position.y - a.y;
        const float offset = -dx * uy + dy * ux;
        maxOffset = std::max(maxOffset, std::abs(offset));
        worstOffset = std::max(worstOffset, std::abs(offset - 10.0f * std::cos(swim->swayPhase)));
        if (firstPhase < 0.0f) {
            firstPhase = swim->swayPhase;
            firstPhaseAt = t;
        }
        lastPhase = swim->swayPhase;
        lastPhaseAt = t;
        float swing = std::remainder(swim->angle - lineHeading, 2.0f * static_cast<float>(PI));
        maxSwing = std::max(maxSwing, std::abs(swing));
        worstSwing = std::max(worstSwing, std::abs(swing - static_cast<float>(PI) / 8.0f * std::cos(swim->swayPhase)));
    }
    // In file: the next one half a second later (a release drops a frame's
    // overshoot, so this is a lower bound).
    EXPECT_GE(secondAt, 0.5 - 1e-9);
    EXPECT_LE(secondAt, 0.5 + 3 * testFrameStep);
    // Ten units either way, one sway in 2 s from full offset (a few frames
    // of it ran in the script's frame), the body's heading swinging with
    // it by up to pi/8.
    EXPECT_NEAR(maxOffset, 10.0f, 0.1f);
    EXPECT_LT(worstOffset, 0.2f);
    EXPECT_LT(firstPhase, 0.2f);
    EXPECT_NEAR((lastPhase - firstPhase) / (lastPhaseAt - firstPhaseAt), PI, 0.01);
    EXPECT_NEAR(maxSwing, static_cast<float>(PI) / 8.0f, 0.01f);
    EXPECT_LT(worstSwing, 0.01f);
    // Across in 10 s, then out of play without a kill.
    ASSERT_GE(goneAt, 0.0);
    EXPECT_GE(goneAt, 10.0 - testFrameStep);
    EXPECT_LE(goneAt, 10.0 + 3 * testFrameStep);
    const GameController& gc = controllerOf(server);
    EXPECT_EQ(gc.waveStats.enemiesKilled, 0);
}

TEST_F(WaveSwimmingTest, UntouchedEveryShoalComesOneToThreeSecondsApartSwimsOffAndTheWaveEndsWithoutTheSweep)
{
    parkShips(300.0f, -225.0f);
    runCampaign(12, GameController::STATE_WAVE_BUILDING, 5.0);
    ASSERT_EQ(stateOf(server), GameController::STATE_WAVE_BUILDING);
    // The script runs in the next frame; its words come off the generator
    // as it stands now.
    const NetRandom before = server.netRandom;
    frame();
    collect(before);
    ASSERT_FALSE(HasFailure());
    holdFire();
    std::vector<double> releasedAt(shoals.size(), -1.0);
    std::map<NetRole*, int> endedAt;
    double t = 0.0;
    for (int guard = 0; guard < 60 * 70 && !endedAt.count(&server) && !HasFailure(); ++guard) {
        frame();
        t += testFrameStep;
        for (size_t k = 0; k < shoals.size(); ++k)
            if (releasedAt[k] < 0.0 && server.lookupObject(shoals[k].groupId) &&
                shoals[k].group->parent == school)
                releasedAt[k] = t;
        for (NetRole* role : roles)
            if (!endedAt.count(role) && stateOf(*role) == GameController::STATE_WAVE_OVER)
                endedAt[role] = frameNumber;
    }
    ASSERT_TRUE(endedAt.count(&server)) << "the wave did not end";
    for (NetRole* role : roles)
        EXPECT_EQ(endedAt[role], endedAt[&server]) << "the wave ends in the same frame everywhere";
    for (size_t k = 1; k < shoals.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_GE(releasedAt[k], 0.0);
        EXPECT_GE(releasedAt[k] - releasedAt[k - 1], 1.0 - 1e-9);
        EXPECT_LE(releasedAt[k] - releasedAt[k - 1], 3.0 + 3 * testFrameStep);
    }
    EXPECT_GE(releasedAt.back() - releasedAt.front(), 15.0 - 1e-9);
    EXPECT_LE(releasedAt.back() - releasedAt.front(), 45.0 + 45 * testFrameStep);
    const GameController& gc = controllerOf(server);
    EXPECT_EQ(gc.waveStats.enemiesKilled, 0) << "every chicken swam off";
    const Wave* wave = waveOf(server);
    ASSERT_NE(wave, nullptr);
    EXPECT_TRUE(wave->bCleanSweepOffered);
    EXPECT_NE(gc.waveStats.enemiesSpawned, gc.waveStats.enemiesKilled) << "no clean sweep";
}

TEST_F(WaveSwimmingTest, WithEveryShoalsLeaderShotTheRestSwimOffAndEveryFrameAgreesToTheEnd)
{
    parkShips(300.0f, -225.0f);
    runCampaign(12, GameController::STATE_WAVE_BUILDING, 5.0);
    const NetRandom before = server.netRandom;
    frame();
    collect(before);
    ASSERT_FALSE(HasFailure());
    holdFire();
    int killed = 0, swamOff = 0;
    std::map<int, int> inPlayFrames;
    std::map<NetRole*, int> endedAt;
    for (int guard = 0; guard < 60 * 70 && !endedAt.count(&server) && !HasFailure(); ++guard) {
        for (const Shoal& s : shoals) {
            // The leader dies a second into its swim.
            Chicken* leader = s.chickens[0];
            if (server.lookupObject(s.chickenIds[0]) && inPlay(s, leader) && leader->health > 0 &&
                ++inPlayFrames[s.chickenIds[0]] == 60) {
                killOnServer(leader);
                ++killed;
            }
        }
        frame();
        for (NetRole* role : roles)
            if (!endedAt.count(role) && stateOf(*role) == GameController::STATE_WAVE_OVER)
                endedAt[role] = frameNumber;
    }
    ASSERT_TRUE(endedAt.count(&server)) << "the wave did not end";
    for (NetRole* role : roles)
        EXPECT_EQ(endedAt[role], endedAt[&server]);
    EXPECT_EQ(killed, 16);
    for (const Shoal& s : shoals)
        swamOff += static_cast<int>(s.chickens.size()) - 1;
    const GameController& gc = controllerOf(server);
    EXPECT_EQ(gc.waveStats.enemiesKilled, 16);
    EXPECT_EQ(gc.waveStats.enemiesSpawned, 16 + swamOff);
}
