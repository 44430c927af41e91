/*
 * Implements the point leg's single call. setPoint rounds x, y and angle and sends a SetPointCall,
 * addressed to MoverPoint rather than Mover, whose execute runs local_setPoint with z set to 0.
 * local_setPoint only stores the point and angle in the leg's position and angle fields. Mover's
 * world getters then place these in the target's frame or snapshot.
 */
#include "game/objects/MoverPoint.h"

#include "engine/core/Packet.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyFloat.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(MoverPoint, Mover, 0x483a8b4du)

namespace {

class SetPointCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    SetPointCall() : RPC(true, true, false) {}
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doFloat(x);
        packet.doFloat(y);
        packet.doFloat(angle);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyFloat(L"", 0, &x));
        container->addChild(new PropertyFloat(L"", 0, &y));
        container->addChild(new PropertyFloat(L"", 0, &angle));
    }
    const RuntimeClass* getTargetClass() const override { return &MoverPoint::classRecord; }
    void execute() override { static_cast<MoverPoint*>(target)->local_setPoint({x, y, 0.0f}, angle); }

    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f;
};
OVX_DEFINE_CLASS_RAW_ID(SetPointCall, RPC, 0xe0cc9575u)

} // namespace

void MoverPoint::setPoint(const Vector3& point, float pointAngle)
{
    SetPointCall m;
    m.x = Packet::quantizeFloat(point.x);
    m.y = Packet::quantizeFloat(point.y);
    m.angle = Packet::quantizeFloat(pointAngle);
    m.call(this);
}

void MoverPoint::local_setPoint(const Vector3& point, float pointAngle)
{
    position = point;
    angle = pointAngle;
}
