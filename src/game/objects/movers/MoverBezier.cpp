/*
 * Drives a leg along its own BezierPath: MoverProgress advances progress, then step eases it by
 * interpolationType and looks up the point and heading at that fraction of the path's length.
 * Style, knots and closing are each sent as a message whose execute runs the matching local_
 * method. netReplicate copies the path and style in one go, and netPostReplicate then pushes the
 * style into the path.
 */
#include "game/objects/movers/MoverBezier.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/PropertyAdders.h"
#include "engine/present/InterpolatedValue.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/LegDebugDrawing.h"
#include "game/objects/movers/LegCall.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(MoverBezier, MoverProgress, 0xe47bb6ffu)

namespace {

class SetPathStyleCall : public LegCall<MoverBezier> {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doInt(style);
    }
    void addPropertiesTo(PropertyContainer* container) override { addIntProperty(container, L"", &style); }
    // A style that PathObject::isStyle rejects is refused before execute, so local_setPathStyle
    // never sees it.
    bool isAcceptable() const override { return RPC::isAcceptable() && PathObject::isStyle(style); }
    void execute() override { leg()->local_setPathStyle(style); }

    int style = 0;
};
OVX_DEFINE_CLASS_RAW_ID(SetPathStyleCall, RPC, 0x2d9c8780u)

class AddKnotCall : public LegCall<MoverBezier> {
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
    // Knots travel as x and y only, so z always arrives as 0.
    void execute() override { leg()->local_addKnot({x, y, 0.0f}, {tx, ty, 0.0f}); }

    float x = 0.0f;
    float y = 0.0f;
    float tx = 0.0f;
    float ty = 0.0f;
};
OVX_DEFINE_CLASS_RAW_ID(AddKnotCall, RPC, 0xbc4fe3d5u)

class ClosePathCall : public LegCall<MoverBezier> {
    OVX_DECLARE_CLASS();

public:
    // Closing is refused when the receiving leg's path has no segment yet.
    bool isAcceptable() const override { return RPC::isAcceptable() && !leg()->path.isEmpty(); }
    void execute() override { leg()->local_closePath(); }
};
OVX_DEFINE_CLASS_RAW_ID(ClosePathCall, RPC, 0x30f439d2u)

class StartCall : public LegStartCall<MoverBezier> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(StartCall, RPC, 0xa59a3db3u)

} // namespace

void MoverBezier::netReplicate(Packet& packet)
{
    MoverProgress::netReplicate(packet);
    path.netReplicate(packet);
    int s = pathStyle;
    packet.doInt(s);
    // Only a read that passed is checked and stored; a bad style fails the whole packet rather
    // than being clamped.
    if (packet.bWriting || packet.bError)
        return;
    if (!PathObject::isStyle(s)) {
        OVX_LOG(L"Refused a path style of %d.", s);
        packet.fail();
        return;
    }
    pathStyle = s;
}

void MoverBezier::netPostReplicate()
{
    MoverProgress::netPostReplicate();
    // Runs after the packet is read and sets the path's style from the pathStyle just replicated,
    // so the two agree.
    path.style = pathStyle;
}

void MoverBezier::render()
{
    if (!isPathDebugShown() || path.isEmpty())
        return;
    if (pathStyle == BezierPath::MIXED)
        path.debugDraw();
    // Sample i is drawn at fraction i / 31, so index 31 lands on the path's end.
    drawPathStrip(path, [](int i) { return static_cast<float>(i) / 31.0f; }, getTarget());
}

void MoverBezier::step(double time, double dt)
{
    MoverProgress::step(time, dt);
    if (path.isEmpty())
        return;
    // Example: if the easing maps progress 0.5 to 0.5, a path of length 200 gives the point 100
    // units along it.
    const float e = InterpolatedValue::interpolate(interpolationType, 0.0f, 1.0f, progress);
    position = path.evaluateStyle(path.length * e, &angle);
}

void MoverBezier::local_start(const Vector3&, float, Enemy*)
{
    progress = 0.0f;
    // The path length is read here, so knots added after the start do not change the rate.
    rate = bRateGiven ? speed : rateOver(speed, path.length);
}

void MoverBezier::setPathStyle(int newStyle)
{
    SetPathStyleCall m;
    m.style = newStyle;
    m.call(this);
}

void MoverBezier::local_setPathStyle(int newStyle)
{
    pathStyle = newStyle;
    path.style = newStyle;
}

void MoverBezier::addKnot(const Vector3& knot, const Vector3& tangent)
{
    AddKnotCall m;
    m.x = Packet::quantizeFloat(knot.x);
    m.y = Packet::quantizeFloat(knot.y);
    m.tx = Packet::quantizeFloat(tangent.x);
    m.ty = Packet::quantizeFloat(tangent.y);
    m.call(this);
}

void MoverBezier::local_addKnot(const Vector3& knot, const Vector3& tangent)
{
    path.addKnot(knot, tangent);
}

void MoverBezier::closePath()
{
    OVX_ASSERT_TEXT(!path.isEmpty(), L"!segments.isEmpty()");
    ClosePathCall m;
    m.call(this);
}

void MoverBezier::local_closePath()
{
    path.close();
}
