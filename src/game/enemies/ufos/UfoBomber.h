#pragma once
// The UFO that lays eggs: on its timer (5 to 20 s) one egg aimed at a
// random player's ship from a point up to 30 units aside; none when that
// player has no ship. A passenger rides along; shot down, a chicken bails
// out.
#include "engine/present/Renderable.h"
#include "game/enemies/ufos/Ufo.h"

class UfoBomber : public Ufo {
    OVX_DECLARE_CLASS();

public:
    static constexpr float EGG_SPEED = 150.0f;  // units per second
    static constexpr float EGG_OFFSET = 30.0f;  // units either side of the aim line

    UfoBomber();
    void tick(double time, double dt) override;
    void render() override;
    // planet x 200 + 1000.
    void local_init() override;
    // Server: the egg. Clients: "eggDrop".
    void local_attack(const Vector3& at, int param) override;
    void local_onKilled(GameObject* killer) override;

    static int healthFor(int planet) { return planet * 200 + 1000; }

    Renderable passengerBody;

private:
};
