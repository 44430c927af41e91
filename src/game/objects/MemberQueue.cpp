/*
 * Keeps an EnemyGroup's queue node through an owning reference: create makes and registers an
 * ObjectHolder, replicate exchanges it by reference and checks a received node, and the destructor
 * destroys it with any members still in it. add links a member under the node and makes it
 * intangible; releaseFirst moves the first member into the group and makes it tangible again.
 */
#include "game/objects/MemberQueue.h"

#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/ObjectHolder.h"

MemberQueue::MemberQueue(EnemyGroup* group) : OwningRef(group), group(group) {}

MemberQueue::~MemberQueue()
{
    if (OvxBase* q = target) {
        set(nullptr);
        q->destroy();
    }
}

void MemberQueue::create()
{
    auto* q = new ObjectHolder;
    set(q);
    THEROLE->registerObject(q, 0);
}

void MemberQueue::replicate(Packet& packet)
{
    OvxBase* q = target;
    packet.doPointer2(q);
    if (packet.bWriting || packet.bError)
        return;
    if (q && (!q->getClass()->isKindOf(&ObjectHolder::classRecord) || q->parent || isOwnedElsewhere(q))) {
        packet.fail();
        return;
    }
    set(q);
}

bool MemberQueue::hasWaiting() const
{
    return target && target->firstChild;
}

bool MemberQueue::canTake(const Enemy* member) const
{
    // The group itself is refused, so it cannot enter its own queue.
    return member && target && target->canAdopt(member) && member != group;
}

void MemberQueue::add(Enemy* member)
{
    target->addChild(member);
    member->group.set(group);
    member->setIntangible(true);
}

void MemberQueue::setIntangible(bool b)
{
    if (target)
        EnemyGroup::setIntangibleAll(*target, b);
}

void MemberQueue::releaseFirst()
{
    OvxBase* q = target;
    auto* member = q ? static_cast<OvxBase*>(q->firstChild) : nullptr;
    if (!member)
        return;
    q->netRemoveChild(member);
    if (member->getClass()->isKindOf(&GameObject::classRecord))
        static_cast<GameObject*>(member)->setIntangible(false);
    group->netAddChild(member);
}

void MemberQueue::countWaiting() const
{
    if (hasWaiting())
        if (GameControllerFace* gc = currentGameController())
            ++gc->numEssential;
}
