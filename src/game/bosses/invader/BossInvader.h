#pragma once
// One piece of the invader mothership: a block of the "invaderBoss" sheet
// moving in coarse 9-unit steps. While any of its three guards (the pieces
// below it) lives, hits do nothing and it never shoots; once they are gone
// it turns pink, takes damage and drops invader bullets. Every piece leaves
// a falling chunk; the last piece of its group also a satellite.
#include "game/objects/Enemy.h"

#include <cstdint>

class CollisionShape;

class BossInvader : public Enemy {
    OVX_DECLARE_CLASS();

public:
    static constexpr int NUM_GUARDS = 3;
    static constexpr int NUM_SKINS = 7; // frames of "invaderBoss"
    static constexpr int MAX_HEALTH = 2500;
    static constexpr float GRID = 9.0f;        // units
    static constexpr float BULLET_SPEED = 100.0f; // units per second
    static constexpr float CHUNK_SPEED = 100.0f;  // units per second
    static constexpr uint32_t EXPOSED_TINT = 0xFFFFD0FFu;

    BossInvader();

    // The path snapped to the grid; the server exposes the piece once its
    // guards are gone, the clients tint it; then Enemy's tick.
    void tick(double time, double dt) override;
    // Enemy's part, the three guards (references), skinIndex (varint; one
    // outside the sheet fails the copy).
    void netReplicate(Packet& packet) override;
    // Crash targets, then the picture of skinIndex.
    void netPostReplicate() override;
    // Points and drops; the server's chunk and, for the last piece of its
    // group, a satellite; the clients' sound.
    void local_onKilled(GameObject* killer) override;
    // An invader bullet straight down from 20 below, unless a guard lives.
    void local_attack(const Vector3& at, int param) override;

    // Remote senders; every machine runs the local_ body. A skin index
    // outside the sheet, or a guard that is not an enemy, is refused (logged)
    // on every machine.
    void setup(int skin);
    virtual void local_setup(int skin);
    void setGuards(Enemy* first, Enemy* second, Enemy* third);
    void local_setGuards(Enemy* first, Enemy* second, Enemy* third);

    static bool isSkin(int skin) { return skin >= 0 && skin < NUM_SKINS; }
    // The nearest multiple of GRID, halves away from zero.
    static float snap(float v);
    // Whether a dying piece is the last of its group: no other member is
    // still alive (one killed earlier in the same frame is still a child but
    // flagged dead). A piece in no group is the last.
    bool isLastOfGroup() const;
    bool isGuarded() const;
    // Its one shape (null before the set-up).
    CollisionShape* bodyShape() const;

    ObjectRef guards[NUM_GUARDS] = {ObjectRef{this}, ObjectRef{this}, ObjectRef{this}};
    int32_t skinIndex = 0;

private:
};
