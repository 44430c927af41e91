#pragma once
// Primary weapon type 3: a fast-repeating gun whose barrels alternate with
// the shot counter and whose bullets grow heavier with the power level.
#include "game/player/Weapon.h"
#include "game/player/weapons/Volley.h"

#include <cstdint>

class VulcanChaingun : public Weapon {
    OVX_DECLARE_CLASS();

public:
    static constexpr int TYPE = 3;
    static constexpr float BULLET_SPEED = 1000.0f; // units per second
    enum Kind { G0, G1, G2 };

    VulcanChaingun();

    // The shots of a level in spawn order, with the barrels and the centre
    // step of `counter`.
    static volley::Pattern pattern(int level, int32_t counter);

    void local_fire(const Vector3& position, float heading) override;
    // The weapon's fields, then the shot counter.
    void netReplicate(Packet& packet) override;

    int32_t shotCounter = 0;
};
