#pragma once
// The Positron Stream's outlet: a winding ribbon beam, wide orange flares.
#include "game/player/weapons/OutletContinuous.h"

class OutletCrazyBeam : public OutletContinuous {
    OVX_DECLARE_CLASS();

public:
    static constexpr uint32_t GLINT_COLOUR = 0xFF8000FFu;

    OutletCrazyBeam();
    void local_hit(CollisionShape* shape, const Vector3& point) override;
    // Clients: the ribbon's width follows the intensity.
    void netPostReplicate() override;
};
