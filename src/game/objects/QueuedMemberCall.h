#pragma once
// The add-member message of the queued groups: every machine runs the
// group's local_addMember with an enemy it may take. Each group kind
// registers its own class on this base.
#include "engine/core/Packet.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyPointer.h"
#include "engine/core/RPC.h"
#include "game/objects/QueuedEnemyGroup.h"

class QueuedMemberCall : public RPC {
public:
    QueuedMemberCall() : RPC(true, true, false) {}
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doPointer2(member);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyPointer(L"", 0, &member, &Enemy::classRecord));
    }
    const RuntimeClass* getTargetClass() const override { return &EnemyGroup::classRecord; }
    bool isAcceptable() const override
    {
        return RPC::isAcceptable() && member && member->getClass()->isKindOf(&Enemy::classRecord) &&
               static_cast<EnemyGroup*>(target)->canTakeMember(static_cast<Enemy*>(member));
    }
    void execute() override { static_cast<EnemyGroup*>(target)->local_addMember(static_cast<Enemy*>(member)); }

    OvxBase* member = nullptr;
};
