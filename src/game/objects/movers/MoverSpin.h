#pragma once
// A leg that stays where the previous leg ended and turns at a speed. Every
// machine turns it; every 100th network tick the server rounds its angle to
// a 16-bit float and sends it, so every machine turns on from the same
// number (a joiner's copy agrees from the next correction on).
#include "game/objects/Mover.h"

class MoverSpin : public Mover {
    OVX_DECLARE_CLASS();

public:
    // Mover's part, the spin speed (16-bit float).
    void netReplicate(Packet& packet) override;
    // The server's correction (its angle rounded to 16 bits, then sent),
    // then the turn, kept in [0, 2 pi).
    void step(double time, double dt) override;
    void local_start(const Vector3& startPosition, float startAngle, Enemy* startTarget) override;

    // Remote sender; the speed rounded to 16 bits first.
    void setSpinSpeed(float radiansPerSecond);
    virtual void local_setSpinSpeed(float radiansPerSecond) { spinSpeed = radiansPerSecond; }
    // The clients' correction (they alone run it).
    void local_setAngle(float newAngle) { angle = newAngle; }

    // Network ticks between corrections.
    static constexpr int CORRECTION_TICKS = 100;

    float spinSpeed = 0.0f; // radians a second
};
