#pragma once
// Primary weapon type 0, the default gun: ion balls in a fan that widens and
// hardens with the power level.
#include "game/player/Weapon.h"
#include "game/player/weapons/Volley.h"

class IonBlaster : public Weapon {
    OVX_DECLARE_CLASS();

public:
    static constexpr int TYPE = 0;
    enum Kind { SMALL, LARGE };

    IonBlaster();

    // The shots of a level in spawn order (none below 0; from 20 on the
    // level-20 volley).
    static volley::Pattern pattern(int level);

    void local_fire(const Vector3& position, float heading) override;
};
