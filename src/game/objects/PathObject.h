#pragma once
// A shared Bezier track with a clock of its own: its progress runs from 0 to
// 1 along the path at `speed` (fractions of the path a second) on every
// machine, and path legs ride it at offsets from that progress, so one
// object moves a whole train of enemies. Built by the server through its
// remote calls; a joining client gets a copy.
#include "engine/core/OvxBase.h"
#include "engine/present/Math3D.h"
#include "game/objects/BezierPath.h"

#include <cstdint>

class PathObject : public OvxBase {
    OVX_DECLARE_CLASS();

public:
    PathObject();
    ~PathObject() override;

    // OvxBase's tick, then the progress: wrapped into [0, 1) when looping,
    // clamped to [0, 1] otherwise.
    void tick(double time, double dt) override;
    // OvxBase's part, the path's own copy, style (varint), angle offset,
    // speed and progress (16-bit floats), loop (bit). A style outside 0-2
    // fails the packet.
    void netReplicate(Packet& packet) override;
    // Hands the style to the path.
    void netPostReplicate() override;

    // Remote senders (the server's); the values are rounded to the
    // message's 16 bits first, so the server flies the clients' numbers.
    void setMotion(int newStyle, float newSpeed, float newAngleOffset);
    void local_setMotion(int newStyle, float newSpeed, float newAngleOffset);
    void setLoop(bool b);
    void local_setLoop(bool b) { bLoop = b; }
    void addKnot(const Vector3& knot, const Vector3& tangent);
    void local_addKnot(const Vector3& knot, const Vector3& tangent);
    // Needs a segment to close on: fatal on the server, refused on receipt.
    void closePath();
    void local_closePath();

    // The point at progress + offset (wrapped or clamped like the progress)
    // and, when asked, the heading there plus angleOffset. False, and
    // nothing written, while the path has no segment.
    bool evaluateAt(Vector3& out, float offset, float* outHeading) const;
    // progress + offset wrapped into [0, 1) when looping, else clamped.
    float fractionAt(float offset) const;
    // Debug view (display bit 0x100): the linear strip and mark (styles 1
    // and 2), the curve's own drawing and mark (styles 0 and 2).
    void render() override;

    static constexpr int NUM_STYLES = 3;
    static bool isStyle(int s) { return s >= 0 && s < NUM_STYLES; }

    BezierPath path;
    int32_t style = 0;
    float angleOffset = 0.0f; // radians
    float speed = 0.0f;       // fractions of the path a second; may be negative
    float progress = 0.0f;    // 0 to 1
    bool bLoop = false;
};

// x brought into [0, 1) by its remainder (fmod): no loop, whatever its size.
float wrapUnitInterval(float x);
