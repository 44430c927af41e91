#pragma once
// The waiting room of a group that lets its members in later: an owning
// reference to a queue node whose children are the members waiting to be
// let in (intangible, neither ticked nor drawn). A member is waiting, in
// play (a child of the group) or gone. Members cannot join before the node
// exists. The group holds one and answers its member calls through it.
#include "game/objects/OwningRef.h"

class Enemy;
class EnemyGroup;
class Packet;

class MemberQueue : public OwningRef {
public:
    explicit MemberQueue(EnemyGroup* group);
    // Destroys the queue node and so the members still waiting.
    ~MemberQueue() override;

    // Every machine: makes and registers the queue node.
    void create();
    // The queue node by reference; a copy's node must be an unowned,
    // parentless ObjectHolder, or the packet fails.
    void replicate(Packet& packet);

    // Whether a member is waiting.
    bool hasWaiting() const;
    bool canTake(const Enemy* member) const;
    // Queues the member, points its group at the holder and makes it
    // intangible.
    void add(Enemy* member);
    // Sends setIntangible(b) to every live, active waiting member.
    void setIntangible(bool b);
    // Server: the first waiting member leaves the queue, becomes tangible
    // and joins the group as its last child.
    void releaseFirst();
    // Adds one to this frame's essential count while members wait: they
    // are not ticked and cannot count themselves.
    void countWaiting() const;

private:
    EnemyGroup* group;
};
