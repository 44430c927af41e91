/*
 * ProbeEnemy records its hooks. The destructor appends health, hit count and the last-hit flag to
 * the static departed list, the hit and attack hooks store what they received, and tick can copy
 * the mover controller's position before Enemy::tick.
 */
#include "EnemyProbe.h"

#include "engine/core/RuntimeClass.h"
#include "game/objects/MoverController.h"

OVX_DEFINE_NETWORKED_CLASS(ProbeEnemy, Enemy)

std::vector<ProbeEnemy::Departure> ProbeEnemy::departed;

ProbeEnemy::~ProbeEnemy()
{
    departed.push_back({health, numHits, bLastHitKilled});
}

void ProbeEnemy::tick(double time, double dt)
{
    clock = time;
    // With bFollowController false, the controller is neither ticked nor followed, so a test can
    // place the enemy itself.
    if (MoverController* mc = bFollowController ? getMoverController() : nullptr) {
        mc->tick(time, dt);
        position = mc->position;
        update();
    }
    Enemy::tick(time, dt);
}

void ProbeEnemy::local_onHit(GameObject*, const Vector3& at, bool bKilled)
{
    ++numHits;
    lastHitPosition = at;
    bLastHitKilled = bKilled;
}

void ProbeEnemy::local_onHitNoDamage(GameObject*, const Vector3& at)
{
    ++numNoDamage;
    lastHitPosition = at;
}

void ProbeEnemy::local_attack(const Vector3& at, int param)
{
    attacks.push_back({clock, at, param});
}
