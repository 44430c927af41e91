#pragma once
// An orbiter shaped like a frying pan; it swings through its frames and back
// once a second on clients.
#include "game/player/ShipOrbiter.h"

class FryingPan : public ShipOrbiter {
    OVX_DECLARE_CLASS();

public:
    FryingPan();
    void tick(double time, double dt) override;
    void local_equip(OvxBase* player, float newRadius, float newAngularSpeed, float newPhaseOffset) override;
    // The frame of n for an animation phase in [0, 1).
    static int frameFor(float phase, int frames);

    float animPhase = 0.0f; // this machine's own, [0, 1)

protected:
    float facingFor(float a) const override { return a - 1.5707964f; }
};
