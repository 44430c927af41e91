/*
 * Runs the first super chick's fight on top of the super-chick body. local_init queues the
 * entrance drop, and the server's tick moves on when the mover queue empties: from the entrance to
 * the warning, and from a wander to the state that afterWander picks. Each state change runs on
 * every machine, but only the server sends the attack calls and schedules the next state, so
 * clients follow the replicated state and the attack calls. local_attack builds each attack's
 * effects and networked bullets. Its random draws come from the shared generator, so each machine
 * must make them in the same order.
 */
#include "game/bosses/chicks/BossSuperchickA.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Packet.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "engine/present/Quad.h"
#include "game/bosses/chicks/GiantChickParts.h"
#include "game/bosses/chicks/InfinichickAttacks.h"
#include "game/enemies/projectiles/Egg.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/MoverController.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/ArcSprite.h"
#include "game/objects/effects/ExpandingRing.h"
#include "game/objects/movers/MoverLissajous.h"
#include "game/player/hostile/BulletBolt1LargeMagenta.h"
#include "game/player/hostile/BulletTaperRings.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(BossSuperchickA, BossSuperchick, classIdOf(L"BossSuperchickA"))

namespace {

constexpr float PI = 3.1415927f;
constexpr float HALF_PI = 1.5707964f;
constexpr float TWO_PI = 6.2831855f;
constexpr float ENTRANCE_HEIGHTS = 3.0f; // half heights above the middle
// The beam's spread is a cone of PI/8; the two warning lines at ±PI/16 about straight down bound
// exactly this cone.
constexpr float BEAM_SPREAD = PI / 8.0f;
constexpr double BEAM_RATE = 0.25;
constexpr double BEAM_RAMP = 0.125;
constexpr uint32_t WARNING_TINT = 0xFFFFFFFFu;
constexpr float SHIVER_RADIUS = 10.0f;
constexpr float SHIVER_RATE = 5.0f;
constexpr uint32_t SHIVER_RING = 0xFFFFFFFFu;
constexpr float BOLT_REACH = 100.0f; // units from the centre
constexpr float EGG_SPREAD = 100.0f; // units, times the body size
constexpr float EGG_SPEED = 50.0f;
constexpr float EGG_SPEED_SPREAD = 200.0f;

} // namespace

BossSuperchickA::BossSuperchickA()
{
    maxHealth = 60000;
    basePoints = 25000;
}

int32_t BossSuperchickA::afterWander(float y, uint32_t draw)
{
    // Written as !(y > 0) so that a NaN height also gives the shiver.
    if (!(y > 0.0f))
        return STATE_SHIVER;
    // For example, a draw of 0x00030000 gives 3 % 3 = 0 and the warning, while 0x00040000 gives 1
    // and the eggs.
    return (draw >> 16) % 3 == 0 ? STATE_WARNING : STATE_EGGS;
}

void BossSuperchickA::local_init()
{
    BossSuperchick::local_init();
    // The entrance is queued before the state is set. If queueing finds no controller, the
    // server's next tick sees an empty queue and goes straight to the warning.
    queueEntrance(ENTRANCE_HEIGHTS);
    setState(STATE_ENTRANCE, 0.0);
}

void BossSuperchickA::tick(double time, double dt)
{
    BossSuperchick::tick(time, dt);
    if (ServerOnlyBlock block; !block.bSkip && !bDead) {
        MoverController* mc = getMoverController();
        // An empty queue means the entrance or wander mover has finished.
        if (mc && !mc->firstQueued()) {
            if (state == STATE_ENTRANCE)
                setState(STATE_WARNING, 0.0);
            else if (state == STATE_WANDER)
                setState(afterWander(position.y, privateRandomStep()), 0.0);
        }
    }
}

void BossSuperchickA::local_onStateChange()
{
    BossSuperchick::local_onStateChange();
    // Clients only run the body's part; the server alone drives the cycle forward.
    ServerOnlyBlock block;
    if (block.bSkip)
        return;
    switch (state) {
    case STATE_WANDER: infinichick::queueWander(*this); break;
    case STATE_WARNING:
        attack(position, ATTACK_WARNING);
        // The beam follows one second later, when the one-second warning strips and cone expire.
        setState(STATE_BEAM, 1.0);
        break;
    case STATE_BEAM:
        attack(position, ATTACK_BEAM);
        setState(STATE_WANDER, 3.0);
        break;
    case STATE_SHIVER:
        attack(position, ATTACK_SHIVER);
        setState(STATE_BOLTS, 1.0);
        break;
    case STATE_BOLTS:
    case STATE_EGGS: {
        const bool bBolts = state == STATE_BOLTS;
        attack(position, bBolts ? ATTACK_BOLT : ATTACK_EGG);
        // The counter is raised before the test, so for bolts counts 1 and 2 repeat and count 3
        // ends the round: three bolts 0.25 s apart. Eggs likewise give seven, 0.05 s apart.
        if (++attackCounter < (bBolts ? NUM_BOLTS : NUM_EGGS)) {
            const int32_t again = state;
            // The cycle passes through STATE_REARM, then the same state is scheduled again after
            // the delay.
            setState(STATE_REARM, 0.0);
            setState(again, bBolts ? 0.25 : 0.05);
        } else {
            // Reset here, so every round starts from zero whichever attack ran.
            attackCounter = 0;
            setState(STATE_WANDER, 0.5);
        }
        break;
    }
    default: break;
    }
}

void BossSuperchickA::local_attack(const Vector3& at, int kind)
{
    GameControllerFace* gc = currentGameController();
    NetRole* role = THEROLE;
    switch (kind) {
    case ATTACK_WARNING: {
        // The downward cone the beam will fill.
        const float length = static_cast<float>(LOGICAL_HEIGHT);
        // The two edge lines of the cone the beam will fill, PI/16 either side of straight down.
        warnAlong(at, -HALF_PI + PI / 16.0f, length, WARNING_TINT);
        warnAlong(at, -HALF_PI - PI / 16.0f, length, WARNING_TINT);
        // Opened after the warnAlong calls, which check client-only themselves.
        ClientOnlyBlock block;
        OvxBase* back = gc ? gc->getLayer(GameControllerFace::LAYER_BACK) : nullptr;
        auto* source = dynamic_cast<Quad*>(skinOrNull(L"warningBeam:1"));
        if (block.bSkip || !back || !source)
            break;
        auto* cone = new ArcSprite(length, PI / 8.0f, source);
        cone->anchor.set(this);
        cone->bDieWithAnchor = true;
        cone->bFollowAnchor = true;
        cone->position = at;
        cone->rotation = Vector3(0.0f, 0.0f, -HALF_PI);
        cone->setScaleUniform(gc->viewFactor);
        cone->lifetime = 1.0;
        cone->update();
        back->addChild(cone);
        break;
    }
    case ATTACK_BEAM: {
        OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_BULLET) : nullptr;
        if (!layer)
            break;
        auto* beam = new BulletTaperRings;
        role->registerObject(beam, 0);
        // Straight down whatever the heading.
        beam->launch(this, at, -HALF_PI, BEAM_SPREAD, BEAM_RATE, BEAM_RAMP);
        beam->netPostReplicateAll();
        beam->netPostSpawnAll();
        layer->netAddChild(beam);
        break;
    }
    case ATTACK_SHIVER: {
        // The shiver mover is registered and queued wherever a mover controller exists; the ring
        // and sound below are client-only.
        if (MoverController* mc = getMoverController()) {
            auto* shiver = new MoverLissajous;
            role->registerObject(shiver, 0);
            shiver->setup(SHIVER_RADIUS, SHIVER_RATE, 1.0f, 0.0f);
            shiver->netPostReplicateAll();
            shiver->netPostSpawnAll();
            mc->queueMover(shiver);
        }
        ClientOnlyBlock block;
        OvxBase* back = gc ? gc->getLayer(GameControllerFace::LAYER_BACK) : nullptr;
        if (block.bSkip)
            break;
        if (auto* ring = dynamic_cast<Quad*>(skinOrNull(L"ringC:0")); ring && back)
            back->addChild(new ExpandingRing(ring, at, SHIVER_RING, 500.0f * bodySize, 0.5, 1.0));
        playNamedSoundAt(L"chargeWarning", at, 0.0f, 0.0f);
        break;
    }
    case ATTACK_BOLT:
        infinichick::fireBolt<BulletBolt1LargeMagenta>(at, role->netRandom.getF(TWO_PI), BOLT_REACH);
        infinichick::playZap(at);
        break;
    case ATTACK_EGG: {
        OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_BULLET) : nullptr;
        // All three draws happen before the layer check, so a machine without a bullet layer still
        // keeps the shared generator in step.
        const float u = role->netRandom.getF(EGG_SPREAD);
        const float v = role->netRandom.getF(EGG_SPREAD);
        const float speed = EGG_SPEED + role->netRandom.getF(EGG_SPEED_SPREAD);
        if (layer) {
            auto* egg = new Egg;
            role->registerObject(egg, 0);
            // With bodySize 2 the egg starts up to 100 units to either side and up to 200 units
            // below the chick.
            egg->launch(at + Vector3(u - 50.0f, v - 100.0f, 0.0f) * bodySize, -HALF_PI, speed, true, false);
            egg->netPostReplicateAll();
            egg->netPostSpawnAll();
            layer->netAddChild(egg);
        }
        playNamedSoundAt(L"eggDrop", at, -0.25f, 0.25f);
        break;
    }
    default: break;
    }
}

void BossSuperchickA::netReplicate(Packet& packet)
{
    BossSuperchick::netReplicate(packet);
    // The counter's limit is NUM_EGGS − 1, that is 6: the counter resets at 7, so that value never
    // stays to be copied.
    giantchick::replicateAttackCycle(*this, packet, STATE_REARM, STATE_EGGS, attackCounter, NUM_EGGS - 1);
}
