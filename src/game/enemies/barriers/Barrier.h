#pragma once
// An armoured bar that waves set up as walls, shields and fortifications:
// it soaks up shots (never more than 500 a hit), shows three stages of
// damage, and breaks with sparks and a bang. It stands where its controller
// puts it; tied to an anchor it goes, without a kill, once the anchor is
// gone. The kinds (Barrier1 to Barrier6, BarrierAppleCore) differ only in
// the numbers of their table row.
#include "engine/core/ObjectRef.h"
#include "game/objects/EnemyDamageStage.h"

#include <cstdint>

class Texture;

class Barrier : public EnemyDamageStage {
    OVX_DECLARE_CLASS();

public:
    enum Kind { KIND_1, KIND_2, KIND_3, KIND_4, KIND_5, KIND_6, KIND_APPLE_CORE, NUM_KINDS };
    static constexpr int32_t MAX_DAMAGE_PER_HIT = 500;

    // The bare base (from a spawn): no look, no circles.
    Barrier();

    // The flight program's position and angle; on the server the anchor's
    // rule; then Enemy's tick.
    void tick(double time, double dt) override;
    // Enemy's part, the maximum health (varint), the anchor, the anchor bit,
    // arc and angle offset (16-bit floats). An anchor that is not a
    // play-field object fails the packet.
    void netReplicate(Packet& packet) override;
    // The stage and look, then the clients' clang.
    void local_onHit(GameObject* source, const Vector3& hitPosition, bool bKilled) override;
    void local_onKilled(GameObject* killer) override;
    // Left standing at the wave's end: the clean sweep is lost.
    void local_vanish() override;
    // Frame frameBase + stage of the sheet, straight or bent by the arc.
    void updateDamageStageSkin() override;

    // Sender; every machine runs local_construct. The anchor is a play-field
    // object or null.
    void construct(OvxBase* newAnchor, float healthFactor, float newScale, float newArc, float newAngleOffset);
    virtual void local_construct(OvxBase* newAnchor, float healthFactor, float newScale, float newArc,
                                 float newAngleOffset);

    // The health of a kind on a planet with a placement factor.
    static int32_t healthOf(int kind, int planet, float healthFactor);

    int32_t baseHealth = 0;
    float hitPitch = 0.0f;
    int32_t frameBase = 0;
    Texture* sheet = nullptr;
    ObjectRef anchor{this};
    bool bDiesWithAnchor = false;
    float arc = 0.0f;         // radians of bend; 0 is straight
    float angleOffset = 0.0f; // radians

protected:
    // The kinds' constructors: the row of `kind`.
    explicit Barrier(int kind);

private:
    int kind = -1;
};
