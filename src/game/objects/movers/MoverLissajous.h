#pragma once
// A 3:2 Lissajous loop around the point where the leg started, shrinking
// linearly to that point: with a scale rate v the leg lasts 1 / v seconds
// (without one it loops at full size for ever). The heading stays as it
// started.
#include "engine/present/InterpolatedValue.h"
#include "game/objects/Mover.h"

class MoverLissajous : public Mover {
    OVX_DECLARE_CLASS();

public:
    // Mover's part, centre x, y, radius, rate, the scale's own copy without
    // its type (rate, from, to, t), start phase and phase (16-bit floats).
    void netReplicate(Packet& packet) override;
    void step(double time, double dt) override;
    void local_start(const Vector3& startPosition, float startAngle, Enemy* startTarget) override;

    // Remote sender; values rounded to 16 bits first.
    void setup(float newRadius, float newRate, float scaleRate, float newStartPhase);
    virtual void local_setup(float newRadius, float newRate, float scaleRate, float newStartPhase);

    Vector3 centre;
    float radius = 0.0f; // units
    float rate = 0.0f;   // loops a second
    InterpolatedValue scale{1.0f, 0, true, false};
    float startPhase = 0.0f; // 0 to 1
    float phase = 0.0f;      // 0 to 1
};
