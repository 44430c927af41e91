#pragma once
// Primary weapon type 6: forks in a fan that opens and shuts from volley to
// volley with the shot counter's sweep.
#include "game/player/Weapon.h"
#include "game/player/weapons/Volley.h"

#include <cstdint>

class UtensilPoker : public Weapon {
    OVX_DECLARE_CLASS();

public:
    static constexpr int TYPE = 6;
    enum Kind { SMALL, LARGE };

    UtensilPoker();

    // The shots of a level in spawn order with the sweep of `counter` (none
    // below 0; from 20 on the level-20 volley).
    static volley::Pattern pattern(int level, int32_t counter);

    void local_fire(const Vector3& position, float heading) override;
    // The weapon's fields, then the shot counter.
    void netReplicate(Packet& packet) override;

    int32_t shotCounter = 0;
};
