/*
 * Implements a Bezier leg that picks a fresh random end point on every start and builds a two-knot
 * path to it. setup sends the speed, bounds and tangent length, and local_setup stores them and
 * decides whether the rectangle is in units or in play-field fractions. netReplicate carries the
 * same state, with the bounds as raw floats, and refuses bounds that are not finite before
 * committing. local_start draws from the role's shared generator, adds the knots, and only then
 * hands over to MoverBezier::local_start.
 */
#include "game/objects/movers/MoverRandomBezier.h"

#include "engine/core/Logger.h"
#include "engine/core/PropertyBool.h"
#include "engine/core/SystemUtils.h"
#include "engine/net/NetRole.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/movers/LegCall.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(MoverRandomBezier, MoverBezier, 0x097f367fu)

namespace {

class SetupCall : public LegCall<MoverRandomBezier> {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doFloat(speed);
        packet.doBool(bRateGiven);
        // Raw 32-bit floats carry the bounds exactly, since the bounds decide where every
        // machine's random point lands.
        packet.doRawFloat(left);
        packet.doRawFloat(top);
        packet.doRawFloat(right);
        packet.doRawFloat(bottom);
        packet.doFloat(tangentLength);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyFloat(L"", 0, &speed));
        container->addChild(new PropertyBool(L"", 0, &bRateGiven));
        for (float* f : {&left, &top, &right, &bottom, &tangentLength})
            container->addChild(new PropertyFloat(L"", 0, f));
    }
    // The bounds travel as raw 32-bit floats: only numbers are taken.
    bool isAcceptable() const override
    {
        // The bounds arrive unrounded, so NaN or infinity could get in. Those are refused here.
        // Speed and tangent length are 16-bit values and are not checked.
        return RPC::isAcceptable() && std::isfinite(left) && std::isfinite(top) && std::isfinite(right) &&
               std::isfinite(bottom);
    }
    void execute() override { leg()->local_setup(speed, bRateGiven, left, top, right, bottom, tangentLength); }

    float speed = 0.0f;
    bool bRateGiven = false;
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float tangentLength = 0.0f;
};
OVX_DEFINE_CLASS_RAW_ID(SetupCall, RPC, 0xdaecb927u)

class StartCall : public LegStartCall<MoverRandomBezier> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(StartCall, RPC, 0x034a9d33u)

} // namespace

void MoverRandomBezier::netReplicate(Packet& packet)
{
    MoverBezier::netReplicate(packet);
    // Read into temporaries so that a refused rectangle leaves the current one in place.
    float l = rectLeft;
    float t = rectTop;
    float r = rectRight;
    float b = rectBottom;
    float len = tangentLength;
    bool abs = bAbsolute;
    packet.doRawFloat(l);
    packet.doRawFloat(t);
    packet.doRawFloat(r);
    packet.doRawFloat(b);
    packet.doFloat(len);
    packet.doBool(abs);
    if (packet.bWriting || packet.bError)
        return;
    // Only the four bounds are checked. len passes through as read.
    if (!std::isfinite(l) || !std::isfinite(t) || !std::isfinite(r) || !std::isfinite(b)) {
        OVX_LOG(L"Refused a rectangle that is not a number.");
        packet.fail();
        return;
    }
    rectLeft = l;
    rectTop = t;
    rectRight = r;
    rectBottom = b;
    tangentLength = len;
    bAbsolute = abs;
}

void MoverRandomBezier::local_start(const Vector3& startPosition, float startAngle, Enemy* startTarget)
{
    // Cleared first so that each start holds exactly the two knots added below.
    path.clear();
    NetRandom& random = THEROLE->netRandom;
    // y is drawn before x. Every machine must draw the same count in the same order from the
    // shared generator, or their end points differ. Example: bottom -1, top 1 gives y = -1 +
    // getF(2).
    float y = rectBottom + random.getF(rectTop - rectBottom);
    float x = rectLeft + random.getF(rectRight - rectLeft);
    if (!bAbsolute) {
        // Without a game (a suite's bare role) the logical play field.
        PlayfieldRect field;
        if (const GameControllerFace* game = currentGameController())
            field = game->getPlayfieldBounds();
        else
            field = GameControllerFace().getPlayfieldBounds();
        // A relative bound scales by half the field's size. Example: a field from -320 to 320 with
        // x = 0.5 gives 160.
        x *= (field.right - field.left) * 0.5f;
        y *= (field.top - field.bottom) * 0.5f;
    }
    // The start position is used only when the new target is this leg's own target. Otherwise the
    // knot starts at the origin.
    const Vector3 from = startTarget == getTarget() ? startPosition : Vector3(0.0f, 0.0f, 0.0f);
    // d is the heading from the start knot to the end point. The end tangent follows it, and the
    // start tangent follows startAngle, both tangentLength long.
    const float d = std::atan2(y - from.y, x - from.x);
    local_addKnot(from, Vector3(std::cos(startAngle), std::sin(startAngle), 0.0f) * tangentLength);
    local_addKnot({x, y, 0.0f}, Vector3(std::cos(d), std::sin(d), 0.0f) * tangentLength);
    // Runs after the knots are added, so the base start works on the new path.
    MoverBezier::local_start(startPosition, startAngle, startTarget);
}

void MoverRandomBezier::setup(float newSpeed, bool bNewRateGiven, float left, float top, float right, float bottom,
                              float newTangentLength)
{
    SetupCall m;
    // Speed and tangent length are rounded to match the 16-bit message. The bounds go exact, as
    // raw floats.
    m.speed = Packet::quantizeFloat(newSpeed);
    m.bRateGiven = bNewRateGiven;
    m.left = left;
    m.top = top;
    m.right = right;
    m.bottom = bottom;
    m.tangentLength = Packet::quantizeFloat(newTangentLength);
    m.call(this);
}

void MoverRandomBezier::local_setup(float newSpeed, bool bNewRateGiven, float left, float top, float right,
                                   float bottom, float newTangentLength)
{
    local_setSpeed(newSpeed, bNewRateGiven);
    rectLeft = left;
    rectTop = top;
    rectRight = right;
    rectBottom = bottom;
    tangentLength = newTangentLength;
    // Any bound whose size exceeds ABSOLUTE_BOUND sets bAbsolute. Example: left = -400 makes the
    // rectangle absolute, while bounds within ±10 leave it as it was.
    for (float bound : {left, top, right, bottom})
        if (std::fabs(bound) > ABSOLUTE_BOUND)
            bAbsolute = true;
}
