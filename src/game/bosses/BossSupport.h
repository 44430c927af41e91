#pragma once
// What several bosses do alike: the bullet layer emptied at a death, shots
// launched into the bullet layer, minions released along a wobbling path,
// the stand of a boss that holds its place, the puff of a hit and the step
// of a state cycle.
#include "engine/present/Math3D.h"

#include <cstdint>

class Enemy;
class EnemyGroup;
class GameControllerFace;
class OvxBase;

namespace bosses {

// Every machine: its own bullet layer emptied (a boss's death runs on every
// machine, so each empties its own). Returns the game controller, null
// without one.
GameControllerFace* emptyBulletLayer();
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

// What entering a state of a boss's cycle leads to: the state after `delay`
// seconds (bRepeat: the same state again, re-armed through state 0) and the
// repeat count then.
struct CycleStep {
    int32_t next;
    double delay;
    bool bRepeat;
    int32_t repeatCount;
};
// Server: a cycle's step taken. A repeat re-arms through state 0 first (a
// request for the state it stands in would change nothing); then the next
// state is asked for after its delay.
void takeStep(OvxBase& boss, const CycleStep& step);

} // namespace bosses
