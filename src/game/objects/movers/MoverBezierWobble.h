#pragma once
// A Bezier leg that sways across its path on a cosine and lets its heading
// swing with the sway. The sway phase is not reset by a start: a repeated
// leg sways on where it left off.
#include "game/objects/movers/MoverBezier.h"

class MoverBezierWobble : public MoverBezier {
    OVX_DECLARE_CLASS();

public:
    // MoverBezier's part, amplitude, sway rate, heading factor, phase (16-bit
    // floats).
    void netReplicate(Packet& packet) override;
    void step(double time, double dt) override;

    // Remote sender; every value rounded to the message's 16 bits first.
    void setup(float newSpeed, bool bNewRateGiven, float amplitude, double phaseRate, float phase,
               float headingFactor);
    virtual void local_setup(float newSpeed, bool bNewRateGiven, float amplitude, double phaseRate, float phase,
                             float headingFactor);

    float swayAmplitude = 0.0f;     // units
    double swayRate = 0.0;          // radians a second
    float swayHeadingFactor = 0.0f; // 0: the path's heading; 1: swings a quarter turn
    float swayPhase = 0.0f;         // radians
};
