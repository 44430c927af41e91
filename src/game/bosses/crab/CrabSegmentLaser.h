#pragma once
// The laser emitter at the tip of a laser tentacle. A shot makes a golden
// tapering beam on every machine that stays attached to the tip: each tick
// the beam starts 30 units out along the tip's axis and points along it, so
// the beam sweeps as the tentacle turns. Only the last shot's beam follows;
// an earlier one still alive stays where it was left.
#include "game/bosses/crab/CrabSegment.h"

class CrabSegmentLaser : public CrabSegment {
    OVX_DECLARE_CLASS();

public:
    static constexpr float SHAPE_X = -38.0f, SHAPE_Y = -2.0f, SHAPE_RADIUS = 24.0f;
    static constexpr float MUZZLE_X = 30.0f;          // units along the tip's axis
    static constexpr float BEAM_SPREAD = 0.19634955f; // pi/16

    CrabSegmentLaser();

    // The segment's tick, then the beam follows the muzzle.
    void tick(double time, double dt) override;
    // The segment's part, then the beam (reference: null or a tapering beam).
    void netReplicate(Packet& packet) override;
    // The segment's part, then the shape (radius scaled by chainScale).
    void local_construct(const Vector3& at, float newScale, float newChainScale, bool bNewMirrored) override;
    void construct(const Vector3& at, float newScale, float newChainScale, bool bNewMirrored) override;

    // Sender: the duration (seconds) travels as a 32-bit float.
    void fireLaser(double duration);
    // A beam living `duration` seconds into the bullet layer; clients with
    // the effects detail on add sparks and a crackle at the muzzle. A
    // duration not above 0 or not finite fires nothing (logged).
    void local_fireLaser(double duration);

    // Whether a duration can be fired (its inverse is the beam's rate).
    static bool isDuration(double duration);
    // Where the beam starts now (world).
    Vector3 muzzlePoint();

    ObjectRef beam{this}; // a BulletTaper; cleared when it ends
};
