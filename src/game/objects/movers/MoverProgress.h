#pragma once
// A leg with a progress from 0 to 1 that grows at `rate` a second and is
// eased by one of the easing types; it finishes when the progress reaches 1.
// The base of the Bezier and to-point legs, which derive the rate when they
// start.
#include "game/objects/Mover.h"

#include <cstdint>

class MoverProgress : public Mover {
    OVX_DECLARE_CLASS();

public:
    // Mover's part, bRateGiven (bit), speed, rate, progress (16-bit floats),
    // the easing type (varint; one outside 0-8 fails the packet).
    void netReplicate(Packet& packet) override;
    // The progress step: progress += rate x dt, finished at 1 or more, then
    // clamped to [0, 1]. An infinite rate (a leg of no length) finishes on
    // the first step.
    void step(double time, double dt) override;
    // Progress back to 0; the rate is the kinds' business.
    void local_start(const Vector3& startPosition, float startAngle, Enemy* startTarget) override;

    // Remote senders; floats rounded to the message's 16 bits first. A type
    // outside 0-8 is refused.
    void setSpeed(float newSpeed, bool bNewRateGiven);
    virtual void local_setSpeed(float newSpeed, bool bNewRateGiven);
    void setInterpolation(int type);
    void local_setInterpolation(int type) { interpolationType = type; }

    // speed / length, where a leg of no length gets an infinite rate of the
    // speed's sign (0 counts as forwards), so that it ends on its first step.
    static float rateOver(float speed, float length);

    bool bRateGiven = false;
    float speed = 0.0f;    // units a second, or progress a second when bRateGiven
    float rate = 0.0f;     // progress a second
    float progress = 0.0f; // 0 to 1
    int32_t interpolationType = 0;
};
