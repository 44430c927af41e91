#include "game/objects/Enemy.h"

#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "game/objects/MoverController.h"

OVX_DEFINE_NETWORKED_CLASS_ID(Enemy, GameObject, 0x051ea89eu)

namespace {

// Far below the play field, world units.
constexpr float PARKED_Y = -4096.0f;

class EnemyInitCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    EnemyInitCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Enemy::classRecord; }
    void execute() override { static_cast<Enemy*>(target)->local_init(); }
};
OVX_DEFINE_CLASS_RAW_ID(EnemyInitCall, RPC, 0xd138fa06u)

} // namespace

Enemy::Enemy()
{
    setPosition(0.0f, PARKED_Y, 0.0f);
}

Enemy::~Enemy()
{
    if (OvxBase* mc = moverController.target) {
        moverController.set(nullptr);
        mc->destroy();
    }
}

void Enemy::netReplicate(Packet& packet)
{
    GameObject::netReplicate(packet);
    MoverController* mc = getMoverController();
    packet.doPointer(mc);
    if (!packet.bWriting && !packet.bError)
        moverController.set(mc);
}

void Enemy::init()
{
    EnemyInitCall m;
    m.call(this);
}

void Enemy::local_init()
{
    auto* mc = new MoverController;
    moverController.set(mc);
    THEROLE->registerObject(mc, 0);
    mc->setOwner(this);
    mc->netPostReplicateAll();
    mc->netPostSpawnAll();
}

MoverController* Enemy::getMoverController() const
{
    return static_cast<MoverController*>(moverController.target);
}

float Enemy::getMoverRotation() const
{
    const MoverController* mc = getMoverController();
    return mc ? mc->rotation : 0.0f;
}
