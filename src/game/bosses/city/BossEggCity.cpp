/*
 * Builds and runs the egg city boss. The constructor and local_init set its sprite, damage flags,
 * health, scale, roaming path and hit circles, and local_onStateChange then drives the attack
 * cycle each time the state changes. The cycle rule is afterEntering, a pure function every
 * machine runs to keep repeatCount and cycleCount in step. Only the server launches attacks and
 * schedules the next state through bosses::takeStep. netReplicate sends the state, its time, both
 * counters and burstAngle, and local_onKilled splits the death between the server's gifts, the
 * clients' effects and every machine's jolt.
 */
#include "game/bosses/city/BossEggCity.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "engine/present/FlashSprite.h"
#include "engine/present/ParticleGroup.h"
#include "engine/present/Quad.h"
#include "game/bosses/BossSupport.h"
#include "game/enemies/pickups/CollectibleGift.h"
#include "game/enemies/pickups/PickupRules.h"
#include "game/objects/CopiedState.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MoverController.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/WeaponChoice.h"
#include "game/objects/effects/EffectMath.h"
#include "game/objects/effects/ExpandingRing.h"
#include "game/objects/effects/SparkParticle.h"
#include "game/objects/movers/MoverRandomBezier.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(BossEggCity, EnemyGroup, classIdOf(L"BossEggCity"))

namespace {
constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 6.2831855f;
constexpr uint32_t WEAK_FLAGS = 2;
constexpr uint32_t RESIST_FLAGS = 16;
constexpr int ROAM_LOOP = 2;
constexpr int TILT_MODE = 1;
constexpr float START_X = -1.6f; // half widths
constexpr float ROAM_SPEED = 100.0f; // units per second
// The roaming rectangle, fractions of the half play field.
constexpr float ROAM_LEFT = -0.9f, ROAM_TOP = 0.5f, ROAM_RIGHT = -0.5f, ROAM_BOTTOM = -0.5f;
constexpr float ROAM_TANGENT = 400.0f; // units
// One hit circle: its centre offset and radius, passed to addShape in local_init.
struct Circle {
    float x, y, radius;
};
constexpr Circle SHAPES[2] = {{0.0f, -40.0f, 200.0f}, {0.0f, 70.0f, 180.0f}};
constexpr double FIRST_ATTACK_DELAY = 4.0;
// The fan's turn, set on entering the warning state.
constexpr float BURST_ANGLE = PI / 8.0f;
// Each gift is offset by (u * 300 - 150) * scale on each axis, so at scale 2 it lands within 300
// of the centre.
constexpr float GIFT_SCATTER = 300.0f; // local units, centred
constexpr float DEATH_JOLT = 0.12f;
constexpr float DEATH_JOLT_SECONDS = 2.5f;
constexpr double FLARE_RATE = 2.0;
constexpr float RING_RADIUS = 1200.0f; // local units
} // namespace

BossEggCity::BossEggCity()
{
    citySprite = sheetOrNull(L"bossEggCity");
    if (Skin* s = pickups::frameOf(citySprite, 0))
        setQuad(s);
    bosses::holdTheField(*this);
    damageWeakFlags = WEAK_FLAGS;
    damageResistFlags = RESIST_FLAGS;
    basePoints = BASE_POINTS;
}

// i / 7 spreads beams 0 to 7 evenly across pi/2, from -pi/4 to pi/4, and then the burst turns the
// whole fan. With burst pi/8, beam 0 is at -pi/8 and beam 7 at 3pi/8.
float BossEggCity::beamAngle(int i, float burst)
{
    return static_cast<float>(i) / 7.0f * (PI / 2.0f) - PI / 4.0f + burst;
}

// The fields are next state, delay, flag, repeat count, cycles. Entering CHICKS with count 5 makes
// the count 6, so the wave repeats end: cycles goes up and the count resets to 0. Six waves make
// one phase. Cycles going from 3 to 4 picks WARNING, while 1, 2 and 3 pick BOLTS, so beams come
// after every fourth chick phase.
BossEggCity::Step BossEggCity::afterEntering(int32_t s, int32_t count, int32_t cycles)
{
    switch (s) {
    case STATE_CHICKS:
        if (++count < 6)
            return {STATE_CHICKS, 0.25, true, count, cycles};
        ++cycles;
        return {cycles % BEAM_PHASE_EVERY == 0 ? STATE_WARNING : STATE_BOLTS, 3.0, false, 0, cycles};
    case STATE_WARNING: return {STATE_BEAMS, 1.0, false, count, cycles};
    case STATE_BEAMS: return {STATE_CHICKS, 3.0, false, count, cycles};
    case STATE_BOLTS:
        // Four bolts, 0.25 apart, then back to the chicks.
        if (++count < 4)
            return {STATE_BOLTS, 0.25, true, count, cycles};
        return {STATE_CHICKS, 3.0, false, 0, cycles};
    // REARM, or any unknown state, stays put with no delay and unchanged counts.
    default: return {s, 0.0, false, count, cycles};
    }
}

void BossEggCity::local_init()
{
    EnemyGroup::local_init();
    setHealth(HEALTH, -1);
    GameControllerFace* gc = currentGameController();
    // Without a game controller the half width defaults to 1200, giving a start x of -1.6 * 1200 =
    // -1920.
    float hw = 1200.0f;
    if (gc) {
        const PlayfieldRect r = gc->getPlayfieldBounds();
        hw = (r.right - r.left) / 2.0f;
        setScaleUniform(gc->viewFactor);
    }
    if (MoverController* mc = getMoverController()) {
        mc->setLoop(ROAM_LOOP);
        mc->setRotationMode(TILT_MODE);
        mc->placeAt(START_X * hw, 0.0f, 0.0f, 0.0f, nullptr);
        auto* roam = new MoverRandomBezier;
        THEROLE->registerObject(roam, 0);
        roam->setup(ROAM_SPEED, false, ROAM_LEFT, ROAM_TOP, ROAM_RIGHT, ROAM_BOTTOM, ROAM_TANGENT);
        roam->netPostReplicateAll();
        roam->netPostSpawnAll();
        mc->queueMover(roam);
    }
    for (const Circle& c : SHAPES)
        addShape(Vector3(c.x, c.y, 0.0f), c.radius);
    // The first wave comes 4 s after init.
    setState(STATE_CHICKS, FIRST_ATTACK_DELAY);
}

void BossEggCity::local_onStateChange()
{
    EnemyGroup::local_onStateChange();
    // Every machine: the fan's turn travels with the copy as well.
    if (state == STATE_WARNING)
        burstAngle = BURST_ANGLE;
    if (bDead || state == STATE_REARM || !isState(state))
        return;
    // Every machine counts the repeats and phases (the copy carries them);
    // the server alone attacks and times the next state.
    const Step step = afterEntering(state, repeatCount, cycleCount);
    repeatCount = step.repeatCount;
    cycleCount = step.cycleCount;
    ServerOnlyBlock block;
    if (block.bSkip)
        return;
    switch (state) {
    case STATE_CHICKS: attack(position, ATTACK_CHICKS); break;
    case STATE_WARNING:
        // Saved so the beams one state later fire from where the wedges were shown, even though
        // the boss has moved by then.
        attackPosition = position;
        attack(attackPosition, ATTACK_WARNING);
        break;
    case STATE_BEAMS: attack(attackPosition, ATTACK_BEAMS); break;
    case STATE_BOLTS: attack(position, ATTACK_BOLT); break;
    default: break;
    }
    bosses::takeStep(*this, step);
}

void BossEggCity::netReplicate(Packet& packet)
{
    EnemyGroup::netReplicate(packet);
    // All five fields are read before validation, so a bad value fails the copy without shifting
    // the rest of the packet. count stays below 6 because afterEntering resets it on reaching 6.
    int s = state;
    float inState = static_cast<float>(timeInState);
    int count = repeatCount;
    int cycles = cycleCount;
    float burst = burstAngle;
    packet.doInt(s);
    packet.doRawFloat(inState);
    packet.doInt(count);
    packet.doInt(cycles);
    packet.doRawFloat(burst);
    if (packet.bWriting || packet.bError)
        return;
    if (!isState(s) || !std::isfinite(inState) || count < 0 || count >= 6 || cycles < 0 || !std::isfinite(burst)) {
        packet.fail();
        return;
    }
    // A re-arm (a request for STATE_REARM with no delay) is taken only
    // while another state is asked for, which on the server is always so
    // between frames: the copy must not stand asking for STATE_REARM.
    takeCopiedState(*this, s, inState);
    repeatCount = count;
    cycleCount = cycles;
    burstAngle = burst;
}

void BossEggCity::local_onHit(GameObject* source, const Vector3& at, bool bKilled)
{
    EnemyGroup::local_onHit(source, at, bKilled);
    bosses::puffAtHit(at, bKilled);
}

void BossEggCity::local_onKilled(GameObject* killer)
{
    EnemyGroup::local_onKilled(killer);
    // If this returns no controller, the rest of the death is skipped: no gifts, no effects and no
    // jolt.
    GameControllerFace* gc = bosses::emptyBulletLayer();
    if (!gc)
        return;
    // The scale sets the gift scatter and the ring radius; the flares use the view factor instead.
    const float k = scale.x;
    if (ServerOnlyBlock block; !block.bSkip) {
        OvxBase* world = gc->getLayer(GameControllerFace::LAYER_WORLD);
        for (int i = 0; i < NUM_GIFTS && world; ++i) {
            const float u1 = privateRandomFraction();
            const float u2 = privateRandomFraction();
            const Vector3 at = position + Vector3((u1 * GIFT_SCATTER - GIFT_SCATTER / 2.0f) * k,
                                                  (u2 * GIFT_SCATTER - GIFT_SCATTER / 2.0f) * k, 0.0f);
            auto* gift = new CollectibleGift;
            THEROLE->registerObject(gift, 0);
            // The gifts are created only here and then posted, so clients receive the server's
            // positions and weapon types.
            gift->spawn(pickRandomWeaponType(false), at);
            gift->netPostReplicateAll();
            gift->netPostSpawnAll();
            world->netAddChild(gift);
        }
    }
    if (ClientOnlyBlock block; !block.bSkip) {
        OvxBase* effects = gc->getLayer(GameControllerFace::LAYER_EFFECT);
        OvxBase* back = gc->getLayer(GameControllerFace::LAYER_BACK);
        const float s = gc->viewFactor;
        // Twenty sparks, at high detail only, each in a random direction with a speed from 200 to
        // 600.
        if (effects && effectHighDetail())
            for (int i = 0; i < 20; ++i)
                effects->addChild(new SparkParticle(position, 1.0f, 0xFF0040FFu, 0xFF0000FFu, 0x800000FFu,
                                                    0x000000FFu, 1.0, 0.0, privateRandomFraction() * TWO_PI,
                                                    200.0f + 400.0f * privateRandomFraction()));
        // The ring is shown only when the skin is a Quad and the back layer exists.
        if (auto* ring = dynamic_cast<Quad*>(skinOrNull(L"ringB:0")); ring && back)
            back->addChild(new ExpandingRing(ring, position, 0xFF0000FFu, RING_RADIUS * k, 0.25, 1.0));
        if (Skin* flare = skinOrNull(L"flareBig:0"); flare && effects) {
            effects->addChild(new FlashSprite(flare, position, 0xFF0000FFu, 16.0f * s, FLARE_RATE));
            effects->addChild(new FlashSprite(flare, position, 0xFFFFFFFFu, 12.0f * s, FLARE_RATE));
        }
        playNamedSoundAt(L"explosionBoss", position, 0.0f, 0.0f);
    }
    // This machine's own jolt: the death runs on every machine already.
    gc->shakeBackground(DEATH_JOLT, DEATH_JOLT_SECONDS);
}
