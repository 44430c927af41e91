#pragma once
// A group that keeps its members waiting and lets them in whenever fewer
// than maxActive are in play.
#include "game/objects/QueuedEnemyGroup.h"

class EnemyGroupCappedRelease : public QueuedEnemyGroup {
    OVX_DECLARE_CLASS();

public:
    using Enemy::local_init;

    EnemyGroupCappedRelease();

    // Waiting members hold the wave open; the server fills the group up to
    // maxActive (children marked dead still count); then the group's tick.
    void tick(double time, double dt) override;

    // Remote, instead of Enemy::init.
    void init(int newMaxActive);
    void local_init(int newMaxActive);
    // Remote: every machine queues the member.
    void addMember(Enemy* member);

    int32_t maxActive = 0;
};
