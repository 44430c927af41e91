#pragma once
// An enemy that records its hooks, for the enemy and group tests.
#include "game/objects/Enemy.h"

#include <vector>

class ProbeEnemy : public Enemy {
    OVX_DECLARE_CLASS();

public:
    // Records what the enemy had when it went, on whichever machine.
    ~ProbeEnemy() override;
    void tick(double time, double dt) override;
    void local_onHit(GameObject* source, const Vector3& position, bool bKilled) override;
    void local_onHitNoDamage(GameObject* source, const Vector3& position) override;
    void local_vanish() override { ++numVanished; }
    void local_attack(const Vector3& position, int param) override;

    struct Attack {
        double time;
        Vector3 position;
        int param;
    };
    int numHits = 0;
    int numNoDamage = 0;
    int numVanished = 0;
    bool bLastHitKilled = false;
    Vector3 lastHitPosition; // of a hit with or without damage
    double clock = 0.0; // the time of the current tick
    bool bFollowController = true; // takes the controller's position each tick
    std::vector<Attack> attacks;

    struct Departure {
        int health;
        int numHits;
        bool bLastHitKilled;
    };
    static std::vector<Departure> departed;
};
