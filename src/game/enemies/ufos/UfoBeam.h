#pragma once
// The UFO that beams: an attack leg with parameter -1 shows a warning beam
// straight ahead (on the clients only; it hurts nothing), one with
// parameter 0 fires a blue taper beam along it. It has no attack timer.
#include "game/enemies/ufos/Ufo.h"

class UfoBeam : public Ufo {
    OVX_DECLARE_CLASS();

public:
    static constexpr int PARAM_WARNING = -1;
    static constexpr int PARAM_BEAM = 0;

    UfoBeam();
    // planet x 250 + 1500.
    void local_init() override;
    void local_attack(const Vector3& at, int param) override;

    static int healthFor(int planet) { return planet * 250 + 1500; }

private:
};
