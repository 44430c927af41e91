// Wave 79 on a server and clients, every frame compared: the eight rings'
// rider counts from the field's width; the formation made alike everywhere
// (the group gliding in from far right, each ring's path turning its own
// way, the riders' kinds in their repeating order, the core last at the
// group's centre); and the whole wave to its end both ways: the core shot
// first throws three satellites and leaves the barriers to vanish 2 s later
// without the clean sweep, every barrier shot first pays it.
#include "waves/CensusObjects.h"
#include "waves/WaveWorld.h"

#include "game/bosses/applecore/BossAppleCore.h"
#include "game/enemies/barriers/Barrier1.h"
#include "game/enemies/barriers/Barrier2.h"
#include "game/enemies/barriers/Barrier3.h"
#include "game/enemies/barriers/BarrierAppleCore.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/MoverController.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverOnPath.h"
#include "game/player/satellites/Satellite.h"
#include "game/waves/bosses/WaveBossAppleCore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using W = WaveBossAppleCore;

struct AppleCoreWaveTest : WaveWorld {
    int gameState(NetRole& role) { return controllerOf(role).OvxBase::state; }
    int satellitesOn(NetRole& role)
    {
        return static_cast<int>(inLayer<Satellite>(role, GameControllerFace::LAYER_SATELLITE).size());
    }
    std::vector<const RuntimeClass*> satelliteKinds(NetRole& role)
    {
        std::vector<const RuntimeClass*> out;
        for (Satellite* s : inLayer<Satellite>(role, GameControllerFace::LAYER_SATELLITE))
            out.push_back(s->getClass());
        return out;
    }
};

} // namespace

TEST(AppleCoreRingsTest, RidersFollowTheArcLengthOverTheSpacing)
{
    struct Case {
        float width;
        float scale;
        int riders[W::NUM_RINGS];
    };
    const Case cases[] = {
        {1600.0f, 2.0f, {9, 11, 12, 13, 12, 10, 7, 3}}, // the wave as it runs
        {800.0f, 1.0f, {9, 11, 12, 13, 12, 10, 7, 3}},  // the same field at scale 1
        {800.0f, 2.0f, {4, 5, 6, 6, 6, 5, 3, 1}},      // a field left narrow
        {0.0f, 2.0f, {0, 0, 0, 0, 0, 0, 0, 0}},         // no field: no riders
    };
    for (const Case& c : cases)
        for (int ring = 0; ring < W::NUM_RINGS; ++ring)
            EXPECT_EQ(W::ridersOn(ring, c.width, c.scale), c.riders[ring]) << c.width << " " << c.scale << " ring " << ring;
}

TEST_F(AppleCoreWaveTest, TheFormationIsMadeAlikeEverywhereWithTheCoreLastAtItsCentre)
{
    const WaveCensus c = census(79);
    ASSERT_FALSE(HasFailure());
    for (NetRole* role : roles) {
        EXPECT_FLOAT_EQ(controllerOf(*role).viewFactor, W::SCALE);
        EXPECT_FLOAT_EQ(waveOf(*role)->scrollAngle, 0.0f);
        EXPECT_TRUE(waveOf(*role)->bBoss);
        EXPECT_TRUE(waveOf(*role)->bCleanSweepOffered);
    }
    const auto groups = censusObjectsOf<EnemyGroup>(*this, c);
    ASSERT_EQ(groups.size(), 1u);
    EnemyGroup* formation = groups[0];
    const auto paths = censusObjectsOf<PathObject>(*this, c);
    ASSERT_EQ(paths.size(), static_cast<size_t>(W::NUM_RINGS));
    for (size_t i = 0; i < paths.size(); ++i) {
        EXPECT_TRUE(paths[i]->bLoop) << "ring " << i;
        EXPECT_NEAR(paths[i]->speed, i % 2 == 0 ? 0.1f : -0.1f, 1e-3f) << "ring " << i;
    }
    // Riders by ring in the kinds' repeating order, each on its ring's path
    // relative to the group, spread evenly.
    const auto riders = censusObjectsOf<Barrier>(*this, c);
    ASSERT_EQ(riders.size(), 77u);
    const RuntimeClass* pattern[] = {&Barrier1::classRecord, &Barrier2::classRecord,         &Barrier3::classRecord,
                                     &BarrierAppleCore::classRecord, &Barrier3::classRecord, &Barrier2::classRecord};
    size_t next = 0;
    for (int ring = 0; ring < W::NUM_RINGS; ++ring) {
        const int n = W::ridersOn(ring, 1600.0f, 2.0f);
        for (int j = 0; j < n; ++j, ++next) {
            SCOPED_TRACE(testing::Message() << "ring " << ring << " rider " << j);
            Barrier* b = riders[next];
            EXPECT_EQ(b->getClass(), pattern[j % 6]);
            EXPECT_EQ(b->group.target, formation);
            EXPECT_TRUE(b->bNonEssential);
            auto* leg = dynamic_cast<MoverOnPath*>(static_cast<OvxBase*>(b->getMoverController()->firstChild));
            ASSERT_NE(leg, nullptr);
            EXPECT_EQ(leg->pathObject.target, paths[static_cast<size_t>(ring)]);
            EXPECT_EQ(leg->target.target, formation);
            EXPECT_NEAR(leg->offset, static_cast<float>(j) / static_cast<float>(n), 1e-3f);
        }
    }
    const auto cores = censusObjectsOf<BossAppleCore>(*this, c);
    ASSERT_EQ(cores.size(), 1u);
    EXPECT_EQ(static_cast<OvxBase*>(formation->lastChild), cores[0]) << "the core joins last";
    const auto enemies = censusObjectsOf<Enemy>(*this, c);
    EXPECT_EQ(enemies.back(), cores[0]) << "the core is the last enemy made";
    // The group glides from 2400 to 700 and keeps the core at its centre.
    frames(60 * 3);
    for (NetRole* role : roles) {
        auto* f = on<EnemyGroup>(*role, formation);
        auto* core = on<BossAppleCore>(*role, cores[0]);
        ASSERT_NE(f, nullptr);
        ASSERT_NE(core, nullptr);
        EXPECT_LT(f->position.x, 2400.0f);
        EXPECT_GT(f->position.x, 700.0f);
        EXPECT_NEAR(core->position.x, f->position.x, 0.5f);
        EXPECT_NEAR(core->position.y, f->position.y, 0.5f);
    }
    frames(60 * 12);
    EXPECT_NEAR(formation->position.x, 700.0f, 1.0f) << "at 50 x scale from the right edge";
}

namespace {

struct EndCase {
    const char* name;
    bool bCoreFirst;
    int satellites;
    double overAfter; // seconds from the core's death to the wave's end
    bool bSweep;
};

const EndCase END_CASES[] = {
    {"CoreFirst", true, 3, 2.0, false},
    {"EveryBarrierFirst", false, 0, 0.0, true},
};

struct AppleCoreEndTest : AppleCoreWaveTest, ::testing::WithParamInterface<EndCase> {};

} // namespace

TEST_P(AppleCoreEndTest, TheWholeWaveEndsWithTheCore)
{
    const EndCase& c = GetParam();
    runCampaign(79, GameController::STATE_WAVE_RUNNING, 10.0);
    ASSERT_EQ(gameState(server), GameController::STATE_WAVE_RUNNING);
    parkShips(300.0f, -400.0f);
    std::vector<int> barriers;
    int coreId = 0;
    for (BossAppleCore* core : inLayer<BossAppleCore>(server, GameControllerFace::LAYER_PLAY))
        coreId = static_cast<int>(core->objectUID);
    // The core is the group's member, not the layer's: find it there.
    for (EnemyGroup* g : inLayer<EnemyGroup>(server, GameControllerFace::LAYER_PLAY))
        for (BasicLink* m = g->firstChild; m; m = m->next) {
            auto* o = static_cast<OvxBase*>(m);
            if (dynamic_cast<BossAppleCore*>(o))
                coreId = static_cast<int>(o->objectUID);
            else if (dynamic_cast<Barrier*>(o))
                barriers.push_back(static_cast<int>(o->objectUID));
        }
    ASSERT_NE(coreId, 0);
    ASSERT_EQ(barriers.size(), 77u);
    const int before = satellitesOn(server);
    auto step = [&] {
        onServer([&] { shieldShips(); });
        frame();
    };
    if (!c.bCoreFirst) {
        for (int id : barriers) {
            killOnServer(dynamic_cast<Enemy*>(server.lookupObject(id)));
            step();
            ASSERT_FALSE(HasFailure());
        }
        for (int i = 0; i < 60; ++i)
            step();
        EXPECT_EQ(gameState(server), GameController::STATE_WAVE_RUNNING) << "barriers alone never end it";
    }
    killOnServer(dynamic_cast<Enemy*>(server.lookupObject(coreId)));
    step();
    step();
    for (NetRole* role : roles) {
        EXPECT_EQ(satellitesOn(*role), before + c.satellites);
        EXPECT_EQ(satelliteKinds(*role), satelliteKinds(server));
    }
    double after = 2 * testFrameStep;
    while (gameState(server) != GameController::STATE_WAVE_OVER && after < 5.0 && !HasFailure()) {
        step();
        after += testFrameStep;
    }
    EXPECT_NEAR(after, c.overAfter, 3 * testFrameStep);
    for (NetRole* role : roles) {
        EXPECT_EQ(gameState(*role), GameController::STATE_WAVE_OVER) << "the roles end together";
        for (int id : barriers)
            EXPECT_EQ(role->lookupObject(id), nullptr);
    }
    const Wave* w = waveOf(server);
    ASSERT_NE(w, nullptr);
    const WaveStatistics& s = controllerOf(server).waveStats;
    EXPECT_EQ(!w->bCleanSweepLost && s.enemiesSpawned == s.enemiesKilled, c.bSweep);
}

INSTANTIATE_TEST_SUITE_P(Waves, AppleCoreEndTest, ::testing::ValuesIn(END_CASES),
                         [](const ::testing::TestParamInfo<EndCase>& param) { return param.param.name; });
