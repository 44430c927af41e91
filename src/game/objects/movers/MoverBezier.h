#pragma once
// A leg that follows its own Bezier path by eased progress: the distance
// along the path is its length times the eased progress, so an out-and-back
// easing flies there and back. Built by addKnot (and closePath for a loop)
// before it is queued.
#include "game/objects/BezierPath.h"
#include "game/objects/movers/MoverProgress.h"

#include <cstdint>

class MoverBezier : public MoverProgress {
    OVX_DECLARE_CLASS();

public:
    // MoverProgress's part, the path's own copy, the style (varint; one
    // outside 0-2 fails the packet).
    void netReplicate(Packet& packet) override;
    void netPostReplicate() override;
    // Debug view: the mixed style's knots, then the leg's path.
    void render() override;
    // The progress step, then the point and heading of the path. A path
    // without a segment (a copy taken before the knots came) holds still.
    void step(double time, double dt) override;
    // Progress 0 and the rate: the speed itself when given, else speed over
    // the path's length. The start point and angle are not used.
    void local_start(const Vector3& startPosition, float startAngle, Enemy* startTarget) override;

    // Remote senders; knots rounded to the message's 16 bits first, z not
    // carried. closePath needs a segment (fatal on the server, refused on
    // receipt); a style outside 0-2 is refused.
    void setPathStyle(int newStyle);
    void local_setPathStyle(int newStyle);
    void addKnot(const Vector3& knot, const Vector3& tangent);
    void local_addKnot(const Vector3& knot, const Vector3& tangent);
    void closePath();
    void local_closePath();

    BezierPath path;
    int32_t pathStyle = 0;
};
