/*
 * Plays the sweep script on a wave. startWave puts the campaign into wave creation. Once the wave
 * runs, beforeFrame shields the ships, holds the enemies' attacks and kills the first enemy
 * holding the wave open every GAP frames. waveOver reports the end only after the wave was seen
 * running.
 */
#include "sweep/SweepScript.h"

#include "sweep/WaveHolders.h"
#include "waves/WaveTargets.h"
#include "waves/WaveWorld.h"

#include "engine/core/BasicLink.h"
#include "engine/core/RuntimeClassManager.h"
#include "game/flow/GameController.h"
#include "game/flow/MyRootObject.h"
#include "game/objects/Enemy.h"
#include "game/waves/WaveIndex.h"
#include "support/NetTestWorld.h"

namespace {

// A wave that ends the planet or the campaign goes to those states instead of STATE_WAVE_OVER.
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
    if (gc.OvxBase::state != GameController::STATE_WAVE_RUNNING)
        return;
    bFormed = true;
    shieldShipsOf(root);
    holdAttacksUnder(gc.getLayer(GameControllerFace::LAYER_PLAY));
    // running starts at 0, so with GAP 6 kills fall in the wave's running frames 0, 6, 12 and so
    // on.
    if (running++ % GAP != 0)
        return;
    if (Enemy* e = firstHolder(gc.getLayer(GameControllerFace::LAYER_PLAY))) {
        e->kill(nullptr);
        ++kills;
    }
}

bool SweepScript::waveOver(GameController& gc)
{
    // Only a wave seen running counts as over, so states from before it formed never end the run.
    bFormed = bFormed || gc.OvxBase::state == GameController::STATE_WAVE_RUNNING;
    return bFormed && leftTheWave(gc.OvxBase::state);
}

bool waveIsBuilt(int number)
{
    RuntimeClassManager* classes = RuntimeClassManager::getInstance();
    // The first use of the wave found decides: true if that class is registered. No use at all
    // gives false.
    for (const WaveClassInfo& c : WaveIndex::CLASSES)
        for (int i = 0; i < c.numUses; ++i)
            if (c.uses[i].wave == number)
                return classes->findById(c.classId) != nullptr;
    return false;
}
