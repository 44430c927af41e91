#pragma once
// The shooting barrier that guards the apple-core boss: a red bolt straight
// along -x every 3 to 7 seconds.
#include "game/enemies/barriers/Barrier.h"

class BarrierAppleCore : public Barrier {
    OVX_DECLARE_CLASS();

public:
    static constexpr float BOLT_SPEED = 256.0f; // units per second

    BarrierAppleCore();

    // A red bolt at angle pi from the given position, on every machine.
    void local_attack(const Vector3& at, int param) override;

private:
};
