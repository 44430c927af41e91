#pragma once
// What a chick lets fall: an animated dropping flying straight that hits the
// first ship it touches (radius 8) and ends there; removed off screen.
#include "game/player/DamageSource.h"

class Texture;

class BulletDroppings : public DamageSource {
    OVX_DECLARE_CLASS();

public:
    static constexpr float RADIUS = 8.0f;

    BulletDroppings();

    void tick(double time, double dt) override;
    // GameObject's part, then the speed as a 16-bit float.
    void netReplicate(Packet& packet) override;

    void launch(const Vector3& position, float heading, float speed);
    virtual void local_launch(const Vector3& position, float heading, float speed);

    Texture* animation = nullptr; // "bulletDroppings"
    float speed = 0.0f;
    float animationPhase = 0.0f;
};
