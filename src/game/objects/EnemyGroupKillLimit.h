#pragma once
// A group that, once killLimit of its members have died, kills all the
// others (with no killer: nobody earns points for them).
#include "game/objects/EnemyGroup.h"

class EnemyGroupKillLimit : public EnemyGroup {
    OVX_DECLARE_CLASS();

public:
    using Enemy::local_init;

    EnemyGroupKillLimit();

    // The server kills every live, active member while the limit is
    // reached; then the group's tick.
    void tick(double time, double dt) override;
    // Enemy's part, then killLimit and numKilled.
    void netReplicate(Packet& packet) override;
    // The group's rule, and one more death in any case.
    void onMemberKilled(Enemy* member) override;

    // Remote, instead of Enemy::init.
    void init(int newKillLimit);
    void local_init(int newKillLimit);

    int32_t killLimit = 0;
    int32_t numKilled = 0;
};
