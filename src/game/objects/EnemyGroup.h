#pragma once
// An enemy whose members are other enemies, its children in the object
// tree (first child the oldest member still present). It flies on its own
// controller, passes its intangibility on, learns from each death whether
// members were shot in the order they joined, and, once empty, pays every
// player the sequence bonus and removes itself.
//
// Groups do not count in the wave statistics and do not hold a wave open.
#include "game/objects/Enemy.h"
#include "game/objects/FlightModes.h"

class EnemyGroup : public Enemy {
    OVX_DECLARE_CLASS();

public:
    // The bonus is paid for more than this many kills in order.
    static constexpr int MIN_SEQUENCE_KILLS = 3;
    static constexpr int SEQUENCE_BONUS = 0;
    // The controller's rotation mode in which the group keeps its rotation.
    static constexpr int ROTATION_MODE_KEEP = rotation::GROUP_KEEPS;

    EnemyGroup();

    // The controller, the position and (unless mode 6) the rotation, then
    // Enemy's tick (members included), then the server's emptiness rule.
    void tick(double time, double dt) override;
    // The group's own switch, then every live, active member's call.
    void local_setIntangible(bool b) override;

    // No member at all (one marked dead but not yet destroyed counts).
    virtual bool isEmpty();
    // Server: a member is dying (before its dead flag is set).
    virtual void onMemberKilled(Enemy* member);
    // Appends the member, points its group here and makes it as intangible
    // as the group.
    virtual void local_addMember(Enemy* member);
    // Whether `member` may join now: an enemy with no owner that is neither
    // this group nor one of its ancestors.
    virtual bool canTakeMember(const Enemy* member) const;
    // The node where members wait before the group lets them in; null for
    // a group that takes them in at once.
    virtual OvxBase* getQueue() const { return nullptr; }

    // Remote: every machine runs local_addMember.
    void addMember(Enemy* member);

    // Whether objects of `cls` are groups: EnemyGroup's own record chain, and
    // the damage-stage group's, whose record names Enemy as its parent.
    static bool isGroupClass(const RuntimeClass* cls);

    bool bSequenceBonus = true;
    bool bDieWhenEmpty = true;
    float rotationOffset = 0.0f; // radians
    int32_t numKilledInOrder = 0;
    bool bInOrder = true;

    // Sends setIntangible(b) to every live, active child of `list`.
    static void setIntangibleAll(OvxBase& list, bool b);
};
