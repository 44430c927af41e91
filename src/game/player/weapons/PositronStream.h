#pragma once
// Primary weapon type 9: one winding positron beam from the nose.
#include "game/player/weapons/BeamWeapon.h"

class PositronStream : public BeamWeapon {
    OVX_DECLARE_CLASS();

public:
    static constexpr int TYPE = 9;

    PositronStream();
    Row row(int level) const override;
    OutletContinuous* makeOutlet() const override;
};
