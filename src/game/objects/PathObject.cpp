/*
 * The server's setMotion, setLoop, addKnot and closePath quantize their arguments into a call
 * object. On receipt, isAcceptable checks the style or that the path is not empty, and execute
 * then runs the matching local_ method. tick advances progress by speed, wrapping or clamping it.
 * fractionAt and evaluateAt turn progress plus an offset into a distance along the BezierPath by
 * its length. netReplicate carries the path and the motion fields, netPostReplicate then copies
 * the style into the path, and render draws the debug view.
 */
#include "game/objects/PathObject.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/Packet.h"
#include "engine/core/PropertyAdders.h"
#include "engine/core/PropertyBool.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyFloat.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/present/VertexBuffer.h"
#include "game/objects/DebugLines.h"
#include "game/objects/movers/LegCall.h"
#include "game/objects/movers/LegDebugDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(PathObject, OvxBase, 0x65285ca8u)

namespace {

using PathCall = LegCall<PathObject>;

// Carries style, speed and angle offset. A style outside 0 to NUM_STYLES - 1 is refused before
// execute runs, because local_setMotion itself checks nothing.
class SetMotionCall : public PathCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doInt(style);
        packet.doFloat(speed);
        packet.doFloat(angleOffset);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        addIntProperty(container, L"", &style);
        container->addChild(new PropertyFloat(L"", 0, &speed));
        container->addChild(new PropertyFloat(L"", 0, &angleOffset));
    }
    bool isAcceptable() const override { return RPC::isAcceptable() && PathObject::isStyle(style); }
    void execute() override { leg()->local_setMotion(style, speed, angleOffset); }

    int style = 0;
    float speed = 0.0f;
    float angleOffset = 0.0f;
};
OVX_DEFINE_CLASS_RAW_ID(SetMotionCall, RPC, 0xe0665110u)

class SetLoopCall : public PathCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doBool(flag);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyBool(L"", 0, &flag));
    }
    void execute() override { leg()->local_setLoop(flag); }

    bool flag = false;
};
OVX_DEFINE_CLASS_RAW_ID(SetLoopCall, RPC, 0xb04bbe7au)

class AddKnotCall : public PathCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doFloat(x);
        packet.doFloat(y);
        packet.doFloat(tx);
        packet.doFloat(ty);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        for (float* f : {&x, &y, &tx, &ty})
            container->addChild(new PropertyFloat(L"", 0, f));
    }
    // The knot and tangent travel as x and y only, so the receiver rebuilds both with a z of 0.
    void execute() override { leg()->local_addKnot({x, y, 0.0f}, {tx, ty, 0.0f}); }

    float x = 0.0f;
    float y = 0.0f;
    float tx = 0.0f;
    float ty = 0.0f;
};
OVX_DEFINE_CLASS_RAW_ID(AddKnotCall, RPC, 0xd53c921eu)

class ClosePathCall : public PathCall {
    OVX_DECLARE_CLASS();

public:
    // Only a path with a segment can be closed.
    bool isAcceptable() const override { return RPC::isAcceptable() && !leg()->path.isEmpty(); }
    void execute() override { leg()->local_closePath(); }
};
OVX_DEFINE_CLASS_RAW_ID(ClosePathCall, RPC, 0x6776b13bu)

} // namespace

float wrapUnitInterval(float x)
{
    // For example, -0.25 leaves a remainder of -0.25 and becomes 0.75, while 2.3 becomes 0.3.
    float r = std::fmod(x, 1.0f);
    if (r < 0.0f)
        r += 1.0f;
    // A tiny negative remainder rounds up to 1 itself, which is 0.
    if (r >= 1.0f)
        r = 0.0f;
    return r;
}

PathObject::PathObject() = default;

PathObject::~PathObject() = default;

void PathObject::tick(double time, double dt)
{
    OvxBase::tick(time, dt);
    // speed * dt is summed in double and then narrowed to float. With speed 0.1, dt 0.5 and
    // progress 0.9 the sum is 0.95. With dt 2.5 it is 1.15, which becomes 0.15 when looping and 1
    // otherwise.
    const float p = static_cast<float>(speed * dt + progress);
    // A non-finite sum keeps the old progress rather than storing NaN or infinity.
    if (!std::isfinite(p))
        return;
    progress = bLoop ? wrapUnitInterval(p) : std::clamp(p, 0.0f, 1.0f);
}

void PathObject::netReplicate(Packet& packet)
{
    OvxBase::netReplicate(packet);
    path.netReplicate(packet);
    // The values go through locals so that a failed packet or a refused style leaves every field
    // as it was. When writing, the same locals carry the current values out.
    int s = style;
    float a = angleOffset;
    float v = speed;
    float p = progress;
    bool loop = bLoop;
    packet.doInt(s);
    packet.doFloat(a);
    packet.doFloat(v);
    packet.doFloat(p);
    packet.doBool(loop);
    // After a write there is nothing to store back, and after a read error the locals may hold
    // nothing worth keeping.
    if (packet.bWriting || packet.bError)
        return;
    if (!isStyle(s)) {
        OVX_LOG(L"Refused a path style of %d.", s);
        packet.fail();
        return;
    }
    style = s;
    angleOffset = a;
    speed = v;
    progress = p;
    bLoop = loop;
}

void PathObject::netPostReplicate()
{
    OvxBase::netPostReplicate();
    // Copies the replicated style into the path so that the path's own style matches the object's
    // once a copy arrives.
    path.style = style;
}

void PathObject::setMotion(int newStyle, float newSpeed, float newAngleOffset)
{
    SetMotionCall m;
    m.style = newStyle;
    m.speed = Packet::quantizeFloat(newSpeed);
    m.angleOffset = Packet::quantizeFloat(newAngleOffset);
    m.call(this);
}

// Writes without checking the style; the style is validated only by the call's isAcceptable on
// receipt.
void PathObject::local_setMotion(int newStyle, float newSpeed, float newAngleOffset)
{
    style = newStyle;
    speed = newSpeed;
    angleOffset = newAngleOffset;
}

void PathObject::setLoop(bool b)
{
    SetLoopCall m;
    m.flag = b;
    m.call(this);
}

void PathObject::addKnot(const Vector3& knot, const Vector3& tangent)
{
    AddKnotCall m;
    m.x = Packet::quantizeFloat(knot.x);
    m.y = Packet::quantizeFloat(knot.y);
    m.tx = Packet::quantizeFloat(tangent.x);
    m.ty = Packet::quantizeFloat(tangent.y);
    m.call(this);
}

void PathObject::local_addKnot(const Vector3& knot, const Vector3& tangent)
{
    path.addKnot(knot, tangent);
}

void PathObject::closePath()
{
    OVX_ASSERT_TEXT(!path.isEmpty(), L"!segments.isEmpty()");
    ClosePathCall m;
    m.call(this);
}

void PathObject::local_closePath()
{
    path.close();
    // Closing implies looping, so from now on progress wraps past the end instead of stopping at
    // 1.
    bLoop = true;
}

float PathObject::fractionAt(float offset) const
{
    // For example, progress 0.9 with offset 0.2 gives 0.1 when looping and 1 otherwise.
    const float p = progress + offset;
    return bLoop ? wrapUnitInterval(p) : std::clamp(p, 0.0f, 1.0f);
}

void PathObject::render()
{
    constexpr float MARK = 8.0f; // units, each arm of the "+"
    constexpr uint32_t MARK_COLOUR = 0xc0ffffffu;
    if (!isPathDebugShown() || path.isEmpty())
        return;
    auto drawMark = [&](const Vector3& p) {
        drawDebugLines({{p.x - MARK, p.y, p.z, MARK_COLOUR, 0, 0},
                        {p.x + MARK, p.y, p.z, MARK_COLOUR, 0, 0},
                        {p.x, p.y - MARK, p.z, MARK_COLOUR, 0, 0},
                        {p.x, p.y + MARK, p.z, MARK_COLOUR, 0, 0}},
                       VertexBuffer::LINELIST);
    };
    if (style == BezierPath::LINEAR || style == BezierPath::MIXED) {
        // The strip samples 128 evenly spaced distances, from 0 at i = 0 to the full length at i =
        // 127.
        constexpr int POINTS = 128;
        std::vector<platform::Vertex> strip;
        strip.reserve(POINTS);
        for (int i = 0; i < POINTS; ++i) {
            const Vector3 p = path.evaluateLinear(path.length * static_cast<float>(i) / (POINTS - 1), nullptr);
            // The grey rises from 128 at the first point to 255 at the last, so the start of the
            // strip can be told from its end.
            const uint32_t grey = static_cast<uint32_t>(128 + i);
            strip.push_back({p.x, p.y, p.z, 0xff000000u | grey << 16 | grey << 8 | grey, 0, 0});
        }
        drawDebugLines(strip, VertexBuffer::LINESTRIP);
        // Marks where progress sits on the linear form. In MIXED style both forms and both marks
        // are drawn.
        drawMark(path.evaluateLinear(path.length * progress, nullptr));
    }
    if (style == BezierPath::CURVE || style == BezierPath::MIXED) {
        path.debugDraw();
        drawMark(path.evaluate(path.length * progress, nullptr, false, false));
    }
}

bool PathObject::evaluateAt(Vector3& out, float offset, float* outHeading) const
{
    if (path.isEmpty())
        return false;
    // The wrapped or clamped fraction is scaled by the path's length into a distance before
    // evaluation.
    out = path.evaluateStyle(path.length * fractionAt(offset), outHeading);
    if (outHeading)
        *outHeading += angleOffset;
    return true;
}
