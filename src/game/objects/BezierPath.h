#pragma once
// A curve of cubic Bezier segments through knots (a position and a tangent
// each), evaluated by distance from its start in world units, in one of three
// styles: the curve, the polygon through the knots (linear), or the polygon's
// points with the curve's headings (mixed). Closed by its holder into a
// loop, after which distances wrap around its length. A member of its
// holder, never registered; it travels inside the holder's copy.
#include "engine/core/OvxBase.h"
#include "engine/present/Math3D.h"

#include <cstdint>

class BezierSegment;

class BezierPath : public OvxBase {
public:
    enum Style { CURVE = 0, LINEAR = 1, MIXED = 2 };

    BezierPath();
    ~BezierPath() override;
    BezierPath(const BezierPath&) = delete;
    BezierPath& operator=(const BezierPath&) = delete;

    // Empty again (no loop, no stored first knot, length 0); the style
    // stays.
    void clear();
    // The first knot is only stored; each later knot adds a segment from the
    // previous knot, whose tangent is the new segment's start handle.
    void addKnot(const Vector3& position, const Vector3& tangent);
    // Closes the path with a segment back to its start (the holder's step;
    // the path must have a segment).
    void close();
    bool isEmpty() const { return segments.firstChild == nullptr; }
    int countSegments() const { return segments.countChildren(); }

    // The segment that holds the distance (the last one past the end; null
    // for an empty path) and the fraction of its length as t.
    BezierSegment* findSegment(float distance, float* t) const;
    // The curve style; with the flags the path goes on in a straight line
    // past its end or before its start. Fatal on an empty path: a copy may
    // carry a path of no segment, so holders check isEmpty first and hold
    // their place.
    Vector3 evaluate(float distance, float* heading, bool bExtendPastEnd, bool bExtendBeforeStart) const;
    Vector3 evaluateLinear(float distance, float* heading) const;
    Vector3 evaluateMixed(float distance, float* heading) const;
    Vector3 evaluateStyle(float distance, float* heading) const;

    // The loop bit, the length (16-bit float), the segment count, then the
    // first segment's start and start tangent and every segment's end and
    // end tangent (x and y as 16-bit floats). A reader rebuilds the path and
    // takes its length from the rebuilt segments; it refuses a negative
    // count and stops at the first read error.
    void netReplicate(Packet& packet) override;
    // Debug drawing: the segments, then a heading mark running along the
    // path at 64 units a second.
    void render() override;
    void debugDraw();

    float length = 0.0f;
    int32_t style = CURVE;
    OvxBase segments; // its children are the segments, in order
    bool bLoop = false;
    bool bHasFirstKnot = false;
    Vector3 firstKnot;
    Vector3 firstKnotTangent;

private:
    void append(BezierSegment* segment);
    BezierSegment* firstSegment() const;
    BezierSegment* lastSegment() const;
};
