#pragma once
// The group of the multiplying boss fight: whenever a member dies, smaller
// enemies burst out where it died (a super chick two infinite chicks, each
// of those two chick bosses, each chick boss two astronauts, each astronaut
// four chickens, each chicken four chicks), wait in the queue until the
// group's next tick and are all let in together, then fly out to a random
// point and mostly go on wandering. Spawned enemies are made through their
// class records (SplitClasses.h, SplitSpawnEntry.h).
#include "game/objects/EnemyGroup.h"
#include "game/objects/MemberQueue.h"

class EnemyGroupSplitting : public EnemyGroup {
    OVX_DECLARE_CLASS();

public:
    // Lets every waiting member in (before the emptiness test), then the
    // group's tick.
    void tick(double time, double dt) override;
    // Enemy's part, the queue node, numChickBosses.
    void netReplicate(Packet& packet) override;
    // Enemy::local_init, then the queue node.
    void local_init() override;
    // The group's rule, then the dying member's spawns (server).
    void onMemberKilled(Enemy* member) override;
    // Queues the member, points its group here and makes it intangible.
    // EnemyGroup's emptiness and intangibility (children only) stand: the
    // tick lets the queue in before it asks.
    void local_addMember(Enemy* member) override;
    bool canTakeMember(const Enemy* member) const override;
    OvxBase* getQueue() const override { return queue.target; }

    // Remote senders: every machine runs local_init, local_addMember.
    void init();
    void addMember(Enemy* member);

    // Chick bosses spawned so far; each new one takes it as its colour.
    int32_t numChickBosses = 0;
    MemberQueue queue{this};

    // One family of dying members and what it spawns.
    struct SplitRow;

private:
    // The row whose family `cls` belongs to; null for any other class.
    static const SplitRow* findRow(const RuntimeClass* cls);
    void spawnFrom(const SplitRow& row, const Vector3& at);
};
