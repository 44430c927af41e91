/*
 * Implements a leg that holds its place and turns its angle by spinSpeed each second, on every
 * machine. setSpinSpeed sends the speed to all machines. The server also sends its rounded angle
 * every CORRECTION_TICKS network ticks through SetAngleCall, which only the clients apply, so that
 * rounding and frame-time drift do not build up between machines. Only the spin speed is
 * replicated. A joiner's angle comes from the next correction.
 */
#include "game/objects/movers/MoverSpin.h"

#include "engine/core/Packet.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "engine/present/InterpolatedValue.h"
#include "game/objects/movers/LegCall.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(MoverSpin, Mover, 0x459503f4u)

namespace {

class SetSpinSpeedCall : public LegCall<MoverSpin> {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doFloat(speed);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyFloat(L"", 0, &speed));
    }
    void execute() override { leg()->local_setSpinSpeed(speed); }

    float speed = 0.0f;
};
OVX_DEFINE_CLASS_RAW_ID(SetSpinSpeedCall, RPC, 0x4b174adcu)

// Runs on the clients only.
class SetAngleCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    SetAngleCall() : RPC(false, true, false) {}
    // Unlike the LegCall messages, the target class is given here by hand, and execute relies on
    // it to cast target to MoverSpin.
    const RuntimeClass* getTargetClass() const override { return &MoverSpin::classRecord; }
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doFloat(angle);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyFloat(L"", 0, &angle));
    }
    // Refuses a NaN or infinite angle, because every later turn would build on it.
    bool isAcceptable() const override { return RPC::isAcceptable() && std::isfinite(angle); }
    void execute() override { static_cast<MoverSpin*>(target)->local_setAngle(angle); }

    float angle = 0.0f;
};
OVX_DEFINE_CLASS_RAW_ID(SetAngleCall, RPC, 0x3aea0894u)

class StartCall : public LegStartCall<MoverSpin> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(StartCall, RPC, 0xd57213e8u)

} // namespace

void MoverSpin::netReplicate(Packet& packet)
{
    Mover::netReplicate(packet);
    float s = spinSpeed;
    packet.doFloat(s);
    if (packet.bWriting || packet.bError)
        return;
    spinSpeed = s;
}

void MoverSpin::step(double, double dt)
{
    // A correction the server sends in a frame reaches a client before the
    // client's own step of that frame, so the server corrects before its
    // step too, from the angle the clients read back.
    if (ServerOnlyBlock block; !block.bSkip) {
        const NetRole* role = THEROLE;
        // Only on network ticks whose count is a multiple of 100 (100, 200 and so on). The server
        // rounds its own angle to the value it sends, so its angle and the clients' agree.
        if (role && role->bNetTick && role->netTickCount % CORRECTION_TICKS == 0) {
            angle = Packet::quantizeFloat(angle);
            SetAngleCall m;
            m.angle = angle;
            m.call(this);
        }
    }
    // Example: angle 6.2, spinSpeed 1 and dt 0.1 give 6.3, which wraps to about 0.017.
    angle = InterpolatedValue::wrapAngle(static_cast<float>(spinSpeed * dt + angle));
}

void MoverSpin::local_start(const Vector3& startPosition, float startAngle, Enemy*)
{
    // Keeps the position and angle where the previous leg ended.
    position = startPosition;
    angle = startAngle;
}

void MoverSpin::setSpinSpeed(float radiansPerSecond)
{
    SetSpinSpeedCall m;
    // Rounded here so that the sender's value matches what the message carries.
    m.speed = Packet::quantizeFloat(radiansPerSecond);
    m.call(this);
}
