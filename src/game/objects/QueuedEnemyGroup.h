#pragma once
// What the release groups share: members join a queue (MemberQueue) made by
// local_init and wait there, intangible, until the group's own rule lets
// them in; the group is empty only when none is in play and none waits.
#include "game/objects/EnemyGroup.h"
#include "game/objects/MemberQueue.h"

class QueuedEnemyGroup : public EnemyGroup {
public:
    // Enemy's part, then the queue node by reference.
    void netReplicate(Packet& packet) override;
    // No member in play and none waiting.
    bool isEmpty() override;
    // Queues the member, points its group here and makes it intangible.
    void local_addMember(Enemy* member) override;
    bool canTakeMember(const Enemy* member) const override;
    // The group and its members in play, then the waiting ones.
    void local_setIntangible(bool b) override;

    OvxBase* getQueue() const override { return queue.target; }

    MemberQueue queue{this};

protected:
    // Enemy::local_init, then the queue node (every machine).
    void initQueue() { queue.create(); }
    void releaseFirst() { queue.releaseFirst(); }
    void countWaiting() { queue.countWaiting(); }
};
