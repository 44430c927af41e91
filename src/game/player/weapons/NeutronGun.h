#pragma once
// Primary weapon type 1: rows of green neutron bolts, all parallel to the
// heading, growing from one to five and hardening with the power level.
#include "game/player/Weapon.h"
#include "game/player/weapons/Volley.h"

class NeutronGun : public Weapon {
    OVX_DECLARE_CLASS();

public:
    static constexpr int TYPE = 1;
    enum Kind { N0, N1, N2 };

    NeutronGun();

    // The shots of a level in spawn order (none below 0; from 20 on the
    // level-20 volley).
    static volley::Pattern pattern(int level);

    void local_fire(const Vector3& position, float heading) override;
};
