#pragma once
// A group that keeps its members waiting and lets them in one at a time:
// the first after a set delay, the next ones at random intervals drawn by
// the server.
#include "game/objects/QueuedEnemyGroup.h"

class EnemyGroupTimedRelease : public QueuedEnemyGroup {
    OVX_DECLARE_CLASS();

public:
    using Enemy::local_init;

    // Waiting members hold the wave open; the server counts down and
    // releases; then the group's tick.
    void tick(double time, double dt) override;

    // Remote, instead of Enemy::init: seconds, each carried as a 16-bit
    // float (rounded so on the sender too).
    void init(double firstDelay, double minimum, double maximum);
    void local_init(double firstDelay, double minimum, double maximum);
    // Remote: every machine queues the member.
    void addMember(Enemy* member);

    double timeToRelease = 0.0; // seconds
    double minInterval = 0.0;
    double maxInterval = 0.0;
};
