#pragma once
// A crab tentacle with a launcher tip and its own throw cycle. An attack
// (speed, delay, launches, cargo) swings the tentacle back (release, state
// 2), then loads the tip, picks a target player and throws (state 3), then
// releases again, until its launches are done; then it rests (state 1).
// Every step lasts 1 / poseSpeed seconds. The kinds give the three poses.
#include "game/bosses/crab/CrabTentacle.h"

#include <cstdint>

class CrabSegmentLaunch;

class CrabTentacleLaunch : public CrabTentacle {
    OVX_DECLARE_CLASS();

public:
    static constexpr int STATE_REST = 1;
    static constexpr int STATE_RELEASE = 2;
    static constexpr int STATE_THROW = 3;
    static constexpr int POSE_REST = 1;
    static constexpr int POSE_SWING = 2;
    static constexpr int POSE_THROW = 3;
    static constexpr float TIP_X = 96.0f;

    // Enemy's part; state (integer); timeInState (32-bit float); poseSpeed
    // (16-bit float); launchesLeft; cargoType. A state outside 0..3, a
    // poseSpeed not above 0 or a time that is not finite fails the copy; an
    // unknown cargo type is taken as empty (logged).
    void netReplicate(Packet& packet) override;
    void local_onStateChange() override;
    // The limb, the launcher tip (chainScale 0.75 after two members, else
    // 0.5625), then the rest pose at once.
    void local_construct(const Vector3& at, float angle, int type) override;
    void construct(const Vector3& at, float angle, int type) override;

    // Pose 1 rest, 2 swing back, 3 throw; nothing here, and nothing for any
    // other kind in the kinds.
    virtual void applyPose(int kind);

    // Sender of the attack message: speed (16-bit float), delay (32-bit
    // float), launches, cargo type.
    void startAttack(float speed, double delay, int launches, int cargo);
    // A speed not above 0 (or not finite) is refused; an unknown cargo type
    // throws nothing.
    void local_startAttack(float speed, double delay, int launches, int cargo);

    // The tip; null when the tentacle has no launcher as its last member.
    CrabSegmentLaunch* getLaunchSegment() const;
    // The swish's pitch factor: 1 at speed 0.5 (and below), 2 at 1.0 (and above).
    static float swishPitch(float poseSpeed);

    float poseSpeed = 1.0f; // poses per second
    int32_t launchesLeft = 0;
    int32_t cargoType = 0;

protected:
    // setPose with the row `kind` (1 to 3) of a table of (a0, a1, a2), a3 =
    // 0 and poseSpeed.
    void applyPoseRow(const float (&poses)[3][3], int kind);
};
