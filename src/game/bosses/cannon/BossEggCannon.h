#pragma once
// The egg cannon: a gun emplacement that slides in from the right edge and
// stays there. This base holds what both kinds share: the drawn cannon in
// the back layer (the boss itself is the muzzle frame over it), five
// circles, the hit and the death. Sizes scale with the play-field scale,
// which the boss takes as its own. Its minions and egg whites are its
// children, drawn behind it.
#include "game/objects/EnemyGroupDamageStage.h"

class BossEggCannonPart;
class Mover;
class Texture;

class BossEggCannon : public EnemyGroupDamageStage {
    OVX_DECLARE_CLASS();

public:
    static constexpr int NUM_STAGES = 5;
    static constexpr int BASE_POINTS = 50000;
    static constexpr int NUM_SHAPES = 5;
    struct Circle {
        float x, y, radius; // local units
    };
    static const Circle SHAPES[NUM_SHAPES];

    BossEggCannon();
    // The drawn cannon goes with the boss, on every machine.
    ~BossEggCannon() override;

    // The group's tick, then the drawn cannon on the boss's position.
    void tick(double time, double dt) override;
    // Enemy's part, maxHealth, the drawn cannon (object id; anything else
    // than a drawn cannon is taken as none).
    void netReplicate(Packet& packet) override;
    // Every machine: the drawn cannon, the scale, the five circles.
    void local_init() override;
    // The stage on a hit that leaves it alive; on clients a puff and the
    // "explosionSmall" (not for the killing hit).
    void local_onHit(GameObject* source, const Vector3& position, bool bKilled) override;
    // Points and drops, the bullets gone on every machine, the blast on
    // clients, the jolt.
    void local_onKilled(GameObject* killer) override;

    BossEggCannonPart* getCannonPart() const;

    Texture* cannonSprite = nullptr;
    ObjectRef cannonPart{this};

protected:
    // The play field's half width and height and its scale, as every
    // machine's controller holds them (the usual field without one).
    struct Field {
        float hw = 1200.0f, hh = 720.0f, s = 3.0f;
    };
    static Field field();
    // Clients: debris bursts along the right edge, thrown leftwards.
    static void debrisAlongRightEdge(const Field& f);
    // Every machine: no turning, placed at (x, 0) off the right edge.
    void placeOffRight(float x);
    // Every machine: a point leg to (x, 0) that blends in by `blendType` at
    // 0.25 a second over its 4 s.
    void queueSlide(float x, int blendType);
    // A registered, set-up leg replicated, spawned and queued.
    void queueLeg(Mover* leg);
};
