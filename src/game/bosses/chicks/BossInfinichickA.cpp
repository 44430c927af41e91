/*
 * Runs the twin infinite chicks' fight as a cycle of states: an entrance on two Bézier movers,
 * volleys of paired bolts, a wander, a warning shiver, single random shots, then the wander again.
 * The server moves the cycle on when the mover queue empties or a volley or shot run is spent. It
 * sends the index and aim by remote call, and local_attack builds the bolts, the warning ring and
 * the sound. State, counter, aim and index ride in each copy and are checked before being stored.
 */
#include "game/bosses/chicks/BossInfinichickA.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "engine/present/Quad.h"
#include "game/bosses/chicks/InfinichickAttacks.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MoverController.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/ExpandingRing.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverLissajous.h"
#include "game/player/hostile/BulletBolt1Large.h"
#include "game/player/hostile/BulletBolt2Green.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(BossInfinichickA, BossInfinichick, classIdOf(L"BossInfinichickA"))

namespace {

constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 6.2831855f;
constexpr float START_X = 0.75f;     // of the half width, either side
constexpr float CROSS_TANGENT = 500.0f; // units
constexpr int EASING = 5;
constexpr float SHIVER_RADIUS = 10.0f;
constexpr float SHIVER_RATE = 5.0f;
constexpr uint32_t WARNING_RING = 0xFFFFFFFFu;

class InfinichickACall : public RPC {
public:
    InfinichickACall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &BossInfinichickA::classRecord; }
    BossInfinichickA* chick() const { return static_cast<BossInfinichickA*>(target); }
};

// index (signed varint): 0 or 1.
class InfinichickSetIndexCall : public InfinichickACall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doInt(index);
    }
    // Rejects any index that isIndex refuses before it reaches the chick.
    bool isAcceptable() const override { return RPC::isAcceptable() && BossInfinichickA::isIndex(index); }
    void execute() override { chick()->local_setIndex(index); }
    int index = 0;
};
OVX_DEFINE_CLASS(InfinichickSetIndexCall, RPC)

// angle (raw float).
class InfinichickSetAimCall : public InfinichickACall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doRawFloat(angle);
    }
    // A non-finite aim is refused, as netReplicate refuses one in a copy.
    bool isAcceptable() const override { return RPC::isAcceptable() && std::isfinite(angle); }
    void execute() override { chick()->local_setAimAngle(angle); }
    float angle = 0.0f;
};
OVX_DEFINE_CLASS(InfinichickSetAimCall, RPC)

} // namespace

BossInfinichickA::BossInfinichickA()
{
    basePoints = 40000;
}

float BossInfinichickA::volleyAngle(int counter, int index)
{
    // Steps of π/8, with an extra π/16 from counter 8 on, mirrored for index 1: counter 9 gives
    // 19π/16, or -19π/16 for the other chick.
    float e = static_cast<float>(counter) * PI / 8.0f;
    if (counter > 7)
        e += PI / 16.0f;
    return index == 1 ? -e : e;
}

void BossInfinichickA::setIndex(int index)
{
    InfinichickSetIndexCall m;
    m.index = index;
    m.call(this);
}

void BossInfinichickA::setAimAngle(float angle)
{
    InfinichickSetAimCall m;
    m.angle = angle;
    m.call(this);
}

void BossInfinichickA::local_setIndex(int index)
{
    // chickIndex is stored before the entrance state, whose handling reads it to pick the side.
    BossInfinichick::local_init();
    chickIndex = index;
    setState(STATE_ENTRANCE, 0.0);
}

void BossInfinichickA::local_setAimAngle(float angle)
{
    aimAngle = angle;
}

void BossInfinichickA::tick(double time, double dt)
{
    BossInfinichick::tick(time, dt);
    if (ServerOnlyBlock block; !block.bSkip && !bDead) {
        MoverController* mc = getMoverController();
        // The server moves on only once the mover queue is empty: the entrance leads to volleys, a
        // wander to the warning.
        if (mc && !mc->firstQueued()) {
            if (state == STATE_ENTRANCE)
                setState(STATE_VOLLEYS, 0.0);
            else if (state == STATE_WANDER)
                setState(STATE_WARNING, 0.0);
        }
    }
}

void BossInfinichickA::local_onStateChange()
{
    BossInfinichick::local_onStateChange();
    switch (state) {
    case STATE_ENTRANCE: {
        MoverController* mc = getMoverController();
        GameControllerFace* gc = currentGameController();
        if (!mc || !gc)
            break;
        const PlayfieldRect r = gc->getPlayfieldBounds();
        const float hw = (r.right - r.left) / 2.0f;
        const float hh = (r.top - r.bottom) / 2.0f;
        // Index 1 starts on the right, any other index on the left: with a half width of 400, x is
        // 300 or -300.
        const float x = chickIndex == 1 ? START_X * hw : -START_X * hw;
        const float s = chickIndex == 1 ? 1.0f : -1.0f;
        NetRole* role = THEROLE;
        auto* drop = new MoverBezier;
        role->registerObject(drop, 0);
        drop->setSpeed(LEG_SPEED, false);
        drop->setInterpolation(EASING);
        // The first path falls from twice the half height to 0 at x. The second crosses to -x and,
        // being closed, comes back; its vertical tangents flip with the side.
        drop->addKnot(Vector3(x, 2.0f * hh, 0.0f), Vector3(0.0f, -hh, 0.0f));
        drop->addKnot(Vector3(x, 0.0f, 0.0f), Vector3(0.0f, -hh, 0.0f));
        // Each mover is registered, replicated and spawned before it joins the queue.
        drop->netPostReplicateAll();
        drop->netPostSpawnAll();
        mc->queueMover(drop);
        auto* cross = new MoverBezier;
        role->registerObject(cross, 0);
        cross->setSpeed(LEG_SPEED, false);
        cross->setInterpolation(EASING);
        cross->addKnot(Vector3(x, 0.0f, 0.0f), Vector3(0.0f, -CROSS_TANGENT * s, 0.0f));
        cross->addKnot(Vector3(-x, 0.0f, 0.0f), Vector3(0.0f, CROSS_TANGENT * s, 0.0f));
        cross->closePath();
        cross->netPostReplicateAll();
        cross->netPostSpawnAll();
        mc->queueMover(cross);
        break;
    }
    case STATE_VOLLEYS:
        if (ServerOnlyBlock block; !block.bSkip) {
            // The aim is sent before the attack, so the two bolts use this volley's angle.
            setAimAngle(volleyAngle(attackCounter, chickIndex));
            attack(position, 2);
            // After NUM_VOLLEYS volleys the counter returns to 0 and the chick wanders. Until then
            // it passes through STATE_REARM back into STATE_VOLLEYS.
            if (++attackCounter > NUM_VOLLEYS - 1) {
                attackCounter = 0;
                setState(STATE_WANDER, 1.0);
            } else {
                setState(STATE_REARM, 0.0);
                setState(STATE_VOLLEYS, 0.1);
            }
        }
        break;
    case STATE_WANDER:
        if (ServerOnlyBlock block; !block.bSkip)
            infinichick::queueWander(*this);
        break;
    case STATE_WARNING:
        if (ServerOnlyBlock block; !block.bSkip) {
            attack(position, 0);
            setState(STATE_SHOTS, 1.0);
        }
        break;
    case STATE_SHOTS:
        if (ServerOnlyBlock block; !block.bSkip) {
            attack(position, 1);
            // The same cycle runs for shots with NUM_SHOTS and the shared attackCounter, ending
            // back in the wander.
            if (++attackCounter > NUM_SHOTS - 1) {
                attackCounter = 0;
                setState(STATE_WANDER, 0.5);
            } else {
                setState(STATE_REARM, 0.0);
                setState(STATE_SHOTS, 0.25);
            }
        }
        break;
    default: break;
    }
}

void BossInfinichickA::local_attack(const Vector3& at, int kind)
{
    switch (kind) {
    case 0: {
        if (MoverController* mc = getMoverController()) {
            auto* shiver = new MoverLissajous;
            THEROLE->registerObject(shiver, 0);
            // The shiver mover is queued wherever this runs; only the ring and the sound below are
            // client-only.
            shiver->setup(SHIVER_RADIUS, SHIVER_RATE, 1.0f, 0.0f);
            shiver->netPostReplicateAll();
            shiver->netPostSpawnAll();
            mc->queueMover(shiver);
        }
        ClientOnlyBlock block;
        GameControllerFace* gc = currentGameController();
        OvxBase* back = gc ? gc->getLayer(GameControllerFace::LAYER_BACK) : nullptr;
        if (block.bSkip)
            break;
        // The ring's size scales with bodySize, and it is added only when both the ring skin and
        // the back layer exist.
        if (auto* ring = dynamic_cast<Quad*>(skinOrNull(L"ringC:0")); ring && back)
            back->addChild(new ExpandingRing(ring, at, WARNING_RING, 500.0f * bodySize, 0.5, 1.0));
        playNamedSoundAt(L"chargeWarning", at, 0.0f, 0.0f);
        break;
    }
    case 1:
        // The direction comes from the network generator, so machines whose generators are in step
        // fire the same bolt.
        infinichick::fireBolt<BulletBolt2Green>(at, THEROLE->netRandom.getF(TWO_PI), 50.0f * bodySize);
        infinichick::playZap(at);
        break;
    case 2:
        // Two bolts back to back along the aim line.
        for (const float a : {aimAngle, aimAngle + PI})
            infinichick::fireBolt<BulletBolt1Large>(at, a, 100.0f * bodySize);
        infinichick::playZap(at);
        break;
    default: break;
    }
}

void BossInfinichickA::netReplicate(Packet& packet)
{
    BossInfinichick::netReplicate(packet);
    int s = state;
    float inState = static_cast<float>(timeInState);
    int counter = attackCounter;
    float aim = aimAngle;
    int index = chickIndex;
    packet.doInt(s);
    packet.doFloat(inState);
    packet.doInt(counter);
    packet.doRawFloat(aim);
    packet.doInt(index);
    if (packet.bWriting || packet.bError)
        return;
    // The state must lie from STATE_REARM to STATE_SHOTS and the counter within [0, NUM_VOLLEYS).
    // Time and aim must be finite, and the index must be -1 or one isIndex accepts. Anything else
    // fails the copy and leaves every field untouched.
    if (s < STATE_REARM || s > STATE_SHOTS || !std::isfinite(inState) || counter < 0 || counter >= NUM_VOLLEYS ||
        !std::isfinite(aim) || (index != -1 && !isIndex(index))) {
        packet.fail();
        return;
    }
    state = s;
    timeInState = inState;
    attackCounter = counter;
    aimAngle = aim;
    chickIndex = index;
}
