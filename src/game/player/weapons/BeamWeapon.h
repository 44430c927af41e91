#pragma once
// The base of the weapons that fire continuous beams (Positron Stream,
// Lightning Fryer, Plasma Rifle): the fire edges switch its outlets on and
// off, and each shot is one damage pass of every outlet on the server.
// Nothing is spawned per shot. The outlets are the weapon's children, rebuilt
// alike on every machine whenever the power level is set.
#include "game/player/Weapon.h"

#include <vector>

class OutletContinuous;

class BeamWeapon : public Weapon {
    OVX_DECLARE_CLASS();

public:
    // One outlet of a power level: its place (forward, side) in the ship's
    // frame, its angle offset (radians), damage and intensity.
    struct Place {
        float forward = 0.0f;
        float side = 0.0f;
        float angle = 0.0f;
        int damage = 0;
        float intensity = 0.0f;
        bool operator==(const Place&) const = default;
    };
    using Row = std::vector<Place>;

    // Server: every outlet's damage pass in child order, then the recoil.
    void shoot() override;
    void beginFire() override;
    void endFire() override;
    // Every machine: every outlet becomes active or inactive.
    virtual void local_beginFire();
    virtual void local_endFire();
    // Every machine: the level, then the level's outlets in place of the old.
    void local_setPowerLevel(int level) override;

    // The kind's outlets of a level (none below 0, none for the bare base).
    virtual Row row(int level) const;
    // A new outlet of the kind's class (null for the bare base).
    virtual OutletContinuous* makeOutlet() const;
    // The kind's full wedge angle (radians).
    float spread = 0.0f;

    std::vector<OutletContinuous*> outlets() const;
};
