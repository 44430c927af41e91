#pragma once
// Primary weapon type 4: crackling arcs that split into two angled beams from
// level 6 and three from level 20, each finding its own target.
#include "game/player/weapons/BeamWeapon.h"

class LightningFryer : public BeamWeapon {
    OVX_DECLARE_CLASS();

public:
    static constexpr int TYPE = 4;

    LightningFryer();
    Row row(int level) const override;
    OutletContinuous* makeOutlet() const override;
};
