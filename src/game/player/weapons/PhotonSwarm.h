#pragma once
// Primary weapon type 8: every volley releases four streaks that snake
// forward along random curves. The power level speeds up the rate of fire,
// lowers the heat cost and from 20 on hardens the streaks.
#include "game/player/Weapon.h"
#include "game/player/weapons/Volley.h"

class PhotonSwarm : public Weapon {
    OVX_DECLARE_CLASS();

public:
    static constexpr int TYPE = 8;
    static constexpr int NUM_STREAKS = 4;
    static constexpr int DRAWS_PER_VOLLEY = 12; // from the shared generator
    static constexpr float BULLET_SPEED = 1000.0f; // path units per second
    enum Kind { SMALL, LARGE };

    PhotonSwarm();

    // The four streaks of a level in spawn order (every level, negative ones
    // too; the large kind from 20 on).
    static volley::Pattern pattern(int level);
    // Seconds between held shots and heat per shot at `level`.
    static double intervalAt(int level);
    static float heatCostAt(int level);

    void local_fire(const Vector3& position, float heading) override;
    void local_setPowerLevel(int level) override;
    // The weapon's fields, then the fire interval and refire delay as raw
    // floats (a joining copy fires at the exact rate).
    void netReplicate(Packet& packet) override;
};
