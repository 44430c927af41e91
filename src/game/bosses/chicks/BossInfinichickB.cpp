/*
 * Runs the small infinite chick's endless cycle of three attacks, then a wander. The server
 * switches to the attack state once the mover queue is empty in the start or wander state. Each
 * change into the attack state counts up, fires, and either comes back through the start state
 * half a second later or, on the third attack, wanders one second later. State changes run on
 * every machine, but only the server sends the attack calls and queues wanders. netReplicate
 * carries the cycle through the shared attack-cycle helper.
 */
#include "game/bosses/chicks/BossInfinichickB.h"

#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "game/bosses/chicks/GiantChickParts.h"
#include "game/bosses/chicks/InfinichickAttacks.h"
#include "game/objects/MoverController.h"
#include "game/objects/SplitClasses.h"
#include "game/player/hostile/BulletBolt2.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(BossInfinichickB, BossInfinichick, SplitClasses::BOSS_INFINICHICK_B)

namespace {
// A full turn; each bolt's random angle is drawn up to this value.
constexpr float TWO_PI = 6.2831855f;
constexpr float REACH = 50.0f; // units from the centre
} // namespace

BossInfinichickB::BossInfinichickB()
{
    basePoints = 100000;
}

void BossInfinichickB::initSplitSpawn(int)
{
    init();
}

void BossInfinichickB::tick(double time, double dt)
{
    BossInfinichick::tick(time, dt);
    // The block skips on machines other than the server, and a dead chick no longer moves its
    // cycle on.
    if (ServerOnlyBlock block; !block.bSkip && !bDead) {
        MoverController* mc = getMoverController();
        // A change to the attack already under way is left alone.
        if (mc && !mc->firstQueued() && (state == STATE_START || state == STATE_WANDER))
            setState(STATE_ATTACK, 0.0);
    }
}

void BossInfinichickB::local_onStateChange()
{
    BossInfinichick::local_onStateChange();
    switch (state) {
    case STATE_WANDER:
        // Reset here so that each round counts its attacks up from one again.
        attackCounter = 0;
        if (ServerOnlyBlock block; !block.bSkip)
            infinichick::queueWander(*this);
        break;
    case STATE_ATTACK:
        ++attackCounter;
        if (ServerOnlyBlock block; !block.bSkip) {
            attack(position, 0);
            // Trace with ATTACKS_PER_ROUND 3: at counter 1 and 2 the cycle loops back through
            // STATE_START, and at counter 3 it wanders one second later.
            if (attackCounter < ATTACKS_PER_ROUND) {
                setState(STATE_START, 0.0);
                setState(STATE_ATTACK, 0.5);
            } else {
                setState(STATE_WANDER, 1.0);
            }
        }
        break;
    default: break;
    }
}

void BossInfinichickB::local_attack(const Vector3& at, int)
{
    // This runs on every machine, so the shared generator must be drawn the same number of times,
    // in the same order, on each.
    for (int i = 0; i < BOLTS; ++i)
        infinichick::fireBolt<BulletBolt2>(at, THEROLE->netRandom.getF(TWO_PI), REACH);
    infinichick::playZap(at);
}

void BossInfinichickB::netReplicate(Packet& packet)
{
    BossInfinichick::netReplicate(packet);
    // The bounds STATE_START to STATE_ATTACK and the counter's limit check what the copy may
    // carry.
    giantchick::replicateAttackCycle(*this, packet, STATE_START, STATE_ATTACK, attackCounter, ATTACKS_PER_ROUND);
}
