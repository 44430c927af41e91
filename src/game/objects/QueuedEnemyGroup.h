#pragma once
// What the release groups and the splitting group share: a queue node, made
// by local_init and owned by the group, whose children are the members
// waiting to be let in (intangible, neither ticked nor drawn). A member is
// waiting, in play (a child of the group) or gone. Members cannot join
// before the queue exists.
#include "game/objects/EnemyGroup.h"

class QueuedEnemyGroup : public EnemyGroup {
public:
    // Destroys the queue node and so the members still waiting.
    ~QueuedEnemyGroup() override;

    // Enemy's part, then the queue node by reference.
    void netReplicate(Packet& packet) override;
    // No member in play and none waiting.
    bool isEmpty() override;
    // Queues the member, points its group here and makes it intangible.
    void local_addMember(Enemy* member) override;
    bool canTakeMember(const Enemy* member) const override;
    // The group and its members in play, then the waiting ones.
    void local_setIntangible(bool b) override;

    OvxBase* getQueue() const { return queue.target; }

    OwningRef queue{this};

protected:
    // Enemy::local_init, then the queue node (every machine).
    void initQueue();
    // Server: the first waiting member leaves the queue, becomes tangible
    // and joins the group as its last child.
    void releaseFirst();
    // Adds one to this frame's essential count while members wait: they
    // are not ticked and cannot count themselves.
    void countWaiting();
};
