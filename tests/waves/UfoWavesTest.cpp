// The UFO waves on a server and two clients: wave 21's gunners and the beam
// UFOs of waves 44 and 83 fly in from beyond a side edge to a stop on the
// same height, attack and fly back out, removed without a kill.
#include "waves/CensusObjects.h"
#include "waves/WaveWorld.h"

#include "game/enemies/ufos/Ufo.h"
#include "game/flow/GameController.h"
#include "game/flow/MyRootObject.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/movers/MoverAttack.h"
#include "game/objects/movers/MoverToPoint.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct SortieCase {
    int wave;
    int ufos;
    int attacksEach;
    float halfW, halfH;     // of the wave's field
    float stopLow, stopHigh; // of the stop's distance along the flight, in half widths
    float yLow, yHigh;       // in half heights
};

struct UfoWaveTest : WaveWorld, ::testing::WithParamInterface<SortieCase> {};

} // namespace

TEST_P(UfoWaveTest, EachUfoEntersBeyondAnEdgeStopsOnItsHeightAttacksAndFliesBack)
{
    const SortieCase& c = GetParam();
    const WaveCensus census = this->census(c.wave);
    ASSERT_FALSE(HasFailure());
    const auto ufos = censusObjectsOf<Ufo>(*this, census);
    const auto points = censusObjectsOf<MoverPoint>(*this, census);
    const auto legs = censusObjectsOf<MoverToPoint>(*this, census);
    const auto attacks = censusObjectsOf<MoverAttack>(*this, census);
    ASSERT_EQ(static_cast<int>(ufos.size()), c.ufos);
    ASSERT_EQ(points.size(), ufos.size());
    ASSERT_EQ(legs.size(), 2 * ufos.size());
    ASSERT_EQ(static_cast<int>(attacks.size()), c.attacksEach * c.ufos);
    int fromLeft = 0;
    for (size_t i = 0; i < ufos.size(); ++i) {
        SCOPED_TRACE(i);
        const Vector3 entry = points[i]->position;
        const Vector3 stop = legs[2 * i]->endPoint;
        const Vector3 back = legs[2 * i + 1]->endPoint;
        EXPECT_NEAR(std::fabs(entry.x), 1.1f * c.halfW, 0.5f);
        const float d = entry.x < 0.0f ? 1.0f : -1.0f; // the way it flies in
        fromLeft += d > 0.0f;
        const float along = d * stop.x / c.halfW;
        EXPECT_GE(along, c.stopLow - 0.002f);
        EXPECT_LT(along, c.stopHigh + 0.002f);
        EXPECT_NEAR(stop.y, entry.y, 0.2f) << "one height throughout";
        EXPECT_GE(entry.y, c.yLow * c.halfH - 0.2f);
        EXPECT_LT(entry.y, c.yHigh * c.halfH + 0.2f);
        EXPECT_NEAR(back.x, entry.x, 0.5f);
        EXPECT_NEAR(back.y, entry.y, 0.2f);
        if (c.attacksEach == 2) {
            EXPECT_EQ(attacks[2 * i]->attackParam, -1) << "the warning first";
            EXPECT_EQ(attacks[2 * i + 1]->attackParam, 0);
        } else {
            EXPECT_EQ(attacks[i]->attackParam, 0);
        }
    }
    EXPECT_GT(fromLeft, 0);
    EXPECT_LT(fromLeft, c.ufos);
}

// Stops: 21 between a quarter width on the entry side and three quarters
// beyond the centre; 44 and 83 between 0.7 before and 0.2 beyond it.
INSTANTIATE_TEST_SUITE_P(Waves, UfoWaveTest,
                         ::testing::Values(SortieCase{21, 12, 1, 400.0f, 240.0f, -0.25f, 0.75f, -0.25f, 0.8f},
                                           SortieCase{44, 12, 2, 400.0f, 240.0f, -0.7f, 0.2f, -0.5f, 0.8f},
                                           SortieCase{83, 16, 2, 600.0f, 360.0f, -0.7f, 0.2f, -0.5f, 0.8f}),
                         [](const ::testing::TestParamInfo<SortieCase>& param) {
                             return "Wave" + std::to_string(param.param.wave);
                         });

namespace {

// A UFO in view, or what a shot one left: the pilots who bailed out roam
// until they are shot too.
Enemy* firstInView(OvxBase& list)
{
    for (BasicLink* c = list.firstChild; c; c = c->next) {
        auto* o = static_cast<OvxBase*>(c);
        if (auto* g = dynamic_cast<EnemyGroup*>(o)) {
            if (Enemy* e = firstInView(*g))
                return e;
        } else if (auto* e = dynamic_cast<Enemy*>(o); e && !e->bDead && e->health > 0 && e->bEssential &&
                                                      std::fabs(e->position.x) < 300.0f) {
            return e;
        }
    }
    return nullptr;
}

struct UfoRun {
    int wave;
    bool bShoot;
};

struct UfoRunTest : WaveWorld, ::testing::WithParamInterface<UfoRun> {};

} // namespace

TEST_P(UfoRunTest, TheWholeWaveAgreesEveryFrameAndEndsTogether)
{
    const UfoRun& c = GetParam();
    int shot = 0;
    const double played = runCampaign(c.wave, GameController::STATE_WAVE_OVER, 80.0, [&](GameController& gc) {
        shieldShips();
        if (c.bShoot)
            if (Enemy* e = firstInView(*gc.getLayer(GameControllerFace::LAYER_PLAY))) {
                e->kill(nullptr);
                ++shot;
            }
    });
    for (NetRole* role : roles)
        ASSERT_EQ(controllerOf(*role).OvxBase::state, GameController::STATE_WAVE_OVER) << "after " << played << " s";
    if (c.bShoot) {
        EXPECT_GT(shot, 5);
    } else {
        EXPECT_EQ(controllerOf(server).waveStats.enemiesKilled, 0) << "every UFO flew back out";
    }
}

INSTANTIATE_TEST_SUITE_P(Waves, UfoRunTest,
                         ::testing::Values(UfoRun{21, false}, UfoRun{21, true}, UfoRun{44, false}, UfoRun{83, false},
                                           UfoRun{83, true}),
                         [](const ::testing::TestParamInfo<UfoRun>& param) {
                             return "Wave" + std::to_string(param.param.wave) +
                                    (param.param.bShoot ? std::string("Shot") : std::string("Unshot"));
                         });
