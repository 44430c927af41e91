#pragma once
// The common enemy shot: a small animated energy ball flying straight at a
// constant speed that hits the first ship it touches and ends there, and is
// removed off screen. The numbered classes give the sheet, the variants a
// tint or a size (the hit radius is 8 x size).
//
// Spawned bare (no sheet) it flies but draws no frame.
#include "game/player/DamageSource.h"

class Texture;

class BulletBolt : public DamageSource {
    OVX_DECLARE_CLASS();

public:
    static constexpr float RADIUS = 8.0f; // at size 1

    BulletBolt();
    ~BulletBolt() override;

    void tick(double time, double dt) override;
    // GameObject's part, then the speed as a 16-bit float.
    void netReplicate(Packet& packet) override;

    // Sender: every machine runs local_launch (z is not carried: 0).
    void launch(const Vector3& position, float heading, float speed);
    virtual void local_launch(const Vector3& position, float heading, float speed);

    float hitRadius() const { return RADIUS * size; }
    // For the variants' constructors: size and scale together.
    void setSize(float factor);

    Texture* animation = nullptr; // the sheet; none in the bare class
    float animationRate = 1.0f;   // cycles per second
    float size = 1.0f;
    float animationPhase = 0.0f;  // [0, 1)
    float speed = 0.0f;           // units per second
};
