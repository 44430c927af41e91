/*
 * Traces a Lissajous loop around the start point. phase runs from 0 to 1 at rate loops a second; x
 * follows a cosine at three turns per loop and y a sine at two. Both are scaled by radius times an
 * InterpolatedValue that falls from 1 toward 0 at the scale rate. local_setup also sets the leg's
 * duration from the scale rate, and netReplicate mirrors the scale by hand and checks it with
 * acceptReplicated.
 */
#include "game/objects/movers/MoverLissajous.h"

#include "game/objects/PathObject.h"
#include "game/objects/movers/LegCall.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(MoverLissajous, Mover, 0x5134f380u)

namespace {

// 6 pi and 4 pi as single-precision values, used as doubles.
constexpr double SIX_PI = 18.849556f;
constexpr double FOUR_PI = 12.566371f;

class SetupCall : public LegCall<MoverLissajous> {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doFloat(radius);
        packet.doFloat(rate);
        packet.doFloat(scaleRate);
        packet.doFloat(startPhase);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        for (float* f : {&radius, &rate, &scaleRate, &startPhase})
            container->addChild(new PropertyFloat(L"", 0, f));
    }
    void execute() override { leg()->local_setup(radius, rate, scaleRate, startPhase); }

    float radius = 0.0f;
    float rate = 0.0f;
    float scaleRate = 0.0f;
    float startPhase = 0.0f;
};
OVX_DEFINE_CLASS_RAW_ID(SetupCall, RPC, 0x25611968u)

class StartCall : public LegStartCall<MoverLissajous> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(StartCall, RPC, 0xbfb7ae74u)

} // namespace

void MoverLissajous::netReplicate(Packet& packet)
{
    Mover::netReplicate(packet);
    float cx = centre.x;
    float cy = centre.y;
    float r = radius;
    float v = rate;
    packet.doFloat(cx);
    packet.doFloat(cy);
    packet.doFloat(r);
    packet.doFloat(v);
    // The scale's own part: its object part (no children, so one clear
    // bit), rate, from, to and t.
    uint8_t bHasChildren = 0;
    // Read as a single bit; a set bit fails the packet below, because the scale is sent without
    // children.
    packet.doBit(bHasChildren, 0);
    float sr = scale.rate;
    float sf = scale.from;
    float st = scale.to;
    float sT = scale.t;
    packet.doFloat(sr);
    packet.doFloat(sf);
    packet.doFloat(st);
    packet.doFloat(sT);
    float p0 = startPhase;
    float p = phase;
    packet.doFloat(p0);
    packet.doFloat(p);
    if (packet.bWriting || packet.bError)
        return;
    // Nothing is stored unless the scale's values are accepted, so a rejected packet leaves the
    // leg unchanged.
    if ((bHasChildren & 1) || !scale.acceptReplicated(sr, sf, st, sT)) {
        packet.fail();
        return;
    }
    centre = {cx, cy, 0.0f};
    radius = r;
    rate = v;
    startPhase = p0;
    phase = p;
}

void MoverLissajous::step(double time, double dt)
{
    scale.tick(time, dt);
    // Example: phase 0.9 with rate 0.5 and dt 0.4 gives 1.1, which wraps to 0.1.
    phase = wrapUnitInterval(static_cast<float>(rate * dt + phase));
    const float k = scale.value * radius;
    // The quarter shift puts phase 0.25 at p = 0, where the point is the centre plus (k, 0).
    const double p = static_cast<double>(phase) - 0.25;
    position.x = centre.x + static_cast<float>(std::cos(p * SIX_PI)) * k;
    position.y = centre.y + static_cast<float>(std::sin(p * FOUR_PI)) * k;
    position.z = centre.z;
}

void MoverLissajous::local_start(const Vector3& startPosition, float startAngle, Enemy*)
{
    centre = startPosition;
    angle = startAngle;
    phase = startPhase;
    scale.setValue(1.0f);
    // Each start begins again at full size and shrinks toward the centre; with a scale rate of 0.5
    // it reaches 0 after 2 seconds.
    scale.setTarget(0.0f);
}

void MoverLissajous::setup(float newRadius, float newRate, float scaleRate, float newStartPhase)
{
    SetupCall m;
    m.radius = Packet::quantizeFloat(newRadius);
    m.rate = Packet::quantizeFloat(newRate);
    m.scaleRate = Packet::quantizeFloat(scaleRate);
    m.startPhase = Packet::quantizeFloat(newStartPhase);
    m.call(this);
}

void MoverLissajous::local_setup(float newRadius, float newRate, float scaleRate, float newStartPhase)
{
    radius = newRadius;
    rate = newRate;
    startPhase = newStartPhase;
    scale.rate = scaleRate;
    // A zero scale rate sets no duration, so the leg keeps looping.
    if (scaleRate != 0.0f)
        local_setDuration(1.0 / scaleRate);
}
