/*
 * Carries out the non-template steps of a wave script, and each one finds a controller, checks it
 * with OVX_CHECK and passes on one request. The constructor binds this machine's game controller
 * and copies its play-field bounds once, so halfWidth and halfHeight report the values from when
 * the script was built. Steps on an enemy go to that enemy's mover controller. queueRemoval makes,
 * registers and queues a removal leg.
 */
#include "game/waves/WaveScript.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/SystemUtils.h"
#include "engine/net/NetRole.h"
#include "game/flow/GameController.h"
#include "game/objects/Enemy.h"
#include "game/objects/GameFaces.h"
#include "game/objects/Mover.h"
#include "game/objects/MoverController.h"
#include "game/objects/movers/MoverRemove.h"

namespace {

GameController& scriptController()
{
    // dynamic_cast yields null when the current controller is not a GameController, and the check
    // below then reports the fault.
    auto* gc = dynamic_cast<GameController*>(currentGameController());
    OVX_CHECK(gc, L"A wave script runs without a game controller.");
    return *gc;
}

MoverController& controllerOf(Enemy& enemy)
{
    MoverController* mc = enemy.getMoverController();
    OVX_CHECK(mc, L"A wave script moves an enemy that was not set up.");
    return *mc;
}

} // namespace

// bounds is declared after controller in the class, so its initialiser reads a reference that is
// already bound.
WaveScript::WaveScript() : controller(scriptController()), bounds(controller.getPlayfieldBounds()) {}

OvxBase* WaveScript::layer(int which) const
{
    return controller.getLayer(which);
}

void WaveScript::queueRemoval(Enemy& enemy)
{
    auto* removal = new MoverRemove;
    registerNew(removal);
    queue(enemy, *removal);
}

void WaveScript::registerNew(OvxBase* object)
{
    THEROLE->registerObject(object, 0);
}

void WaveScript::post(OvxBase* object)
{
    object->netPostReplicateAll();
    object->netPostSpawnAll();
}

void WaveScript::attach(OvxBase* container, OvxBase* object)
{
    OVX_CHECK(container, L"A wave script spawns into a container the controller does not have.");
    container->netAddChild(object);
}

void WaveScript::placeAt(Enemy& enemy, float x, float y, float angle, Enemy* frame)
{
    controllerOf(enemy).placeAt(x, y, 0.0f, angle, frame);
}

void WaveScript::queue(Enemy& enemy, Mover& leg)
{
    controllerOf(enemy).queueMover(&leg);
}

void WaveScript::setLoop(Enemy& enemy, int loop)
{
    controllerOf(enemy).setLoop(loop);
}

void WaveScript::setRotationMode(Enemy& enemy, int mode)
{
    controllerOf(enemy).setRotationMode(mode);
}

void WaveScript::speech(int textId)
{
    controller.showPlayerSpeech(textId, std::wstring(), 0.0f);
}
