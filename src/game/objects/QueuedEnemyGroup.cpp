#include "game/objects/QueuedEnemyGroup.h"

#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/ObjectHolder.h"

QueuedEnemyGroup::~QueuedEnemyGroup()
{
    if (OvxBase* q = queue.target) {
        queue.set(nullptr);
        q->destroy();
    }
}

void QueuedEnemyGroup::netReplicate(Packet& packet)
{
    Enemy::netReplicate(packet);
    OvxBase* q = queue.target;
    packet.doPointer2(q);
    if (packet.bWriting || packet.bError)
        return;
    if (q && (!q->getClass()->isKindOf(&ObjectHolder::classRecord) || q->parent || queue.isOwnedElsewhere(q))) {
        packet.fail();
        return;
    }
    queue.set(q);
}

bool QueuedEnemyGroup::isEmpty()
{
    return !firstChild && (!queue.target || !queue.target->firstChild);
}

bool QueuedEnemyGroup::canTakeMember(const Enemy* member) const
{
    return member && queue.target && queue.target->canAdopt(member) && member != this;
}

void QueuedEnemyGroup::local_addMember(Enemy* member)
{
    if (!canTakeMember(member))
        return;
    queue.target->addChild(member);
    member->group.set(this);
    member->setIntangible(true);
}

void QueuedEnemyGroup::local_setIntangible(bool b)
{
    EnemyGroup::local_setIntangible(b);
    if (queue.target)
        setIntangibleAll(*queue.target, b);
}

void QueuedEnemyGroup::initQueue()
{
    auto* q = new ObjectHolder;
    queue.set(q);
    THEROLE->registerObject(q, 0);
}

void QueuedEnemyGroup::releaseFirst()
{
    OvxBase* q = queue.target;
    auto* member = q ? static_cast<OvxBase*>(q->firstChild) : nullptr;
    if (!member)
        return;
    q->netRemoveChild(member);
    if (member->getClass()->isKindOf(&GameObject::classRecord))
        static_cast<GameObject*>(member)->setIntangible(false);
    netAddChild(member);
}

void QueuedEnemyGroup::countWaiting()
{
    if (queue.target && queue.target->firstChild)
        if (GameControllerFace* gc = currentGameController())
            ++gc->numEssential;
}
