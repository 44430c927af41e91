/*
 * Implements the server's turn clock and the scroll-turn request. serverTurnDue counts time only
 * on the server, and turnScroll does nothing when no game controller is current.
 */
#include "game/waves/streams/ScrollTurns.h"

#include "game/flow/GameController.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MachineRole.h"

bool ScrollTurns::serverTurnDue(double dt)
{
    if (!onServer())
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
