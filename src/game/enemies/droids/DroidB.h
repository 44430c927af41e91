#pragma once
// The droid that fires: a bolt at a random player's ship 3.0 s after its
// timer starts, then every 1.5 s.
#include "game/enemies/droids/Droid.h"

class DroidB : public Droid {
    OVX_DECLARE_CLASS();

public:
    static constexpr float BOLT_SPEED = 256.0f; // units per second

    DroidB();

    // Server: a bolt aimed at a random player's ship (none without a player
    // or a ship). Clients: "zap3" while the droid is seen.
    void local_attack(const Vector3& at, int param) override;

private:
};
