#pragma once
// Primary weapon type 7, every new ship's gun: a very fast machine gun whose
// rate of fire rises and whose heat cost falls with the power level, up to
// level 10. Its barrels alternate with the shot counter; its sound and flash
// follow the alternative ship look.
#include "game/player/Weapon.h"
#include "game/player/weapons/Volley.h"

#include <cstdint>

class BoronRailgun : public Weapon {
    OVX_DECLARE_CLASS();

public:
    static constexpr int TYPE = 7;
    static constexpr float BULLET_SPEED = 3000.0f; // units per second
    enum Kind { M0, M1, M2 };

    BoronRailgun();

    // The shots of a level in spawn order, with the barrels of `counter`.
    static volley::Pattern pattern(int level, int32_t counter);
    // Seconds between held shots and heat per shot at `level`.
    static double intervalAt(int level);
    static float heatCostAt(int level);

    void local_fire(const Vector3& position, float heading) override;
    void local_setPowerLevel(int level) override;
    // The weapon's fields, then the shot counter.
    void netReplicate(Packet& packet) override;

    int32_t shotCounter = 0;
};
