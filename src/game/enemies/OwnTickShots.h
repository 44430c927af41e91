#pragma once
// Shots an enemy's own tick makes on the server join a layer (bullets) that
// has already had its turn in this frame, while a client makes them from
// the call before its layers' turns. The enemy wraps its Enemy::tick in
// enter/leave and hands each shot it links to catchUp: on the server the
// shot gets the turn it missed, so that both copies fly alike.
#include "engine/core/OvxBase.h"
#include "engine/net/NetRole.h"

class OwnTickShots {
public:
    void enter(double time, double dt)
    {
        bInTick = true;
        tickTime = time;
        tickDt = dt;
    }
    void leave() { bInTick = false; }
    void catchUp(OvxBase& shot) const
    {
        NetRole* role = THEROLE;
        if (bInTick && role && role->isServer && !shot.bDead)
            shot.tick(tickTime, tickDt);
    }

private:
    bool bInTick = false;
    double tickTime = 0.0;
    double tickDt = 0.0;
};
