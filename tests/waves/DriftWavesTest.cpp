// Waves 26 and 27 on a server and two clients: the eggshell fields (three
// sizes of shell drifting one way, each sealing its creature) and the
// crossing convoys (a bomber leading chicks along one S-bend).
#include "waves/CensusObjects.h"
#include "waves/WaveWorld.h"

#include "engine/net/NetRole.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/pickups/CollectibleFloatingCoin.h"
#include "game/enemies/shells/EggShell.h"
#include "game/enemies/ufos/UfoBomber.h"
#include "game/enemies/ufos/UfoGunner.h"
#include "game/flow/GameController.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverLinear.h"
#include "game/flow/MyRootObject.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/MoverController.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <vector>

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// The crossing's convoys in creation order, each its members in order (the
// script makes a convoy, then its bomber and chicks).
std::vector<std::vector<Enemy*>> convoysOf(WaveWorld& w, const WaveCensus& census)
{
    std::vector<std::vector<Enemy*>> convoys;
    bool bFirstGroup = true;
    for (const CensusEntry& e : census.created) {
        OvxBase* o = w.server.lookupObject(e.id);
        if (dynamic_cast<EnemyGroupTimedRelease*>(o)) {
            if (!bFirstGroup)
                convoys.emplace_back();
            bFirstGroup = false;
        } else if (auto* m = dynamic_cast<Enemy*>(o); m && !convoys.empty() &&
                                                      (dynamic_cast<UfoBomber*>(m) || dynamic_cast<Chick*>(m))) {
            convoys.back().push_back(m);
        }
    }
    return convoys;
}

struct DriftWavesTest : WaveWorld {
    uint32_t creatureId = 0;
    int coinType = 0;
};

} // namespace

// --- Wave 26 ---

TEST_F(DriftWavesTest, ShellSizeSpeedCoinAndCreatureGoTogetherAndEveryShellDriftsOneWay)
{
    const WaveCensus census = this->census(26);
    ASSERT_FALSE(HasFailure());
    const auto shells = censusObjectsOfExactly<EggShell>(*this, census);
    const auto lines = censusObjectsOfExactly<MoverLinear>(*this, census);
    const auto points = censusObjectsOfExactly<MoverPoint>(*this, census);
    ASSERT_EQ(shells.size(), 30u);
    ASSERT_EQ(lines.size(), 30u);
    ASSERT_EQ(points.size(), 30u) << "only the shells are placed; a creature starts where it hatches";

    struct Size {
        float scaleLow, speedLow, speedHigh;
        const RuntimeClass* creature;
    };
    const Size sizes[] = {{0.5f, 50.0f, 65.0f, &Chick::classRecord},
                          {0.7f, 65.0f, 80.0f, &Chicken::classRecord},
                          {0.9f, 80.0f, 100.0f, &UfoGunner::classRecord}};
    const float drift = std::atan2(lines[0]->velocity.y, lines[0]->velocity.x) + 2.0f * PI;
    EXPECT_GE(drift, 5.0f * PI / 4.0f - 1e-3f);
    EXPECT_LT(drift, 7.0f * PI / 4.0f + 1e-3f);
    for (size_t i = 0; i < shells.size(); ++i) {
        SCOPED_TRACE(i);
        const EggShell& shell = *shells[i];
        ASSERT_GE(shell.coinType, 1);
        ASSERT_LE(shell.coinType, 3);
        const Size& size = sizes[shell.coinType - 1];
        EXPECT_GE(shell.scale.x, size.scaleLow);
        EXPECT_LT(shell.scale.x, size.scaleLow + 0.1f + 1e-6f);
        const float speed = std::hypot(lines[i]->velocity.x, lines[i]->velocity.y);
        EXPECT_GE(speed, size.speedLow - 0.1f) << "16-bit velocities";
        EXPECT_LT(speed, size.speedHigh + 0.1f);
        EXPECT_TRUE(lines[i]->bRemoveOffscreen);
        EXPECT_NEAR(std::remainder(std::atan2(lines[i]->velocity.y, lines[i]->velocity.x) - drift, 2.0f * PI), 0.0f,
                    2e-3f);
        const OvxBase* creature = shell.content.target;
        ASSERT_NE(creature, nullptr);
        EXPECT_EQ(creature->getClass(), size.creature);
        EXPECT_EQ(creature->parent, nullptr) << "sealed: in no container";
        // Each shell starts on the grown field's border, or beyond it.
        const Vector3 at = points[i]->position;
        const bool bOnBorder = std::fabs(std::fabs(at.x) - 450.0f) < 0.5f || std::fabs(std::fabs(at.y) - 290.0f) < 0.5f;
        const bool bBeyond = std::fabs(at.x) > 450.0f || std::fabs(at.y) > 290.0f;
        EXPECT_TRUE(bOnBorder || bBeyond) << at.x << ", " << at.y;
        // Moved back against the drift from the line through the centre.
        const float offAxis = at.x * std::cos(drift) + at.y * std::sin(drift);
        EXPECT_LE(offAxis, 0.5f) << "behind the centre, seen along the drift";
    }
}

TEST_F(DriftWavesTest, AShotShellFreesItsCreatureAndACoinOfItsSizeOnEveryMachine)
{
    EggShell* shell = nullptr;
    runCampaign(26, GameController::STATE_WAVE_OVER, 30.0, [&](GameController& gc) {
        if (shell)
            return;
        for (BasicLink* c = gc.getLayer(GameControllerFace::LAYER_PLAY)->firstChild; c; c = c->next)
            if (auto* g = dynamic_cast<EnemyGroupTimedRelease*>(static_cast<OvxBase*>(c)))
                for (BasicLink* m = g->firstChild; m; m = m->next)
                    if (auto* s = dynamic_cast<EggShell*>(static_cast<OvxBase*>(m));
                        s && !s->bDead && std::fabs(s->position.y) < 150.0f && std::fabs(s->position.x) < 350.0f)
                        shell = s;
        if (shell) {
            creatureId = shell->content.target->objectUID;
            coinType = shell->coinType;
            killOnServer(shell);
        }
    });
    ASSERT_NE(shell, nullptr) << "a shell reached the middle of the field";
    frames(3);
    for (NetRole* role : roles) {
        auto* creature = dynamic_cast<Enemy*>(role->lookupObject(creatureId));
        ASSERT_NE(creature, nullptr);
        EXPECT_EQ(creature->parent, controllerOf(*role).getLayer(GameControllerFace::LAYER_PLAY));
        bool bTangible = false;
        for (BasicLink* c = creature->shapes.firstChild; c; c = c->next)
            bTangible = bTangible || static_cast<CollisionShape*>(c)->bActive;
        EXPECT_TRUE(bTangible);
        int coins = 0;
        for (auto* coin : inLayer<CollectibleFloatingCoin>(*role, GameControllerFace::LAYER_WORLD))
            coins += coin->type == coinType;
        EXPECT_EQ(coins, 1);
    }
}

// --- Wave 27 ---

TEST_F(DriftWavesTest, ConvoysAlternateSidesWithTheBomberInFrontAndHeightsApart)
{
    const WaveCensus census = this->census(27);
    ASSERT_FALSE(HasFailure());
    const auto convoys = convoysOf(*this, census);
    ASSERT_EQ(convoys.size(), 15u);
    for (size_t f = 0; f < convoys.size(); ++f) {
        SCOPED_TRACE(f);
        const std::vector<Enemy*>& members = convoys[f];
        ASSERT_GE(members.size(), 2u);
        ASSERT_LE(members.size(), 10u);
        EXPECT_NE(dynamic_cast<UfoBomber*>(members[0]), nullptr) << "the bomber leads";
        for (size_t j = 1; j < members.size(); ++j)
            EXPECT_NE(dynamic_cast<Chick*>(members[j]), nullptr);
        // Convoy 0 and the even ones enter at the right, just off screen.
        const float side = f % 2 == 1 ? 1.0f : -1.0f;
        std::vector<MoverBezier*> paths;
        for (MoverBezier* b : censusObjectsOfExactly<MoverBezier>(*this, census))
            for (Enemy* m : members)
                if (b->parent == m->getMoverController())
                    paths.push_back(b);
        ASSERT_EQ(paths.size(), members.size());
        const BezierPath& path = paths[0]->path;
        EXPECT_NEAR(path.firstKnot.x, -440.0f * side, 0.5f);
        EXPECT_NEAR(path.firstKnotTangent.x, 100.0f * side, 0.1f);
        const float y1 = path.firstKnot.y;
        const Vector3 end = path.evaluateStyle(path.length, nullptr);
        EXPECT_NEAR(end.x, 440.0f * side, 0.5f);
        EXPECT_GE(std::fabs(end.y - y1), 48.0f - 0.1f) << "exit height at least 0.2 h from the entry";
        EXPECT_GE(y1, -120.5f);
        EXPECT_LT(y1, 216.5f);
        for (MoverBezier* b : paths) {
            EXPECT_EQ(b->pathStyle, 2);
            EXPECT_FLOAT_EQ(b->path.firstKnot.y, y1) << "one path for the whole convoy";
        }
    }
}

TEST_F(DriftWavesTest, MemberJOfConvoyFStartsItsPathAtThreeFPlusHalfJSeconds)
{
    const WaveCensus census = this->census(27);
    ASSERT_FALSE(HasFailure());
    std::map<uint32_t, std::pair<int, int>> slot;
    const auto convoys = convoysOf(*this, census);
    ASSERT_EQ(convoys.size(), 15u);
    for (size_t f = 0; f < convoys.size(); ++f)
        for (size_t j = 0; j < convoys[f].size(); ++j)
            slot[convoys[f][j]->objectUID] = {static_cast<int>(f), static_cast<int>(j)};
    std::map<uint32_t, int> startFrame; // the first frame a member's path moved it
    const int last = static_cast<int>(24.0 / testFrameStep);
    for (int frameNo = 0; frameNo < last; ++frameNo) {
        for (const auto& [id, fj] : slot)
            if (!startFrame.count(id))
                if (auto* m = dynamic_cast<Enemy*>(server.lookupObject(id)))
                    if (MoverController* mc = m->getMoverController())
                        if (auto* b = dynamic_cast<MoverBezier*>(mc->getActiveMover()); b && b->progress > 0.0f)
                            startFrame[id] = frameNo;
        frame();
    }
    for (const auto& [id, fj] : slot) {
        const auto [cf, cj] = fj;
        const double nominal = 3.0 * cf + 0.5 * cj;
        if (nominal > 20.0)
            continue;
        ASSERT_TRUE(startFrame.count(id)) << cf << "/" << cj;
        const double t = startFrame[id] * testFrameStep;
        // Each release lands in the first frame past its interval.
        EXPECT_GE(t, nominal - 1e-6) << cf << "/" << cj;
        EXPECT_LE(t, nominal + (cf + cj + 3) * testFrameStep) << cf << "/" << cj;
    }
}

// --- Both played whole ---

namespace {

// The first live, tangible enemy in play, released groups searched too.
Enemy* firstTarget(OvxBase& list)
{
    for (BasicLink* c = list.firstChild; c; c = c->next) {
        auto* o = static_cast<OvxBase*>(c);
        if (auto* g = dynamic_cast<EnemyGroup*>(o)) {
            if (Enemy* e = firstTarget(*g))
                return e;
            continue;
        }
        auto* e = dynamic_cast<Enemy*>(o);
        if (e && !e->bDead && e->health > 0 && e->bEssential && std::fabs(e->position.x) < 380.0f &&
            std::fabs(e->position.y) < 220.0f)
            return e;
    }
    return nullptr;
}

struct DriftRun {
    int wave;
    bool bKill;
    double limit;   // seconds of play
    double atLeast; // unshot: the last release plus the shortest way out
};

struct DriftRunTest : WaveWorld, ::testing::WithParamInterface<DriftRun> {};

} // namespace

TEST_P(DriftRunTest, TheWholeWaveAgreesEveryFrameAndEndsTogether)
{
    const DriftRun& c = GetParam();
    int kills = 0, frameNo = 0;
    const double played = runCampaign(c.wave, GameController::STATE_WAVE_OVER, c.limit, [&](GameController& gc) {
        shieldShips();
        if (c.bKill && ++frameNo % 15 == 0)
            if (Enemy* e = firstTarget(*gc.getLayer(GameControllerFace::LAYER_PLAY))) {
                e->kill(nullptr);
                ++kills;
            }
    });
    for (NetRole* role : roles)
        ASSERT_EQ(controllerOf(*role).OvxBase::state, GameController::STATE_WAVE_OVER) << "after " << played << " s";
    const auto& stats = controllerOf(server).waveStats;
    if (c.bKill) {
        EXPECT_GT(kills, 10);
    } else {
        EXPECT_EQ(kills, 0);
        EXPECT_EQ(stats.enemiesKilled, 0) << "left unshot: removed without a kill";
        EXPECT_GT(played, c.atLeast);
    }
}

INSTANTIATE_TEST_SUITE_P(Waves, DriftRunTest,
                         ::testing::Values(DriftRun{26, false, 70.0, 29.0 + 4.0}, DriftRun{26, true, 90.0, 0.0},
                                           DriftRun{27, false, 70.0, 42.0 + 4.5 + 8.0},
                                           DriftRun{27, true, 70.0, 0.0}),
                         [](const ::testing::TestParamInfo<DriftRun>& param) {
                             return "Wave" + std::to_string(param.param.wave) +
                                    (param.param.bKill ? std::string("Shot") : std::string("Unshot"));
                         });
