#pragma once
// The invaders' shot: it flies straight from its true position, but is drawn
// (and hits, radius 10) at that position snapped to a grid of 10 units, so
// that it steps like an old arcade sprite.
#include "game/player/DamageSource.h"

class BulletInvader : public DamageSource {
    OVX_DECLARE_CLASS();

public:
    static constexpr float RADIUS = 10.0f;
    static constexpr float GRID = 10.0f;

    BulletInvader();

    // The nearest multiple of the grid, halves away from zero.
    static float snapped(float v);

    void tick(double time, double dt) override;
    // GameObject's part, the true x and y (z is 0) and the speed, all as
    // 16-bit floats.
    void netReplicate(Packet& packet) override;

    void launch(const Vector3& position, float heading, float speed);
    virtual void local_launch(const Vector3& position, float heading, float speed);

    Vector3 exactPosition;
    float speed = 0.0f;
};
