/*
 * Implements an eased straight-line leg. setup sends the speed and end point. local_start takes
 * the start from where the previous leg ended and derives the heading and rate. step advances
 * progress through MoverProgress::step, eases it, and places the enemy on the line. netReplicate
 * adds the two points to the progress state, in x and y only. render draws the line when path
 * debugging is shown.
 */
#include "game/objects/movers/MoverToPoint.h"

#include "engine/core/PropertyBool.h"
#include "engine/present/InterpolatedValue.h"
#include "engine/present/VertexBuffer.h"
#include "game/objects/DebugLines.h"
#include "game/objects/movers/LegCall.h"
#include "game/objects/movers/LegDebugDrawing.h"

#include <algorithm>
#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(MoverToPoint, MoverProgress, 0xfc110939u)

namespace {

class SetupCall : public LegCall<MoverToPoint> {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doFloat(speed);
        packet.doBool(bRateGiven);
        // Only x and y travel. local_setup gets z = 0.
        packet.doFloat(x);
        packet.doFloat(y);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyFloat(L"", 0, &speed));
        container->addChild(new PropertyBool(L"", 0, &bRateGiven));
        container->addChild(new PropertyFloat(L"", 0, &x));
        container->addChild(new PropertyFloat(L"", 0, &y));
    }
    void execute() override { leg()->local_setup(speed, bRateGiven, {x, y, 0.0f}); }

    float speed = 0.0f;
    bool bRateGiven = false;
    float x = 0.0f;
    float y = 0.0f;
};
OVX_DEFINE_CLASS_RAW_ID(SetupCall, RPC, 0xe8c8bc61u)

class StartCall : public LegStartCall<MoverToPoint> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(StartCall, RPC, 0x06ab3a6du)

} // namespace

void MoverToPoint::netReplicate(Packet& packet)
{
    MoverProgress::netReplicate(packet);
    float sx = startPoint.x;
    float sy = startPoint.y;
    float ex = endPoint.x;
    float ey = endPoint.y;
    packet.doFloat(sx);
    packet.doFloat(sy);
    packet.doFloat(ex);
    packet.doFloat(ey);
    if (packet.bWriting || packet.bError)
        return;
    // z is not carried, so both points come back with z = 0.
    startPoint = {sx, sy, 0.0f};
    endPoint = {ex, ey, 0.0f};
}

void MoverToPoint::render()
{
    if (!isPathDebugShown())
        return;
    drawDebugLines({{startPoint.x, startPoint.y, startPoint.z, 0xff808080u, 0, 0},
                    {endPoint.x, endPoint.y, endPoint.z, 0xffffffffu, 0, 0}},
                   VertexBuffer::LINELIST);
}

void MoverToPoint::step(double time, double dt)
{
    MoverProgress::step(time, dt);
    // The eased value is clamped so an overshooting easing, for example 1.1, stops at the end
    // point rather than passing it.
    float e = InterpolatedValue::interpolate(interpolationType, 0.0f, 1.0f, progress);
    e = std::clamp(e, 0.0f, 1.0f);
    position = startPoint + (endPoint - startPoint) * e;
}

void MoverToPoint::local_start(const Vector3& startPosition, float, Enemy*)
{
    startPoint = startPosition;
    progress = 0.0f;
    const Vector3 d = endPoint - startPoint;
    // Heading from start to end. When the two points coincide, atan2(0, 0) gives 0.
    angle = std::atan2(d.y, d.x);
    // Example: from (0, 0) to (30, 40) the length is 50, and a speed of 100 gives a rate of 2, so
    // the move takes 0.5 s. Identical points give an infinite rate, which finishes on the first
    // step.
    rate = bRateGiven ? speed : rateOver(speed, std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
}

void MoverToPoint::setup(float newSpeed, bool bNewRateGiven, const Vector3& end)
{
    SetupCall m;
    m.speed = Packet::quantizeFloat(newSpeed);
    m.bRateGiven = bNewRateGiven;
    // The end is rounded so the sender's point matches the one receivers get.
    m.x = Packet::quantizeFloat(end.x);
    m.y = Packet::quantizeFloat(end.y);
    m.call(this);
}

void MoverToPoint::local_setup(float newSpeed, bool bNewRateGiven, const Vector3& end)
{
    local_setSpeed(newSpeed, bNewRateGiven);
    // Only the end is stored here. The start and the rate wait for local_start.
    endPoint = end;
}
