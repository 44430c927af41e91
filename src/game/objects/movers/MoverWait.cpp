/*
 * Implements a leg that holds still. local_start keeps the previous leg's position and angle.
 * setWaitTime sends the wait to all machines, and local_setWaitTime turns it into the leg's
 * duration. The leg has no step of its own.
 */
#include "game/objects/movers/MoverWait.h"

#include "engine/core/PropertyAdders.h"
#include "game/objects/movers/LegCall.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(MoverWait, Mover, 0x3f2858d4u)

namespace {

class SetWaitTimeCall : public LegCall<MoverWait> {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        // Kept as a double here, but sent as a float.
        packet.doDoubleAsFloat(seconds);
    }
    void addPropertiesTo(PropertyContainer* container) override { addDoubleProperty(container, L"", &seconds); }
    void execute() override { leg()->local_setWaitTime(seconds); }

    double seconds = 0.0;
};
OVX_DEFINE_CLASS_RAW_ID(SetWaitTimeCall, RPC, 0xe3998b3cu)

class StartCall : public LegStartCall<MoverWait> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(StartCall, RPC, 0x9adeb448u)

} // namespace

void MoverWait::local_start(const Vector3& startPosition, float startAngle, Enemy*)
{
    position = startPosition;
    angle = startAngle;
}

void MoverWait::setWaitTime(double seconds)
{
    SetWaitTimeCall m;
    // Rounded through float so the sender holds the same value the message delivers.
    m.seconds = Packet::quantizeFloat(static_cast<float>(seconds));
    m.call(this);
}

void MoverWait::local_setWaitTime(double seconds)
{
    // The wait becomes the leg's duration. Ending the leg is left to Mover.
    local_setDuration(seconds);
}
