#pragma once
// A fragile floating bomb with a sparking fuse: one shot destroys it, and
// when the destroyer belongs to a player it bursts into a shockwave that
// hits every enemy within its blast radius, for that player.
#include "game/objects/Enemy.h"

class Bomb : public Enemy {
    OVX_DECLARE_CLASS();

public:
    static constexpr int32_t HEALTH = 10;
    static constexpr int32_t BLAST_START_DAMAGE = 2000;
    static constexpr int32_t BLAST_END_DAMAGE = 200;
    static constexpr uint32_t BLAST_FLAGS = 32;
    static constexpr float BLAST_RATE = 1.0f; // progress per second

    Bomb();

    // The flight program (position only), the fuse's sparks on clients,
    // then Enemy's tick.
    void tick(double time, double dt) override;
    // Enemy's part, then the blast radius (16-bit float).
    void netReplicate(Packet& packet) override;
    // Enemy's kill, then the server's shockwave (only for a killer with a
    // player), the clients' ring and bang.
    void local_onKilled(GameObject* killer) override;

    // Sender; every machine runs local_construct.
    void construct(float radius);
    virtual void local_construct(float radius);

    double fuseTimer = 0.0;     // seconds since the last spark
    double fuseInterval = 0.05; // seconds between sparks
    float blastRadius = 0.0f;
};
