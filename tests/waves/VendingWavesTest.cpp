// The vending waves on a server and two clients: the machine (17, 115)
// with its columns that drop a place when a member below dies and its
// ten-fold barriers, the shells of 115 that own their shooters; the queue
// (45, 106) with at most seven of a row out, entering by side and closing
// up; each played whole to its end by kills, every frame compared.
#include "waves/CensusObjects.h"
#include "waves/WaveWorld.h"

#include "game/enemies/barriers/Barrier.h"
#include "game/enemies/chickens/ChickenShooter.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/enemies/shells/EggShellVariant.h"
#include "game/flow/GameController.h"
#include "game/flow/Wave.h"
#include "game/objects/Enemy.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/EnemyGroupCappedRelease.h"
#include "game/objects/MoverController.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/movers/MoverOnPathIndexed.h"
#include "game/flow/MyRootObject.h"
#include "game/player/PlayerInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

namespace {

template <class T>
std::vector<T*> membersOf(OvxBase* group)
{
    std::vector<T*> out;
    for (BasicLink* c = group->firstChild; c; c = c->next)
        if (auto* t = dynamic_cast<T*>(static_cast<OvxBase*>(c)))
            out.push_back(t);
    return out;
}

std::vector<EnemyGroup*> plainGroups(WaveWorld& w, NetRole& role)
{
    std::vector<EnemyGroup*> out;
    for (EnemyGroup* g : w.inLayer<EnemyGroup>(role, GameControllerFace::LAYER_PLAY))
        if (typeid(*g) == typeid(EnemyGroup))
            out.push_back(g);
    return out;
}

// Where the flight program holds it (the drawn body bobs about that).
Vector3 at(Enemy* e)
{
    return e->getMoverController()->position;
}

float distance(const Vector3& a, const Vector3& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

const MoverOnPathIndexed* placeLeg(Enemy* e)
{
    return dynamic_cast<const MoverOnPathIndexed*>(e->getMoverController()->getActiveMover());
}

// Server code: the first live essential enemy, groups searched; what the
// barriers leave standing.
Enemy* firstEssential(OvxBase* node)
{
    for (BasicLink* c = node->firstChild; c; c = c->next) {
        auto* o = static_cast<OvxBase*>(c);
        if (o->bDead)
            continue;
        if (dynamic_cast<EnemyGroup*>(o)) {
            if (Enemy* e = firstEssential(o))
                return e;
        } else if (auto* e = dynamic_cast<Enemy*>(o); e && e->bEssential && e->health > 0) {
            return e;
        }
    }
    return nullptr;
}

struct VendingWavesTest : WaveWorld {
    void build(int wave)
    {
        parkShips();
        census(wave);
        holdFire();
    }
    void play(double seconds)
    {
        for (double t = 0.0; t + 1e-9 < seconds && !HasFailure(); t += testFrameStep)
            frame();
    }
};

struct BarrierCase {
    int wave;
    std::vector<int> health; // of the kinds met, in order
};

struct VendingBarrierTest : VendingWavesTest, ::testing::WithParamInterface<BarrierCase> {};

} // namespace

TEST_P(VendingBarrierTest, BarrierHealthFollowsThePlanetAndTheWavesFactor)
{
    const BarrierCase& c = GetParam();
    const WaveCensus census = this->census(c.wave);
    std::vector<int> seen;
    for (Barrier* b : censusObjectsOf<Barrier>(*this, census)) {
        EXPECT_FALSE(b->bEssential);
        if (seen.empty() || seen.back() != b->health)
            seen.push_back(b->health);
    }
    const std::vector<int> once(seen.begin(), seen.begin() + std::min(seen.size(), c.health.size()));
    EXPECT_EQ(once, c.health);
}

INSTANTIATE_TEST_SUITE_P(Waves, VendingBarrierTest,
                         ::testing::Values(BarrierCase{17, {11000}}, BarrierCase{115, {21000}},
                                           BarrierCase{45, {900, 1400, 2400}}, BarrierCase{106, {1500, 2000, 3000}}),
                         [](const ::testing::TestParamInfo<BarrierCase>& param) {
                             return "Wave" + std::to_string(param.param.wave);
                         });

TEST_F(VendingWavesTest, MachineColumnsDropOnePlaceWhenTheBottomMemberDies)
{
    build(17);
    const auto columns = plainGroups(*this, server);
    ASSERT_EQ(columns.size(), 5u);
    const auto anchors = inLayer<AnchorEnemy>(server, GameControllerFace::LAYER_PLAY);
    ASSERT_EQ(anchors.size(), 1u);
    Enemy* anchor = anchors[0];
    EXPECT_NEAR(at(anchor).y, 1.15f * 240.0f, 5.0f) << "gliding in from 1.15 half heights up";
    const auto column = membersOf<Enemy>(columns[0]);
    ASSERT_EQ(column.size(), 12u);
    // Each comes down from 2.3 half heights above the anchor (in the
    // anchor's tilted frame: distances, not heights, are compared).
    for (Enemy* e : column)
        EXPECT_NEAR(distance(at(e), at(anchor)), std::hypot(250.0f, 2.3f * 240.0f), 15.0f);

    for (size_t k = 0; k < column.size(); ++k) {
        const MoverOnPathIndexed* leg = placeLeg(column[k]);
        ASSERT_NE(leg, nullptr) << k;
        EXPECT_NEAR(leg->offset, static_cast<float>(k) / 12.0f, 1e-3f) << "place " << k;
    }
    play(1.5);
    onServer([&] { killOnServer(column[0]); });
    // At their next leg each of the eleven above takes the place one lower,
    // on every machine (the lockstep compares them each frame); once that
    // leg has blended in, place k stands 20 + 60 k above the anchor.
    play(0.6);
    for (int f = 0; f < 70 && placeLeg(column[1]) && placeLeg(column[1])->weight < 0.99f; ++f)
        frame();
    for (size_t k = 1; k < column.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "place " << k - 1);
        const MoverOnPathIndexed* leg = placeLeg(column[k]);
        ASSERT_NE(leg, nullptr);
        EXPECT_NEAR(leg->offset, static_cast<float>(k - 1) / 12.0f, 1e-3f);
        EXPECT_NEAR(distance(at(column[k]), at(anchor)), std::hypot(250.0f, 20.0f + 60.0f * static_cast<float>(k - 1)),
                    2.0f);
    }
}

TEST_F(VendingWavesTest, MachineShellsOwnTheirShootersAndClearingTakesThem)
{
    build(115);
    std::vector<int> shooterIds;
    for (EnemyGroup* column : plainGroups(*this, server))
        for (EggShellVariant* shell : membersOf<EggShellVariant>(column)) {
            auto* shooter = dynamic_cast<ChickenShooter*>(shell->content.target);
            ASSERT_NE(shooter, nullptr);
            EXPECT_EQ(shooter->parent, nullptr) << "held by its shell only";
            shooterIds.push_back(shooter->objectUID);
        }
    ASSERT_EQ(shooterIds.size(), 60u);
    play(2.0);
    onServer([&] { waveOf(server)->clearPlayfield(); });
    frame();
    for (NetRole* role : roles)
        for (int id : shooterIds)
            EXPECT_EQ(role->lookupObject(id), nullptr) << "shooter " << id << " outlived its shell";
}

// The mission is lost during 115 with shells standing and a few broken
// (their shooters out in play): the game ends on every machine without the
// field cleared. When the field then goes as a role's tree goes (no role
// current, each object deleted at once), every shooter leaves the registry
// with its shell or its own layer: none is left registered and held by
// nothing.
TEST_F(VendingWavesTest, AMissionLostDuringTheMachineLeavesNoRegisteredShooterOnAnyMachine)
{
    parkShips();
    const int hz = static_cast<int>(std::lround(1.0 / testFrameStep));
    int frames = 0;
    const double played = runCampaign(115, GameController::STATE_END, 40.0, [&](GameController& gc) {
        shieldShips();
        ++frames;
        OvxBase* play = gc.getLayer(GameControllerFace::LAYER_PLAY);
        if (frames > 6 * hz && frames <= 6 * hz + 3)
            if (Enemy* e = firstEssential(play))
                e->kill(nullptr); // a shell breaks and frees its shooter
        if (frames == 7 * hz)
            for (BasicLink* c = rootOf(server).getPlayerInfoList()->firstChild; c; c = c->next)
                static_cast<PlayerInfo*>(static_cast<OvxBase*>(c))->setLives(0); // out, on every machine
    });
    for (NetRole* role : roles) {
        SCOPED_TRACE(role == &server ? "server" : "client");
        ASSERT_EQ(controllerOf(*role).OvxBase::state, GameController::STATE_END) << "after " << played << " s";
        int held = 0, free = 0;
        for (EnemyGroup* column : plainGroups(*this, *role))
            for (EggShellVariant* shell : membersOf<EggShellVariant>(column))
                held += shell->content.target != nullptr;
        for (const auto& [id, object] : role->objectMap)
            free += dynamic_cast<ChickenShooter*>(object) != nullptr && object->parent != nullptr;
        EXPECT_GT(held, 40) << "shells still standing with their shooters";
        EXPECT_GT(free, 0) << "shooters freed by broken shells";

        NetRole::Scope noRole(nullptr);
        OvxBase* play = controllerOf(*role).getLayer(GameControllerFace::LAYER_PLAY);
        while (play->lastChild)
            static_cast<OvxBase*>(play->lastChild)->destroy();
        for (const auto& [id, object] : role->objectMap)
            EXPECT_EQ(dynamic_cast<ChickenShooter*>(object), nullptr) << "shooter " << id << " outlived the field";
    }
}

TEST_F(VendingWavesTest, RowsLetSevenOutEnteringBySideAndWaitTwoSecondsBeforeGliding)
{
    build(45);
    const auto rows = inLayer<EnemyGroupCappedRelease>(server, GameControllerFace::LAYER_PLAY);
    ASSERT_EQ(rows.size(), 5u);
    for (size_t r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE(r);
        const auto out = membersOf<Enemy>(rows[r]);
        ASSERT_EQ(out.size(), 7u);
        const float side = r % 2 ? 1.0f : -1.0f;
        for (Enemy* e : out)
            EXPECT_NEAR(at(e).x, 440.0f * side, 0.01f);
    }
    play(1.9);
    for (Enemy* e : membersOf<Enemy>(rows[1]))
        EXPECT_NEAR(at(e).x, 440.0f, 0.01f) << "still waiting";
    play(2.3);
    // Gliding to place k, k/7 of the path from its far end (x = -295 for
    // row 1), relative to the anchor.
    const auto row1 = membersOf<Enemy>(rows[1]);
    for (size_t k = 0; k < row1.size(); ++k) {
        const MoverOnPathIndexed* leg = placeLeg(row1[k]);
        ASSERT_NE(leg, nullptr) << k;
        EXPECT_NEAR(leg->offset, static_cast<float>(k) / 7.0f, 1e-3f) << "place " << k;
    }
    // A death lets the eighth in.
    onServer([&] { killOnServer(row1[0]); });
    frame();
    frame();
    int live = 0;
    for (Enemy* e : membersOf<Enemy>(rows[1]))
        live += !e->bDead;
    EXPECT_EQ(live, 7);
}

namespace {

struct RunCase {
    int wave;
    double limit; // seconds
};

struct VendingRunTest : VendingWavesTest, ::testing::WithParamInterface<RunCase> {};

} // namespace

// Every essential enemy is shot, one every other frame; the barriers are
// left standing and go 2 s after the last, ending the wave on every machine.
// At 115 the shells break and their shooters come out to be shot too.
TEST_P(VendingRunTest, TheWholeWaveAgreesEveryFrameAndEndsWithTheBarriersLeft)
{
    const RunCase& c = GetParam();
    parkShips();
    int frames = 0, kills = 0;
    const double played = runCampaign(c.wave, GameController::STATE_WAVE_OVER, c.limit, [&](GameController& gc) {
        if (++frames % 2 != 0)
            return;
        if (Enemy* e = firstEssential(gc.getLayer(GameControllerFace::LAYER_PLAY))) {
            e->kill(nullptr);
            ++kills;
        }
    });
    for (NetRole* role : roles)
        ASSERT_EQ(controllerOf(*role).OvxBase::state, GameController::STATE_WAVE_OVER) << "after " << played << " s";
    EXPECT_GT(kills, 0);
}

INSTANTIATE_TEST_SUITE_P(Waves, VendingRunTest,
                         ::testing::Values(RunCase{17, 60.0}, RunCase{115, 60.0}, RunCase{45, 90.0},
                                           RunCase{106, 90.0}),
                         [](const ::testing::TestParamInfo<RunCase>& param) {
                             return "Wave" + std::to_string(param.param.wave);
                         });
