/*
 * Lets waiting members into play up to a cap. init and addMember send remote calls that run
 * local_init and the queued add on each machine the header names. On each tick the server moves
 * waiting members into the group until maxActive children are present, and only then runs the base
 * group tick, so a member let in this frame is already a child when the group asks whether it is
 * empty.
 */
#include "game/objects/EnemyGroupCappedRelease.h"

#include "engine/core/Packet.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyInt.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "game/objects/IntangibleCall.h"
#include "game/objects/QueuedMemberCall.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(EnemyGroupCappedRelease, EnemyGroup, 0x9de66903u)

namespace {

class CappedReleaseInitCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    CappedReleaseInitCall() : RPC(true, true, false) {}
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        // maxActive goes after the base RPC fields, in the same order on write and read.
        packet.doInt(maxActive);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        // maxActive is exposed as the call's single unnamed integer property.
        container->addChild(new PropertyInt(L"", 0, &maxActive));
    }
    const RuntimeClass* getTargetClass() const override { return &EnemyGroupCappedRelease::classRecord; }
    void execute() override { static_cast<EnemyGroupCappedRelease*>(target)->local_init(maxActive); }

    int maxActive = 0;
};
OVX_DEFINE_CLASS_RAW_ID(CappedReleaseInitCall, RPC, 0x2d5d97abu)

class CappedReleaseAddMemberCall : public QueuedMemberCall {
    OVX_DECLARE_CLASS();

public:
    const RuntimeClass* getTargetClass() const override { return &EnemyGroupCappedRelease::classRecord; }
};
OVX_DEFINE_CLASS_RAW_ID(CappedReleaseAddMemberCall, RPC, 0x53e20054u)

// Registered with the others; GameObject's own message does the work.
class CappedReleaseIntangibleCall : public IntangibleCall {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(CappedReleaseIntangibleCall, RPC, 0xe8c8d3e7u)

} // namespace

EnemyGroupCappedRelease::EnemyGroupCappedRelease()
{
    // Members of this group are let in as room frees, so it pays no sequence bonus.
    bSequenceBonus = false;
}

void EnemyGroupCappedRelease::tick(double time, double dt)
{
    countWaiting();
    // Only the server releases members, and only once the queue node exists.
    if (ServerOnlyBlock block; !block.bSkip && queue.target) {
        // For example, with maxActive 3, one child and five waiting, two are released this tick.
        // With maxActive 0 nobody is ever let in.
        while (countChildren() < maxActive && queue.target->firstChild)
            releaseFirst();
    }
    EnemyGroup::tick(time, dt);
}

void EnemyGroupCappedRelease::init(int newMaxActive)
{
    CappedReleaseInitCall m;
    m.maxActive = newMaxActive;
    m.call(this);
}

void EnemyGroupCappedRelease::local_init(int newMaxActive)
{
    Enemy::local_init();
    // maxActive is set before the queue is made, so the first tick after init already has its cap.
    maxActive = newMaxActive;
    initQueue();
}

void EnemyGroupCappedRelease::addMember(Enemy* member)
{
    CappedReleaseAddMemberCall m;
    m.member = member;
    m.call(this);
}
