/*
 * Extends EnemyGroup with a MemberQueue. Replication, emptiness, admission and intangibility each
 * pass through the queue after the group's own part.
 */
#include "game/objects/QueuedEnemyGroup.h"

void QueuedEnemyGroup::netReplicate(Packet& packet)
{
    Enemy::netReplicate(packet);
    queue.replicate(packet);
}

bool QueuedEnemyGroup::isEmpty()
{
    return !firstChild && !queue.hasWaiting();
}

bool QueuedEnemyGroup::canTakeMember(const Enemy* member) const
{
    return queue.canTake(member);
}

void QueuedEnemyGroup::local_addMember(Enemy* member)
{
    // Checked again here so that a direct local call cannot queue a member that the queue would
    // refuse.
    if (!canTakeMember(member))
        return;
    queue.add(member);
}

void QueuedEnemyGroup::local_setIntangible(bool b)
{
    EnemyGroup::local_setIntangible(b);
    queue.setIntangible(b);
}
