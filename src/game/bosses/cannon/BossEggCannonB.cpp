/*
 * Drives the fighting cannon's state cycle. local_init sets its health, slides it in and asks for
 * chickens after 4 s. On every state change, every machine runs afterEntering and stores the
 * repeat count. The server alone adds a shake, calls attack and passes the step to
 * bosses::takeStep. netReplicate sends the state, time in state, laser row and count, and rejects
 * values out of range. A damage-stage change showers atoms and gifts from above the top edge and,
 * on clients, shows rings and debris.
 */
#include "game/bosses/cannon/BossEggCannonB.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "engine/present/Quad.h"
#include "engine/present/SoundStream.h"
#include "game/bosses/BossSupport.h"
#include "game/enemies/pickups/CollectibleGift.h"
#include "game/enemies/pickups/CollectiblePowerup.h"
#include "game/objects/CopiedState.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/WeaponChoice.h"
#include "game/objects/effects/EffectMath.h"
#include "game/objects/effects/ExpandingRing.h"
#include "game/objects/movers/MoverLissajous.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(BossEggCannonB, BossEggCannon, classIdOf(L"BossEggCannonB"))

namespace {
constexpr float TWO_PI = 6.2831855f;
constexpr float OFF_RIGHT = 1.5f;         // half widths
constexpr float STOP_INSET = 110.0f;      // local units left of the right edge
constexpr int BLEND_IN = 3;
constexpr double FIRST_ATTACK_DELAY = 4.0; // seconds after the set-up
constexpr float SHOWER_ABOVE = 50.0f;     // units above the top edge
constexpr float SHOWER_LEFT = -0.8f;      // half widths
constexpr float SHOWER_SPAN = 1.3f;       // half widths
constexpr double STAGE_JOLT_SECONDS = 1.0;
constexpr float STAGE_JOLT = 0.05f;

} // namespace

// Lissajous shakes of the cannon: radius (units), rate, scale rate (the
// shake lasts 1 / scale rate seconds).
const BossEggCannonB::Shake BossEggCannonB::SHUDDER = {9.0f, TWO_PI, 1.0f};
// A scale rate of 2/15 makes the tremble last 7.5 s. The shudder lasts 1 s and the quiver 0.5 s.
const BossEggCannonB::Shake BossEggCannonB::TREMBLE = {15.0f, TWO_PI, 2.0f / 15.0f};
const BossEggCannonB::Shake BossEggCannonB::QUIVER = {6.0f, TWO_PI, 2.0f};

const Vector3 BossEggCannonB::MUZZLES[NUM_MUZZLES] = {
    {-8.0f, 0.0f, 0.0f}, {-110.0f, 200.0f, 0.0f}, {-110.0f, -200.0f, 0.0f}, {-118.0f, 0.0f, 0.0f}};

BossEggCannonB::BossEggCannonB()
{
    basePoints = FIGHT_POINTS;
    // Replaces the base's weak flags, so no damage kind is weak here.
    damageWeakFlags = 0;
    damageResistFlags = 0;
}

// Counts repeats inside a state. Chickens repeat 0.5 s apart: entering with count 5 makes it 6. At
// stage 0 that gives chickens again after 4 s with the count reset; from stage 1 it gives the
// warning after 3 s.
BossEggCannonB::Step BossEggCannonB::afterEntering(int32_t s, int32_t count, int32_t stage)
{
    switch (s) {
    case STATE_CHICKENS:
        if (++count < 6)
            return {STATE_CHICKENS, 0.5, true, count};
        return stage < 1 ? Step{STATE_CHICKENS, 4.0, true, 0} : Step{STATE_WARNING, 3.0, false, 0};
    case STATE_WARNING: return {STATE_ARCS, 1.0, false, count};
    // Below stage 2 the arcs lead back to chickens, keeping the count.
    case STATE_ARCS: return stage < 2 ? Step{STATE_CHICKENS, 4.0, false, count} : Step{STATE_BOLTS, 4.0, false, count};
    case STATE_BOLTS:
        // Four bolt volleys 0.5 s apart, then chickens below stage 3, or the egg white after 3 s.
        if (++count < 4)
            return {STATE_BOLTS, 0.5, true, count};
        return stage < 3 ? Step{STATE_CHICKENS, 1.0, false, 0} : Step{STATE_EGG_WHITE, 3.0, false, 0};
    case STATE_EGG_WHITE:
        return stage < 4 ? Step{STATE_CHICKENS, 7.5, false, count} : Step{STATE_LASERS, 10.0, false, count};
    case STATE_LASERS:
        // Fifteen lasers 0.5 s apart. The count never goes above 14, which matches the range
        // netReplicate accepts.
        if (++count < 15)
            return {STATE_LASERS, 0.5, true, count};
        return {STATE_CHICKENS, 2.0, false, 0};
    // STATE_REARM and any unknown state keep the state with no delay and no repeat.
    default: return {s, 0.0, false, count};
    }
}

void BossEggCannonB::local_init()
{
    BossEggCannon::local_init();
    maxHealth = HEALTH;
    setHealth(HEALTH, -1);
    const Field f = field();
    placeOffRight(OFF_RIGHT * f.hw);
    queueSlide(f.hw - STOP_INSET * f.s, BLEND_IN);
    setState(STATE_CHICKENS, FIRST_ATTACK_DELAY);
}

void BossEggCannonB::local_onStateChange()
{
    BossEggCannon::local_onStateChange();
    // This check comes before the dead and re-arm return, so the warning can sound on any client
    // state change into those two states.
    if (ClientOnlyBlock block; !block.bSkip && (state == STATE_WARNING || state == STATE_EGG_WHITE))
        playNamedSoundAt(L"chargeWarning", position, 0.0f, 0.0f);
    // The pass through STATE_REARM takes no step, so a repeat is not counted twice.
    if (bDead || state == STATE_REARM || !isState(state))
        return;
    // Every machine counts the repeats (the copy carries the count); the
    // server alone attacks and times the next state.
    const bool bFirstOfRound = repeatCount == 0;
    const Step step = afterEntering(state, repeatCount, damageStage);
    repeatCount = step.repeatCount;
    ServerOnlyBlock block;
    if (block.bSkip)
        return;
    switch (state) {
    case STATE_CHICKENS:
        if (bFirstOfRound)
            queueShake(SHUDDER);
        attack(position, ATTACK_CHICKENS);
        break;
    case STATE_WARNING: attack(position, ATTACK_WARNING); break;
    case STATE_ARCS: attack(position, ATTACK_ARCS); break;
    case STATE_BOLTS: attack(position, ATTACK_BOLTS); break;
    case STATE_EGG_WHITE:
        queueShake(TREMBLE);
        attack(position, ATTACK_EGG_WHITE);
        break;
    case STATE_LASERS:
        queueShake(QUIVER);
        attack(position, ATTACK_LASER);
        break;
    default: break;
    }
    // Taken last, after the attack, on the server only.
    bosses::takeStep(*this, step);
}

void BossEggCannonB::netReplicate(Packet& packet)
{
    BossEggCannon::netReplicate(packet);
    int s = state;
    float inState = static_cast<float>(timeInState);
    int row = lastLaserRow;
    int count = repeatCount;
    packet.doInt(s);
    // Time in state goes as a float, so clients get it at float precision.
    packet.doRawFloat(inState);
    packet.doInt(row);
    packet.doInt(count);
    if (packet.bWriting || packet.bError)
        return;
    // Any out-of-range field fails the whole packet, and nothing from it is applied.
    if (!isState(s) || !std::isfinite(inState) || row < -1 || row >= NUM_LASER_ROWS || count < 0 || count >= 15) {
        packet.fail();
        return;
    }
    // A re-arm (a request for STATE_REARM with no delay) is taken only
    // while another state is asked for, which on the server is always so
    // between frames: the copy must not stand asking for STATE_REARM.
    takeCopiedState(*this, s, inState);
    lastLaserRow = row;
    repeatCount = count;
}

void BossEggCannonB::onDamageStageChanged()
{
    GameControllerFace* gc = currentGameController();
    OvxBase* world = gc ? gc->getLayer(GameControllerFace::LAYER_WORLD) : nullptr;
    const Field f = field();
    NetRole* role = THEROLE;
    auto showerPoint = [&] {
        // x lies from −0.8 half widths to at most 0.5 half widths (−960 to 600 for hw 1200). y is
        // 50 units above the top edge, so 770 for hh 720.
        return Vector3(SHOWER_LEFT * f.hw + role->netRandom.getF(SHOWER_SPAN * f.hw), f.hh + SHOWER_ABOVE, 0.0f);
    };
    // All atoms draw their points before any gift draws, and each gift also draws a weapon type.
    // Every machine must keep this order to get the same results.
    for (int i = 0; i < SHOWER_SIZE; ++i) {
        auto* atom = new CollectiblePowerup;
        role->registerObject(atom, 0);
        atom->spawn(showerPoint(), nullptr);
        atom->netPostReplicateAll();
        atom->netPostSpawnAll();
        if (world)
            world->netAddChild(atom);
    }
    for (int i = 0; i < SHOWER_SIZE; ++i) {
        auto* gift = new CollectibleGift;
        role->registerObject(gift, 0);
        const Vector3 at = showerPoint();
        gift->spawn(pickRandomWeaponType(true), at);
        gift->netPostReplicateAll();
        gift->netPostSpawnAll();
        if (world)
            world->netAddChild(gift);
    }
    if (!gc)
        return;
    if (ClientOnlyBlock block; !block.bSkip) {
        const Vector3 edge(f.hw, 0.0f, 0.0f);
        if (auto* ring = dynamic_cast<Quad*>(skinOrNull(L"ringC:0")))
            if (OvxBase* back = gc->getLayer(GameControllerFace::LAYER_BACK)) {
                static constexpr uint32_t COLOURS[3] = {0xFF0000FFu, 0x00FF80FFu, 0xFFFF00FFu};
                static constexpr double SPEEDS[3] = {1.0, 0.8, 0.6};
                for (int i = 0; i < 3; ++i) {
                    // Twice the field width: 4800 units for hw 1200.
                    auto* r = new ExpandingRing(ring, edge, COLOURS[i], 2.0f * (2.0f * f.hw), 0.5, SPEEDS[i]);
                    r->rotation.z = privateRandomFraction() * TWO_PI;
                    back->addChild(r);
                }
            }
        debrisAlongRightEdge(f);
        playNamedSoundAt(L"explosionMetalLarge", position, 0.0f, 0.0f);
        // The suspense stream plays only when a resource manager is found.
        if (ovx && ovx->pResourceManager)
            playStream(dynamic_cast<SoundStream*>(ovx->pResourceManager->find(false, L"soundSuspense")));
    }
    // Outside the client block, so every machine with a controller shakes. With no controller the
    // method has already returned after the shower.
    gc->shakeBackground(STAGE_JOLT, static_cast<float>(STAGE_JOLT_SECONDS));
}

void BossEggCannonB::queueShake(const Shake& s)
{
    auto* shake = new MoverLissajous;
    THEROLE->registerObject(shake, 0);
    // The shake's fourth setup value is always 0 here.
    shake->setup(s.radius, s.rate, s.scaleRate, 0.0f);
    queueLeg(shake);
}
