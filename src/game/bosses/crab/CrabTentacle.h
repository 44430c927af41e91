#pragma once
// A crab's tentacle: an invisible enemy group placed in the crab's frame
// whose members are a chain of segments, root first. A pose gives each
// joint a target angle; the joints turn one after the other, each a little
// later and faster than the one before, which makes the tentacle whip. The
// launch and laser tentacles add a working tip after the limb.
#include "game/objects/EnemyGroup.h"

class CrabSegment;

class CrabTentacle : public EnemyGroup {
    OVX_DECLARE_CLASS();

public:
    // Each joint after the root starts this part of the previous joint's
    // period later ...
    static constexpr float DELAY_STEP = 0.125f;
    // ... and its period is this much of the previous one.
    static constexpr float PERIOD_STEP = 0.75f;
    // Members are 96 units apart along the previous member's axis.
    static constexpr float LINK_LENGTH = 96.0f;

    // The first member hangs from the tentacle's world matrix; then the
    // group's tick.
    void tick(double time, double dt) override;

    // Enemy::local_init, the root's place and angle in the crab's frame,
    // then the limb segments of `type` (1 to 3; another type builds none),
    // mirrored on the crab's left side (x < 0). Kinds call it first, then
    // add their tip.
    virtual void local_construct(const Vector3& at, float angle, int type);
    // Sender of this kind's construct message; every kind sends its own.
    virtual void construct(const Vector3& at, float angle, int type);

    // Sender of the pose message (five 16-bit floats); body local_setPose.
    void setPose(float a0, float a1, float a2, float a3, float speed);
    // Member k (counted from the tip, 0) turns to a_k (a3 for k >= 3) after
    // the delays above, the root at `speed` turns per second.
    virtual void local_setPose(float a0, float a1, float a2, float a3, float speed);

    // The members in order, root first (live ones).
    int countMembers() const;
    CrabSegment* memberAt(int index) const;
    // The last member: the working tip of launch and laser tentacles.
    CrabSegment* lastMember() const;

protected:
    // Makes a segment of `Kind` on every machine (register, construct,
    // post-replicate, post-spawn, addMember), returns it.
    template <class Kind>
    Kind* addSegment(const Vector3& at, float newScale, float newChainScale, bool bNewMirrored);
};
