#pragma once
// The UFO that shoots: two cyan bolts in a narrow fan against the scroll
// direction on its attack timer (5 to 20 s). Shot down, a chick bails out.
#include "game/enemies/ufos/Ufo.h"

class UfoGunner : public Ufo {
    OVX_DECLARE_CLASS();

public:
    UfoGunner();
    // planet x 200 + 500.
    void local_init() override;
    // Parameter 0 only: the two bolts and "zap4".
    void local_attack(const Vector3& at, int param) override;
    void local_onKilled(GameObject* killer) override;

    static int healthFor(int planet) { return planet * 200 + 500; }
    // The direction of bolt i (0 or 1) for a scroll direction.
    static float boltAngle(float scrollDirection, int i);

private:
};
