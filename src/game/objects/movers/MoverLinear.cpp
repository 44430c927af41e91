/*
 * Moves a leg in a straight line at velocity, heading along it from the start. It can also let the
 * server remove the owning enemy once it has left the play field. The velocity and the removal
 * flag are changed by a message whose execute calls local_setVelocity, and netReplicate carries
 * both.
 */
#include "game/objects/movers/MoverLinear.h"

#include "engine/core/PropertyBool.h"
#include "engine/core/ServerOnlyBlock.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MoverController.h"
#include "game/objects/movers/LegCall.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(MoverLinear, Mover, 0xe0b1b0deu)

namespace {

class SetVelocityCall : public LegCall<MoverLinear> {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doFloat(x);
        packet.doFloat(y);
        packet.doBool(bRemove);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyFloat(L"", 0, &x));
        container->addChild(new PropertyFloat(L"", 0, &y));
        container->addChild(new PropertyBool(L"", 0, &bRemove));
    }
    void execute() override { leg()->local_setVelocity({x, y, 0.0f}, bRemove); }

    float x = 0.0f;
    float y = 0.0f;
    bool bRemove = false;
};
OVX_DEFINE_CLASS_RAW_ID(SetVelocityCall, RPC, 0x82ab5146u)

class StartCall : public LegStartCall<MoverLinear> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(StartCall, RPC, 0x8732e452u)

} // namespace

void MoverLinear::netReplicate(Packet& packet)
{
    Mover::netReplicate(packet);
    float x = velocity.x;
    float y = velocity.y;
    bool remove = bRemoveOffscreen;
    packet.doFloat(x);
    packet.doFloat(y);
    packet.doBool(remove);
    if (packet.bWriting || packet.bError)
        return;
    velocity = {x, y, 0.0f};
    bRemoveOffscreen = remove;
}

void MoverLinear::step(double, double dt)
{
    // This is a plain Euler step: a velocity of 10 units a second over dt 0.1 moves the point 1
    // unit.
    position = position + velocity * static_cast<float>(dt);
    if (!bRemoveOffscreen)
        return;
    if (ServerOnlyBlock block; !block.bSkip) {
        const MoverController* c = getController();
        Enemy* e = c ? c->getOwner() : nullptr;
        const GameControllerFace* game = currentGameController();
        if (!e || !game)
            return;
        // Visibility is refreshed first, and an enemy that is still visible is never removed, even
        // when it is outside the field.
        e->refreshVisibility();
        if (e->bVisible)
            return;
        // top is the larger y.
        const PlayfieldRect& field = game->playfield;
        const float x = position.x;
        const float y = position.y;
        // The enemy is removed only when it is beyond an edge and moving away from it or along it.
        // For example, x past right with velocity.x 0 counts, but x past right with velocity.x -5
        // is kept because it is flying back in.
        if ((x > field.right && velocity.x >= 0.0f) || (x < field.left && velocity.x <= 0.0f) ||
            (y > field.top && velocity.y >= 0.0f) || (y < field.bottom && velocity.y <= 0.0f))
            e->bDead = true;
    }
}

void MoverLinear::local_start(const Vector3& startPosition, float, Enemy*)
{
    position = startPosition;
    // The heading comes from the velocity set before the start, and the start angle is ignored. A
    // zero velocity gives atan2(0, 0), which is 0.
    angle = std::atan2(velocity.y, velocity.x);
}

void MoverLinear::setVelocity(const Vector3& newVelocity, bool bRemove)
{
    SetVelocityCall m;
    m.x = Packet::quantizeFloat(newVelocity.x);
    m.y = Packet::quantizeFloat(newVelocity.y);
    m.bRemove = bRemove;
    m.call(this);
}

void MoverLinear::local_setVelocity(const Vector3& newVelocity, bool bRemove)
{
    velocity = newVelocity;
    bRemoveOffscreen = bRemove;
}
