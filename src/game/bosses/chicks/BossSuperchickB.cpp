/*
 * Runs the splitting super chick's first stage. After its drop, or after each wander, the server
 * moves it to the warning. Entering the warning draws arcAngle on every machine. The server then
 * warns along four lines a quarter turn apart and, one second later, launches four electricity
 * arcs, each sweeping a quarter turn. It wanders three seconds after the arcs start. netReplicate
 * validates the state, time in state and arcAngle it reads before storing them.
 */
#include "game/bosses/chicks/BossSuperchickB.h"

#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "game/bosses/chicks/InfinichickAttacks.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/MoverController.h"
#include "game/player/hostile/BulletElectricityArcB2.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(BossSuperchickB, BossSuperchick, classIdOf(L"BossSuperchickB"))

namespace {
constexpr float HALF_PI = 1.5707964f;
constexpr float TWO_PI = 6.2831855f;
constexpr float ENTRANCE_HEIGHTS = 2.0f; // half heights above the middle
constexpr float WARNING_LENGTH = 1.414f; // screen heights
constexpr uint32_t WARNING_TINT = 0xFFFF8000u;
constexpr double ARC_RATE = 0.33;
constexpr double ARC_EDGE = 0.125;
} // namespace

BossSuperchickB::BossSuperchickB()
{
    maxHealth = 125000;
    basePoints = 200000;
}

void BossSuperchickB::initSplitSpawn(int)
{
    init();
}

void BossSuperchickB::local_init()
{
    BossSuperchick::local_init();
    queueEntrance(ENTRANCE_HEIGHTS);
    setState(STATE_ENTRANCE, 0.0);
}

void BossSuperchickB::tick(double time, double dt)
{
    BossSuperchick::tick(time, dt);
    if (ServerOnlyBlock block; !block.bSkip && !bDead) {
        MoverController* mc = getMoverController();
        // Leaving the entrance and leaving a wander both lead to the same warning.
        if (mc && !mc->firstQueued() && (state == STATE_ENTRANCE || state == STATE_WANDER))
            setState(STATE_WARNING, 0.0);
    }
}

void BossSuperchickB::local_onStateChange()
{
    BossSuperchick::local_onStateChange();
    // The draw comes before the server-only block, so clients make the same draw when their state
    // changes.
    if (state == STATE_WARNING)
        // The same draw on every machine; kept as the copy carries it.
        arcAngle = Packet::quantizeFloat(THEROLE->netRandom.getF(TWO_PI));
    ServerOnlyBlock block;
    if (block.bSkip)
        return;
    switch (state) {
    case STATE_WARNING:
        attack(position, ATTACK_WARNING);
        setState(STATE_ARCS, 1.0);
        break;
    case STATE_ARCS:
        attack(position, ATTACK_ARCS);
        setState(STATE_WANDER, 3.0);
        break;
    case STATE_WANDER: infinichick::queueWander(*this); break;
    default: break;
    }
}

void BossSuperchickB::local_attack(const Vector3& at, int kind)
{
    if (kind == ATTACK_WARNING) {
        const float length = WARNING_LENGTH * static_cast<float>(LOGICAL_HEIGHT);
        for (int i = 0; i < NUM_ARCS; ++i)
            warnAlong(at, arcAngle + static_cast<float>(i) * HALF_PI, length, WARNING_TINT);
        return;
    }
    if (kind != ATTACK_ARCS)
        return;
    GameControllerFace* gc = currentGameController();
    OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_BULLET) : nullptr;
    if (!layer)
        return;
    for (int i = 0; i < NUM_ARCS; ++i) {
        const float a = arcAngle + static_cast<float>(i) * HALF_PI;
        auto* arc = new BulletElectricityArcB2;
        THEROLE->registerObject(arc, 0);
        // Each arc sweeps from its own line to the next; for example, with arcAngle 0, arc 1
        // sweeps from PI/2 to PI.
        arc->launchSweep(this, at, a, a + HALF_PI, ARC_RATE, ARC_EDGE);
        arc->netPostReplicateAll();
        arc->netPostSpawnAll();
        layer->netAddChild(arc);
    }
}

void BossSuperchickB::netReplicate(Packet& packet)
{
    BossSuperchick::netReplicate(packet);
    // Values are copied into locals so that a read only reaches the fields after every check
    // passes.
    int s = state;
    float inState = static_cast<float>(timeInState);
    float angle = arcAngle;
    packet.doInt(s);
    packet.doFloat(inState);
    packet.doFloat(angle);
    // When writing, or after a failed read, the fields are left untouched.
    if (packet.bWriting || packet.bError)
        return;
    // Only states 0 to 4 and finite floats are accepted; anything else marks the whole packet
    // failed.
    if (s < STATE_REARM || s > STATE_WANDER || !std::isfinite(inState) || !std::isfinite(angle)) {
        packet.fail();
        return;
    }
    state = s;
    timeInState = inState;
    arcAngle = angle;
}
