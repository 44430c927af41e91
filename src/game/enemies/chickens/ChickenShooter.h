#pragma once
// A tougher chicken that fires a bolt at a random player instead of laying
// eggs, never more than pi/8 off straight back against the scroll.
#include "game/enemies/chickens/Chicken.h"

class ChickenShooter : public Chicken {
    OVX_DECLARE_CLASS();

public:
    static constexpr float BOLT_SPEED = 128.0f;     // units per second
    static constexpr float MUZZLE_DISTANCE = 10.0f; // units towards the target

    ChickenShooter();

    // The server aims at a random player's ship and fires; every machine
    // plays the zap.
    void local_attack(const Vector3& at, int param) override;
};
