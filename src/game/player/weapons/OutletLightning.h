#pragma once
// The Lightning Fryer's outlet: a crackling arc that sags while it hits.
#include "game/player/weapons/OutletContinuous.h"

class OutletLightning : public OutletContinuous {
    OVX_DECLARE_CLASS();

public:
    static constexpr uint32_t GLINT_COLOUR = 0xFFFFFFFFu;

    OutletLightning();
    void local_hit(CollisionShape* shape, const Vector3& point) override;
};
