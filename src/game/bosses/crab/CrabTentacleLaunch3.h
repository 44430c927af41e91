#pragma once
// A launch tentacle with its own rest, swing-back and throw poses.
#include "game/bosses/crab/CrabTentacleLaunch.h"

class CrabTentacleLaunch3 : public CrabTentacleLaunch {
    OVX_DECLARE_CLASS();

public:
    // (a0, a1, a2) of poses 1 to 3; the tip takes a0.
    static const float POSES[3][3];

    void applyPose(int kind) override;
    void construct(const Vector3& at, float angle, int type) override;
};
