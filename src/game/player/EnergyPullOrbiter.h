#pragma once
// An orbiter drawn as a strip of energy bent along its orbit; hidden on the
// server.
#include "game/player/ShipOrbiter.h"

class ArcQuad;

class EnergyPullOrbiter : public ShipOrbiter {
    OVX_DECLARE_CLASS();

public:
    static constexpr float STRIP_WIDTH = 64.0f; // without a skin: the source sprite's width
    static constexpr int SEGMENTS = 8;

    // The skin, an arc strip from "energyPull2:0", where this machine has
    // the sprite.
    EnergyPullOrbiter();
    void netPostReplicate() override;
    void local_equip(OvxBase* player, float newRadius, float newAngularSpeed, float newPhaseOffset) override;
    // The strip's bend: its width over the radius; 0 (unbent) for an orbit of
    // no radius.
    static float bendFor(float width, float orbitRadius);
    ArcQuad* getStrip() const;

    float bend = 0.0f;

protected:
    float facingFor(float a) const override { return a + 1.5707964f; }

private:
    // Bends the strip to the orbit, its left edge's middle on the orbit point.
    void bendToOrbit();
};
