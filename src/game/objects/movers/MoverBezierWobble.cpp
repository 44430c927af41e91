/*
 * Adds a sideways cosine sway to MoverBezier's motion. After the base step sets the point and
 * heading on the path, step advances swayPhase by swayRate. It then pushes the point across the
 * heading (heading plus a quarter turn) by amplitude times the cosine, and blends the heading
 * toward a swung heading by swayHeadingFactor. setup sends the speed and every sway value in one
 * message, whose execute writes them through local_setup.
 */
#include "game/objects/movers/MoverBezierWobble.h"

#include "engine/core/PropertyAdders.h"
#include "engine/core/PropertyBool.h"
#include "engine/present/InterpolatedValue.h"
#include "game/objects/movers/LegCall.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(MoverBezierWobble, MoverBezier, 0x6f7d6266u)

namespace {

class SetupCall : public LegCall<MoverBezierWobble> {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doFloat(speed);
        packet.doBool(bRateGiven);
        packet.doFloat(amplitude);
        packet.doDoubleAsFloat(phaseRate);
        packet.doFloat(phase);
        packet.doFloat(headingFactor);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyFloat(L"", 0, &speed));
        container->addChild(new PropertyBool(L"", 0, &bRateGiven));
        container->addChild(new PropertyFloat(L"", 0, &amplitude));
        addDoubleProperty(container, L"", &phaseRate);
        container->addChild(new PropertyFloat(L"", 0, &phase));
        container->addChild(new PropertyFloat(L"", 0, &headingFactor));
    }
    void execute() override
    {
        leg()->local_setup(speed, bRateGiven, amplitude, phaseRate, phase, headingFactor);
    }

    float speed = 0.0f;
    bool bRateGiven = false;
    float amplitude = 0.0f;
    double phaseRate = 0.0;
    float phase = 0.0f;
    float headingFactor = 0.0f;
};
OVX_DEFINE_CLASS_RAW_ID(SetupCall, RPC, 0x923e404eu)

} // namespace

void MoverBezierWobble::netReplicate(Packet& packet)
{
    MoverBezier::netReplicate(packet);
    float a = swayAmplitude;
    double r = swayRate;
    float f = swayHeadingFactor;
    float p = swayPhase;
    packet.doFloat(a);
    packet.doDoubleAsFloat(r);
    packet.doFloat(f);
    packet.doFloat(p);
    if (packet.bWriting || packet.bError)
        return;
    swayAmplitude = a;
    swayRate = r;
    swayHeadingFactor = f;
    swayPhase = p;
}

void MoverBezierWobble::step(double time, double dt)
{
    constexpr float HALF_PI = InterpolatedValue::HALF_PI;
    constexpr float PI = InterpolatedValue::PI;
    constexpr float TWO_PI = InterpolatedValue::TWO_PI;
    MoverBezier::step(time, dt);
    if (path.isEmpty())
        return; // held where it is: no sway piled on a point that stays
    // The phase accumulates in float without wrapping; cos accepts any angle.
    swayPhase = static_cast<float>(swayPhase + swayRate * dt);
    const float sway = std::cos(swayPhase);
    const float offset = swayAmplitude * sway;
    // Example: with heading 0 and amplitude 2, sway 1 moves the point 2 units along +y and sway -1
    // moves it 2 units along -y.
    position.x += std::cos(angle + HALF_PI) * offset;
    position.y += std::sin(angle + HALF_PI) * offset;
    float h = InterpolatedValue::wrapAngle(angle + HALF_PI * sway);
    float a = InterpolatedValue::wrapAngle(angle);
    // Shifts a by a full turn when the two angles are more than half a turn apart, so the blend
    // below takes the shorter way round.
    if (h - a > PI)
        a += TWO_PI;
    else if (a - h > PI)
        a -= TWO_PI;
    // Factor 0 keeps the path's heading and 1 takes h. Example: heading 0, sway 1 and factor 0.5
    // give h = pi/2 and a final angle of pi/4.
    angle = a + (h - a) * swayHeadingFactor;
}

void MoverBezierWobble::setup(float newSpeed, bool bNewRateGiven, float amplitude, double phaseRate, float phase,
                              float headingFactor)
{
    SetupCall m;
    m.speed = Packet::quantizeFloat(newSpeed);
    m.bRateGiven = bNewRateGiven;
    m.amplitude = Packet::quantizeFloat(amplitude);
    // phaseRate is narrowed to float before rounding, matching doDoubleAsFloat on the wire.
    m.phaseRate = Packet::quantizeFloat(static_cast<float>(phaseRate));
    m.phase = Packet::quantizeFloat(phase);
    m.headingFactor = Packet::quantizeFloat(headingFactor);
    m.call(this);
}

void MoverBezierWobble::local_setup(float newSpeed, bool bNewRateGiven, float amplitude, double phaseRate,
                                   float phase, float headingFactor)
{
    // Speed and bRateGiven go through local_setSpeed. The phase set here is where the sway begins,
    // because MoverBezier's local_start does not touch it.
    local_setSpeed(newSpeed, bNewRateGiven);
    swayAmplitude = amplitude;
    swayRate = phaseRate;
    swayPhase = phase;
    swayHeadingFactor = headingFactor;
}
