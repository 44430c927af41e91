#pragma once
// One cubic segment of a Bezier path: its end points, their handles, its
// approximate length and a table of headings, computed once when it is
// made. Not registered: paths make their segments on every machine.
#include "engine/core/OvxBase.h"
#include "engine/present/Math3D.h"

#include <vector>

class BezierSegment : public OvxBase {
public:
    // P0 = start, P1 = start + startTangent, P2 = end - endTangent, P3 = end.
    BezierSegment(const Vector3& start, const Vector3& startTangent, const Vector3& end, const Vector3& endTangent);

    // The length of the polyline through the points at t = 0, 1/7, ...,
    // 6/7 and the end; the headings at those t and at 1.
    void calcLength();
    // The point at t (clamped to [0, 1]).
    Vector3 pointAt(float t) const;
    // Interpolated from the table the short way round; not wrapped.
    float getHeadingAt(float t) const;
    // Debug drawing (the engine's debug flag 0x100): the curve in red, the
    // two handles in green, and a heading mark that runs along the segment
    // every 8 seconds.
    void render() override;

    float length = 0.0f;
    Vector3 start;
    Vector3 startTangent;
    Vector3 end;
    Vector3 endTangent;
    int numSamples = 8;
    std::vector<float> headings; // radians
};
