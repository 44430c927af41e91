/*
 * Holds a leg at the point and angle it is started with and, when run on the server, has the
 * owning enemy attack once from that point with attackParam. The parameter is changed by a message
 * whose execute calls local_setAttackParam, and netReplicate carries it for copies made later.
 */
#include "game/objects/movers/MoverAttack.h"

#include "engine/core/PropertyAdders.h"
#include "engine/core/ServerOnlyBlock.h"
#include "game/objects/MoverController.h"
#include "game/objects/movers/LegCall.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(MoverAttack, Mover, 0x1e47c99du)

namespace {

class SetAttackParamCall : public LegCall<MoverAttack> {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doInt(param);
    }
    void addPropertiesTo(PropertyContainer* container) override { addIntProperty(container, L"", &param); }
    void execute() override { leg()->local_setAttackParam(param); }

    int param = 0;
};
OVX_DEFINE_CLASS_RAW_ID(SetAttackParamCall, RPC, 0x8bf7f7c5u)

class StartCall : public LegStartCall<MoverAttack> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(StartCall, RPC, 0x978199d1u)

} // namespace

void MoverAttack::netReplicate(Packet& packet)
{
    Mover::netReplicate(packet);
    int param = attackParam;
    packet.doInt(param);
    // On a write or a failed read nothing is stored, so a broken packet leaves attackParam as it
    // was.
    if (packet.bWriting || packet.bError)
        return;
    attackParam = param;
}

void MoverAttack::local_start(const Vector3& startPosition, float startAngle, Enemy*)
{
    position = startPosition;
    angle = startAngle;
    // Without a controller or an owner the attack is skipped, but the start point and angle are
    // still taken.
    if (ServerOnlyBlock block; !block.bSkip) {
        const MoverController* c = getController();
        if (Enemy* e = c ? c->getOwner() : nullptr)
            e->attack(position, attackParam);
    }
}

void MoverAttack::setAttackParam(int param)
{
    SetAttackParamCall m;
    m.param = param;
    m.call(this);
}
