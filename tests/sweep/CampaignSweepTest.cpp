// The whole campaign, one wave at a time, on a server and two clients in the
// campaign's own states, every frame compared (ids, classes, parents,
// states, positions, the replicated generator): each wave is made, formed
// and played until the controller leaves it, while the server kills, one at
// a time a few frames apart, the enemies in play that hold the wave open.
// The ships are shielded and the enemies' attack timers held, so no death
// interrupts a run. A wave whose enemies leave by themselves, or whose boss
// has a timed phase, simply runs on until its own end.
#include "sweep/WaveHolders.h"
#include "waves/WaveTargets.h"
#include "waves/WaveWorld.h"

#include "engine/core/BasicLink.h"
#include "engine/core/RuntimeClassManager.h"
#include "game/flow/Wave.h"
#include "game/objects/Enemy.h"
#include "game/objects/MoverController.h"
#include "game/objects/movers/MoverSpin.h"
#include "game/waves/WaveIndex.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int WAVES = 120;
constexpr double LIMIT = 400.0; // seconds of play before a wave counts as stuck
constexpr int GAP = 6;          // frames between two kills

// Whether a class of the game makes wave `number`.
bool waveIsBuilt(int number)
{
    RuntimeClassManager* classes = RuntimeClassManager::getInstance();
    for (const WaveClassInfo& c : WaveIndex::CLASSES)
        for (int i = 0; i < c.numUses; ++i)
            if (c.uses[i].wave == number)
                return classes->findById(c.classId) != nullptr;
    return false;
}

bool leftTheWave(int state)
{
    return state == GameController::STATE_WAVE_OVER || state == GameController::STATE_PLANET_CLEARED ||
           state == GameController::STATE_CAMPAIGN_WON;
}

// MoverSpin's server corrects the clients' angle only now and then, so what
// rides a spin, and what is shot off or dropped from it, stands a little
// apart on the clients (the spin waves' own tests compare those within a
// tolerance). Once a wave has shown a spin, positions drop out of the
// comparison; ids, classes, parents, states, health and the generator stay.
bool bSpinSeen = false;

bool holdsSpin(OvxBase* node)
{
    for (BasicLink* c = node ? node->firstChild : nullptr; c; c = c->next) {
        auto* o = static_cast<OvxBase*>(c);
        auto* e = dynamic_cast<Enemy*>(o);
        MoverController* mc = e ? e->getMoverController() : nullptr;
        if ((mc && dynamic_cast<MoverSpin*>(mc->getActiveMover())) || holdsSpin(o))
            return true;
    }
    return false;
}

void describeSweptObject(OvxBase& object, ObjectView& view)
{
    describeWaveObject(object, view);
    if (bSpinSeen)
        view.bHasPosition = false, view.x = view.y = view.z = 0.0f;
}

struct CampaignSweepTest : WaveWorld, ::testing::WithParamInterface<int> {
    CampaignSweepTest()
    {
        bSpinSeen = false;
        describeObject = &describeSweptObject;
    }
};

} // namespace

TEST_P(CampaignSweepTest, TheWaveEndsWithEveryMachineInStep)
{
    const int number = GetParam();
    ASSERT_TRUE(waveIsBuilt(number)) << "no class makes wave " << number;
    int kills = 0, running = 0;
    bool bFormed = false;
    onServer([&] {
        controllerOf(server).setWave(number);
        controllerOf(server).setState(GameController::STATE_WAVE_CREATION, 0.0);
    });
    double played = 0.0;
    for (; played < LIMIT; played += testFrameStep) {
        onServer([&] {
            GameController& gc = controllerOf(server);
            if (!bSpinSeen)
                bSpinSeen = holdsSpin(gc.getLayer(GameControllerFace::LAYER_PLAY)) ||
                            holdsSpin(gc.getLayer(GameControllerFace::LAYER_WAVE));
            if (gc.OvxBase::state != GameController::STATE_WAVE_RUNNING)
                return;
            bFormed = true;
            shieldShips();
            holdAttacksUnder(gc.getLayer(GameControllerFace::LAYER_PLAY));
            if (running++ % GAP != 0)
                return;
            if (Enemy* e = firstHolder(gc.getLayer(GameControllerFace::LAYER_PLAY))) {
                e->kill(nullptr);
                ++kills;
            }
        });
        frame();
        if (HasFailure())
            return;
        if (bFormed && leftTheWave(controllerOf(server).OvxBase::state))
            break;
    }
    ASSERT_TRUE(bFormed) << "wave " << number << " never began";
    ASSERT_LT(played, LIMIT) << "wave " << number << " did not end; kills " << kills;
    // The clients leave the wave in the same frame.
    for (NetRole* role : roles)
        EXPECT_EQ(controllerOf(*role).OvxBase::state, controllerOf(server).OvxBase::state);
    RecordProperty("seconds", std::to_string(played));
    RecordProperty("kills", std::to_string(kills));
}

INSTANTIATE_TEST_SUITE_P(EveryWave, CampaignSweepTest, ::testing::Range(0, WAVES),
                         [](const ::testing::TestParamInfo<int>& param) { return "wave" + std::to_string(param.param); });
