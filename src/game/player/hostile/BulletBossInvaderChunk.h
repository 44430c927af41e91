#pragma once
// A piece of the invader mothership flung off when it dies: one picture of
// its sheet, tinted, spinning a radian a second as it flies straight; it hits
// the first ship it touches (radius 18) and, at high detail, trails small
// squares behind it on the clients.
#include "game/player/DamageSource.h"

#include <cstdint>

class BulletBossInvaderChunk : public DamageSource {
    OVX_DECLARE_CLASS();

public:
    static constexpr float RADIUS = 18.0f;

    BulletBossInvaderChunk();

    void tick(double time, double dt) override;
    // GameObject's part, the frame (a signed variable-length integer) and the
    // speed as a 16-bit float.
    void netReplicate(Packet& packet) override;
    // The picture of `frame` (every machine).
    void netPostReplicate() override;

    // `frame` is an index into the sheet "invaderBoss"; a received one
    // outside the sheet is clamped into it.
    void launch(int32_t frame, const Vector3& position, float heading, float speed);
    virtual void local_launch(int32_t frame, const Vector3& position, float heading, float speed);

    double trailTimer = 0.0;
    double trailInterval = 0.1; // seconds
    int32_t frame = 0;
    float speed = 0.0f;
};
