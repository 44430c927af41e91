#pragma once
// A drifting, tumbling rock of a burst star in three sizes (0 small,
// 1 medium, 2 large) and nine shapes. Shot to pieces, a medium or large
// chunk splits into two one size smaller flying apart and leaves a floating
// coin of its size; a small one crumbles. The server removes a chunk that is
// out of sight beyond the play field and still heading away.
//
// The kind, rotation and spin come from the replicated generator in the
// construct call, so every machine agrees; a size or kind from the wire
// outside its table fails the command.
#include "game/objects/Enemy.h"

class SupernovaChunk : public Enemy {
    OVX_DECLARE_CLASS();

public:
    static constexpr int NUM_SIZES = 3;
    // The shapes, one per frame of the sheet "supernova".
    static constexpr int NUM_KINDS = 9;
    static constexpr int HEALTH = 10;

    SupernovaChunk();

    void tick(double time, double dt) override;
    // Enemy's part, velocity x and y (16-bit floats; z reads 0), size and
    // kind (signed varints; outside their tables the copy fails), spin
    // (16-bit float).
    void netReplicate(Packet& packet) override;
    // Crash targets, points by size and wave, the kind's frame.
    void netPostReplicate() override;
    void local_onKilled(GameObject* killer) override;

    // Sender (every machine runs local_construct with the numbers as
    // carried). A size outside 0 to 2 is fatal here and refused from the
    // wire.
    void construct(int size, const Vector3& at, float speed, float direction);
    virtual void local_construct(int size, const Vector3& at, float speed, float direction);

    static bool isSize(int size) { return size >= 0 && size < NUM_SIZES; }
    static bool isKind(int kind) { return kind >= 0 && kind < NUM_KINDS; }
    // The base scale of a size at play-field scale 1.
    static float sizeScale(int size);
    static int pointsFor(int size, int waveInPlanet);
    // Half the angle between a chunk's two pieces: pi/8 for a large chunk,
    // pi/16 for a medium one.
    static float splitAngle(int size);
    // Whether a chunk at `at` with `v` has left `rect` (left, top, right,
    // bottom) for good.
    static bool isLeaving(const Vector3& at, const Vector3& v, float left, float top, float right, float bottom);

    int32_t chunkKind = 0;
    int32_t chunkSize = 2;
    Vector3 velocity;
    float spin = 0.0f; // radians per second
};
