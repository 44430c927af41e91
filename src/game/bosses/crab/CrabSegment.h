#pragma once
// One joint of a crab's tentacle: an enemy drawn as one sprite that hangs at
// the end of the member before it (whose world matrix is its post-matrix)
// and turns about its own origin towards the target angle a pose gives it,
// once that turn's delay has run out. Segments get no health, so hits on
// them deal nothing; their shapes are crash targets and hurt ships. The
// plain limb, the launcher tip and the laser tip derive from it.
#include "engine/present/InterpolatedValue.h"
#include "game/objects/Enemy.h"

class CrabSegment : public Enemy {
    OVX_DECLARE_CLASS();

public:
    static constexpr int TURN_EASING = 5;

    CrabSegment();

    // The pending turn's countdown, the joint's angle as rotation, the next
    // member's post-matrix, then Enemy's tick.
    void tick(double time, double dt) override;
    // Enemy's part, turnDelay (32-bit float), targetAngle, chainScale
    // (16-bit floats), the joint's rate, from, to and progress (32-bit
    // floats), bMirrored. A number that is not finite or a chainScale not
    // above 0 fails the copy.
    void netReplicate(Packet& packet) override;

    // Enemy::local_init; the position in the previous member's frame (z 0),
    // the uniform scale, chainScale and bMirrored. Kinds add their shapes.
    virtual void local_construct(const Vector3& at, float newScale, float newChainScale, bool bNewMirrored);
    // Sender of this kind's construct message; every kind sends its own.
    virtual void construct(const Vector3& at, float newScale, float newChainScale, bool bNewMirrored);

    // Sender of the turn message; body local_setTargetAngle.
    void setTargetAngle(float angle, float delay, float rate);
    // The rate applies at once (to a turn under way too); the angle, negated
    // on a mirrored segment and brought into [-pi, pi), waits `delay` s.
    void local_setTargetAngle(float angle, float delay, float rate);

    // `a` brought into [-pi, pi) by whole turns.
    static float normalizeAngle(float a);
    // The next member of the tentacle (the next live sibling), or null.
    Renderable* nextMember() const;

    bool bMirrored = false;
    // The scale of the chain before the segment; the tips size their shape
    // and cargo by it.
    float chainScale = 1.0f;
    // Radians; never wrapped while it turns, so a turn from 3 pi/4 to
    // -3 pi/4 runs through 0.
    InterpolatedValue turnAngle{1.0f, TURN_EASING, true, false};
    double turnDelay = -1.0; // seconds; negative: no turn pending
    float targetAngle = 0.0f;
};
