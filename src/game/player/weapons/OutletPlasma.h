#pragma once
// The Plasma Rifle's outlet: a smooth arc that turns noisy while it hits.
#include "game/player/weapons/OutletContinuous.h"

class OutletPlasma : public OutletContinuous {
    OVX_DECLARE_CLASS();

public:
    static constexpr uint32_t GLINT_COLOUR = 0xFFFF00FFu;

    OutletPlasma();
    void local_hit(CollisionShape* shape, const Vector3& point) override;
};
