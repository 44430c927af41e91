#include "game/waves/streams/ScrollTurns.h"

#include "engine/net/NetRole.h"
#include "game/flow/GameController.h"
#include "game/objects/GameFaces.h"

bool ScrollTurns::serverTurnDue(double dt)
{
    NetRole* role = THEROLE;
    if (!role || !role->isServer)
        return false;
    runTime += dt;
    turnTimer += dt;
    if (turnTimer < turnInterval)
        return false;
    turnTimer = 0.0;
    return true;
}

void ScrollTurns::turnScroll(float angle, float rate)
{
    if (auto* gc = static_cast<GameController*>(currentGameController()))
        gc->setScrollDirection(angle, rate);
}
