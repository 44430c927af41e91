#include "sweep/SweepScript.h"

#include "sweep/WaveHolders.h"
#include "waves/WaveTargets.h"
#include "waves/WaveWorld.h"

#include "engine/core/BasicLink.h"
#include "engine/core/RuntimeClassManager.h"
#include "game/flow/GameController.h"
#include "game/flow/MyRootObject.h"
#include "game/objects/Enemy.h"
#include "game/objects/MoverController.h"
#include "game/objects/movers/MoverSpin.h"
#include "game/waves/WaveIndex.h"
#include "support/NetTestWorld.h"

namespace {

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

bool leftTheWave(int state)
{
    return state == GameController::STATE_WAVE_OVER || state == GameController::STATE_PLANET_CLEARED ||
           state == GameController::STATE_CAMPAIGN_WON;
}

} // namespace

void SweepScript::startWave(GameController& gc, int number)
{
    gc.setWave(number);
    gc.setState(GameController::STATE_WAVE_CREATION, 0.0);
}

void SweepScript::beforeFrame(MyRootObject& root)
{
    GameController& gc = *root.getController();
    if (!bSpinSeen)
        bSpinSeen = holdsSpin(gc.getLayer(GameControllerFace::LAYER_PLAY)) ||
                    holdsSpin(gc.getLayer(GameControllerFace::LAYER_WAVE));
    if (gc.OvxBase::state != GameController::STATE_WAVE_RUNNING)
        return;
    bFormed = true;
    shieldShipsOf(root);
    holdAttacksUnder(gc.getLayer(GameControllerFace::LAYER_PLAY));
    if (running++ % GAP != 0)
        return;
    if (Enemy* e = firstHolder(gc.getLayer(GameControllerFace::LAYER_PLAY))) {
        e->kill(nullptr);
        ++kills;
    }
}

bool SweepScript::waveOver(GameController& gc)
{
    bFormed = bFormed || gc.OvxBase::state == GameController::STATE_WAVE_RUNNING;
    return bFormed && leftTheWave(gc.OvxBase::state);
}

bool waveIsBuilt(int number)
{
    RuntimeClassManager* classes = RuntimeClassManager::getInstance();
    for (const WaveClassInfo& c : WaveIndex::CLASSES)
        for (int i = 0; i < c.numUses; ++i)
            if (c.uses[i].wave == number)
                return classes->findById(c.classId) != nullptr;
    return false;
}

void dropPosition(ObjectView& view)
{
    view.bHasPosition = false;
    view.x = view.y = view.z = 0.0f;
}
