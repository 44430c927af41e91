#pragma once
// A Bezier leg that, each time it starts, builds a two-knot path from where
// the previous leg ended to a point drawn from the shared generator inside a
// rectangle: in units, or (when no bound exceeds 10 in size) in fractions of
// half the play field, centred on its middle.
#include "game/objects/movers/MoverBezier.h"

class MoverRandomBezier : public MoverBezier {
    OVX_DECLARE_CLASS();

public:
    // MoverBezier's part, the four bounds (raw 32-bit floats), the tangent
    // length (16-bit float), bAbsolute (bit).
    void netReplicate(Packet& packet) override;
    // Every machine: draws y, then x, from the shared generator and nothing
    // else; a start point in another enemy's frame is replaced by the origin.
    void local_start(const Vector3& startPosition, float startAngle, Enemy* startTarget) override;

    // Remote sender; the bounds travel exact (bounds that are not numbers
    // are refused), the speed and tangent length are rounded to 16 bits
    // first.
    void setup(float newSpeed, bool bNewRateGiven, float left, float top, float right, float bottom,
               float newTangentLength);
    virtual void local_setup(float newSpeed, bool bNewRateGiven, float left, float top, float right, float bottom,
                             float newTangentLength);

    // A bound larger than this in size makes the rectangle absolute.
    static constexpr float ABSOLUTE_BOUND = 10.0f;

    bool bAbsolute = false;
    float rectLeft = 0.0f;
    float rectTop = 0.0f;
    float rectRight = 0.0f;
    float rectBottom = 0.0f;
    float tangentLength = 0.0f; // units
};
