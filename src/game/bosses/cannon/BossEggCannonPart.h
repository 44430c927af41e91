#pragma once
// The drawn cannon: frame 0 of "bossEggCannon" at three times its size, in
// the back layer behind everything else. It has no life of its own: its boss
// puts it on its own position every tick.
#include "engine/present/Renderable.h"

class BossEggCannonPart : public Renderable {
    OVX_DECLARE_CLASS();

public:
    static constexpr float PART_SCALE = 3.0f;

    BossEggCannonPart();
    // Nothing: no state, no children of its own.
    void tick(double time, double dt) override;
};
