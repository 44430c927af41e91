#pragma once
// Primary weapon type 5: one heavy plasma beam from the nose.
#include "game/player/weapons/BeamWeapon.h"

class PlasmaRifle : public BeamWeapon {
    OVX_DECLARE_CLASS();

public:
    static constexpr int TYPE = 5;

    PlasmaRifle();
    Row row(int level) const override;
    OutletContinuous* makeOutlet() const override;
};
