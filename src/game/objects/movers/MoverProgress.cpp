/*
 * Implements the progress legs: a progress from 0 to 1 advanced each step, replicated with checks,
 * and changed through remote senders. Each sender fills a message, rounding floats with
 * quantizeFloat, and passes it to call(this). The message's execute then runs the matching local_
 * setter on the receiving leg. netReplicate reads into temporaries and commits only after every
 * check passes, so a failed packet leaves the leg as it was. Kinds built on this one set rate in
 * their own local_start.
 */
#include "game/objects/movers/MoverProgress.h"

#include "engine/core/Logger.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/PropertyAdders.h"
#include "engine/core/PropertyBool.h"
#include "engine/present/InterpolatedValue.h"
#include "game/objects/movers/LegCall.h"

#include <cmath>
#include <limits>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(MoverProgress, Mover, 0xbc40355du)

namespace {

class SetSpeedCall : public LegCall<MoverProgress> {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doFloat(speed);
        packet.doBool(bRateGiven);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyFloat(L"", 0, &speed));
        container->addChild(new PropertyBool(L"", 0, &bRateGiven));
    }
    void execute() override { leg()->local_setSpeed(speed, bRateGiven); }

    float speed = 0.0f;
    bool bRateGiven = false;
};
OVX_DEFINE_CLASS_RAW_ID(SetSpeedCall, RPC, 0xf430e205u)

class SetInterpolationCall : public LegCall<MoverProgress> {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doInt(type);
    }
    void addPropertiesTo(PropertyContainer* container) override { addIntProperty(container, L"", &type); }
    // A type that is not an easing type is refused here on the receiver, because setInterpolation
    // sends it unchecked.
    bool isAcceptable() const override { return RPC::isAcceptable() && InterpolatedValue::isEasingType(type); }
    void execute() override { leg()->local_setInterpolation(type); }

    int type = 0;
};
OVX_DEFINE_CLASS_RAW_ID(SetInterpolationCall, RPC, 0x022ca696u)

class StartCall : public LegStartCall<MoverProgress> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(StartCall, RPC, 0x9620c411u)

} // namespace

// Example: speed 50 over length 200 gives 0.25 a second, so the leg takes 4 s. A length of 0, or a
// negative one, fails the test, so speed -3 gives -infinity and speed 0 gives +infinity.
float MoverProgress::rateOver(float legSpeed, float length)
{
    if (length > 0.0f)
        return legSpeed / length;
    return legSpeed < 0.0f ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
}

void MoverProgress::netReplicate(Packet& packet)
{
    Mover::netReplicate(packet);
    // Copies let the same code both write the current values and read into scratch values that are
    // applied only once they pass.
    bool given = bRateGiven;
    float s = speed;
    float r = rate;
    float p = progress;
    int type = interpolationType;
    packet.doBool(given);
    packet.doFloat(s);
    packet.doFloat(r);
    packet.doFloat(p);
    packet.doInt(type);
    // There is nothing to check or commit when sending, or once a read has already failed.
    if (packet.bWriting || packet.bError)
        return;
    if (!InterpolatedValue::isEasingType(type)) {
        packet.fail(format(L"a leg of easing type %d", type));
        return;
    }
    // The step keeps progress within 0..1 on the server; the rate may be
    // infinite (a path of no length is flown at once), never NaN.
    if (std::isnan(r) || !(p >= 0.0f && p <= 1.0f)) {
        packet.fail(L"a leg's progress is outside 0 to 1 or its rate is not a number");
        return;
    }
    // Reached only when every read value passed, so the fields change together or not at all.
    bRateGiven = given;
    speed = s;
    rate = r;
    progress = p;
    interpolationType = type;
}

void MoverProgress::step(double, double dt)
{
    // bFinished is tested before the clamp, so an overshoot such as 1.2 still finishes and is
    // stored as 1. A negative rate is clamped to 0 and never finishes.
    progress = advanceProgress(progress, rate, dt);
    if (progress >= 1.0f)
        bFinished = true;
    if (progress < 0.0f)
        progress = 0.0f;
    else if (progress > 1.0f)
        progress = 1.0f;
}

// rate is left untouched here and set by the kind that derives it.
void MoverProgress::local_start(const Vector3&, float, Enemy*)
{
    progress = 0.0f;
}

void MoverProgress::setSpeed(float newSpeed, bool bNewRateGiven)
{
    SetSpeedCall m;
    // Rounded here so that the sender's value is the one the 16-bit message delivers.
    m.speed = Packet::quantizeFloat(newSpeed);
    m.bRateGiven = bNewRateGiven;
    m.call(this);
}

void MoverProgress::local_setSpeed(float newSpeed, bool bNewRateGiven)
{
    speed = newSpeed;
    bRateGiven = bNewRateGiven;
}

void MoverProgress::setInterpolation(int type)
{
    SetInterpolationCall m;
    // The type is sent unchecked, and SetInterpolationCall::isAcceptable refuses it on arrival.
    m.type = type;
    m.call(this);
}
