#pragma once
// What several bosses do alike: the bullet layer emptied at a death, shots
// launched into the bullet layer, minions released along a wobbling path,
// the stand of a boss that holds its place, the puff of a hit and the step
// of a state cycle.
#include "engine/core/OvxBase.h"
#include "engine/present/Math3D.h"

class Enemy;
class EnemyGroup;
class GameObject;

namespace bosses {

// Every machine: its own bullet layer emptied (a boss's death runs on every
// machine, so each empties its own).
void emptyBulletLayer();
// A registered, set-up shot replicated, spawned and put into the bullet
// layer.
void launchShot(OvxBase* shot);

// A boss that holds the field until killed: drawn over its children, alive
// when they are gone, counted and essential; see-through at the enemies'
// debug level.
void holdTheField(EnemyGroup& boss);
// Clients: a puff of smoke at a hit (high detail) and "explosionSmall" for
// a hit that does not kill.
void puffAtHit(const Vector3& at, bool bKilled);

// A minion of `boss`: registered, its init call, replicated, spawned, a
// child of the boss.
void releaseMinion(Enemy& boss, Enemy& minion);
// The minion's way out: a wobbling path from `from` to `to` (its phase a
// shared draw), then its removal.
void wobbleAcross(Enemy& minion, const Vector3& from, const Vector3& to);

// Server: a cycle's step taken. A repeat re-arms through state 0 first (a
// request for the state it stands in would change nothing); then the next
// state is asked for after its delay.
template <class Step>
void takeStep(OvxBase& boss, const Step& step)
{
    if (step.bRepeat)
        boss.setState(0, 0.0);
    boss.setState(step.next, step.delay);
}

} // namespace bosses
