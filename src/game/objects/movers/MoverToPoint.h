#pragma once
// An eased straight move from where the previous leg ended to an end point,
// heading along the line; easings that overshoot are clamped to the ends.
#include "game/objects/movers/MoverProgress.h"

class MoverToPoint : public MoverProgress {
    OVX_DECLARE_CLASS();

public:
    // MoverProgress's part, start x, y and end x, y (16-bit floats).
    void netReplicate(Packet& packet) override;
    void step(double time, double dt) override;
    // Debug view: the line, grey at its start, in world units.
    void render() override;
    // Rate: the speed when given, else speed over the line's length (a line
    // of no length ends on the first step).
    void local_start(const Vector3& startPosition, float startAngle, Enemy* startTarget) override;

    // Remote sender; values rounded to 16 bits first, z not carried.
    void setup(float newSpeed, bool bNewRateGiven, const Vector3& end);
    virtual void local_setup(float newSpeed, bool bNewRateGiven, const Vector3& end);

    Vector3 startPoint;
    Vector3 endPoint;
};
