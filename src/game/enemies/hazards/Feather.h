#pragma once
// A huge drifting feather of the feather waves. Ordinary shots cannot hurt
// it: they push it and set it spinning, and the first hit shakes loose the
// coin it may carry. Only a blast (damage flags 32 alone) destroys it. It
// flies straight without movers and leaves once it has drifted out of sight.
#include "game/objects/Enemy.h"

#include <cstdint>

class Feather : public Enemy {
    OVX_DECLARE_CLASS();

public:
    static constexpr uint32_t BLAST_FLAG = 32;
    static constexpr float MIN_SPEED_AFTER_HIT = 75.0f; // units per second
    static constexpr float PUSH = 150.0f;
    static constexpr float MAX_SPIN = 6.2831855f; // radians per second

    Feather();

    // The drift and spin on every role; the server's off-screen rule; then
    // Enemy's tick.
    void tick(double time, double dt) override;
    // Enemy's part, velocity x and y and spin (16-bit floats), the coin type
    // (varint; 0 to 3, else the packet fails).
    void netReplicate(Packet& packet) override;
    // A shot that did no damage: the coin (once), the push, the sound.
    void local_onHitNoDamage(GameObject* source, const Vector3& hitPosition) override;
    void local_onKilled(GameObject* killer) override;

    // Sender; every machine runs local_construct. A coin type outside 0 to
    // 3 is fatal here.
    void construct(const Vector3& at, float speed, float heading, float scale, int coin);
    virtual void local_construct(const Vector3& at, float speed, float heading, float scale, int coin);
    // The server's correction, to the clients only; the server keeps the
    // values as the clients read them.
    void setMotion(const Vector3& at, const Vector3& newVelocity, float angle, float newSpin);
    void local_setMotion(const Vector3& at, const Vector3& newVelocity, float angle, float newSpin);

    static bool isCoinType(int t) { return t >= 0 && t <= 3; }

    Vector3 velocity;
    float spin = 0.0f; // radians per second
    int32_t coinType = 0;

private:
    // The server's decisions of a hit wait for the start of the feather's
    // next tick, before the move: its clients then take them before their
    // own move of that frame too. Until then the server flies on with what
    // its clients have.
    void releaseAfterHits();
    bool bMotionChanged = false;
    Vector3 pushedVelocity;
    float pushedSpin = 0.0f;
    int32_t releasedCoin = 0;
    Vector3 coinVelocity;
};
