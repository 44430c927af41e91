/*
 * Runs a drifting feather enemy that shots push but cannot damage. Construction goes through one
 * RPC that every machine runs, which sets the motion from heading and speed, a random rotation and
 * spin from the role's netRandom, and three collision circles. On the server, a hit with no damage
 * only records what to do: a coin to release and a new velocity and spin. releaseAfterHits carries
 * these out at the start of the next tick. There it spawns the coin and sends one
 * FeatherMotionCall, which the server also applies to itself with the same quantized values. Every
 * role moves the feather straight each tick, and the server marks it dead once it is out of view
 * and not heading back.
 */
#include "game/enemies/hazards/Feather.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/core/SystemUtils.h"
#include "engine/net/NetRole.h"
#include "engine/present/FlashSprite.h"
#include "game/enemies/pickups/CollectibleFloatingCoin.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MachineRole.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"

#include <algorithm>
#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(Feather, Enemy, classIdOf(L"Feather"))

namespace {

constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 6.2831855f;
constexpr int32_t HEALTH = 10;
constexpr uint32_t FLARE_COLOUR = 0xFFFF9300u;
constexpr double FLARE_RATE = 3.0;

// x, y, speed, heading, scale (16-bit floats), coin type (varint).
class FeatherConstructCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    FeatherConstructCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Feather::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doFloat(x);
        p.doFloat(y);
        p.doFloat(speed);
        p.doFloat(heading);
        p.doFloat(scale);
        p.doInt(coin);
    }
    bool isAcceptable() const override
    {
        return RPC::isAcceptable() && Feather::isCoinType(coin) && std::isfinite(x) && std::isfinite(y) &&
               std::isfinite(speed) && std::isfinite(heading) && std::isfinite(scale);
    }
    void execute() override
    {
        static_cast<Feather*>(target)->local_construct(Vector3(x, y, 0.0f), speed, heading, scale, coin);
    }
    float x = 0.0f, y = 0.0f, speed = 0.0f, heading = 0.0f, scale = 1.0f;
    int coin = 0;
};
OVX_DEFINE_CLASS(FeatherConstructCall, RPC)

// To the clients only: x, y, velocity x, y, rotation, spin (16-bit floats).
class FeatherMotionCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    FeatherMotionCall() : RPC(false, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Feather::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doFloat(x);
        p.doFloat(y);
        p.doFloat(vx);
        p.doFloat(vy);
        p.doFloat(angle);
        p.doFloat(spin);
    }
    bool isAcceptable() const override
    {
        return RPC::isAcceptable() && std::isfinite(x) && std::isfinite(y) && std::isfinite(vx) &&
               std::isfinite(vy) && std::isfinite(angle) && std::isfinite(spin);
    }
    void execute() override
    {
        static_cast<Feather*>(target)->local_setMotion(Vector3(x, y, 0.0f), Vector3(vx, vy, 0.0f), angle, spin);
    }
    float x = 0.0f, y = 0.0f, vx = 0.0f, vy = 0.0f, angle = 0.0f, spin = 0.0f;
};
OVX_DEFINE_CLASS(FeatherMotionCall, RPC)

Vector3 normalised(const Vector3& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? v * (1.0f / length) : Vector3();
}

} // namespace

Feather::Feather()
{
    damageImmuneFlags = ~BLAST_FLAG;
    basePoints = 999;
    if (Skin* sprite = skinOrNull(L"featherLarge:0"))
        setQuad(sprite);
}

void Feather::construct(const Vector3& at, float speed, float heading_, float scale_, int coin)
{
    // Receivers reject the same range in isAcceptable, so the sender fails here first.
    if (!isCoinType(coin))
        OVX_FAIL(L"Unknown coin type.");
    FeatherConstructCall m;
    m.x = wireFloat(m, at.x);
    m.y = wireFloat(m, at.y);
    m.speed = wireFloat(m, speed);
    m.heading = wireFloat(m, heading_);
    m.scale = wireFloat(m, scale_);
    m.coin = coin;
    m.call(this);
}

void Feather::local_construct(const Vector3& at, float speed, float heading_, float scale_, int coin)
{
    Enemy::local_init();
    setHealth(HEALTH, -1);
    setHeading(heading_);
    // The heading is in radians. Heading 0 and speed 100 give a velocity of (100, 0).
    velocity = Vector3(std::cos(heading_), std::sin(heading_), 0.0f) * speed;
    position = at;
    update();
    NetRole* role = THEROLE;
    // The rotation is drawn from the role's netRandom in the range up to TWO_PI.
    rotation.z = role->netRandom.getF(TWO_PI);
    update();
    setScaleUniform(scale_);
    coinType = coin;
    // The spin is getF(PI/4) shifted down by PI/8, so it lies around zero, within about ±0.39
    // rad/s.
    spin = role->netRandom.getF(PI / 4.0f) - PI / 8.0f;
    // Three circles laid along the feather's long axis, scaled with the object's scale.
    addShape(Vector3(15.0f, 10.0f, 0.0f), 30.0f);
    addShape(Vector3(-35.0f, 10.0f, 0.0f), 30.0f);
    addShape(Vector3(65.0f, 5.0f, 0.0f), 25.0f);
}

void Feather::releaseAfterHits()
{
    // releasedCoin is cleared even when there is no world layer, so a coin that could not be
    // spawned is not tried again.
    if (releasedCoin != 0) {
        GameControllerFace* gc = currentGameController();
        if (OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_WORLD) : nullptr) {
            auto* coin = new CollectibleFloatingCoin;
            THEROLE->registerObject(coin, 0);
            // The coin starts with the feather's velocity from before the push.
            coin->spawn(releasedCoin, position, coinVelocity);
            coin->netPostReplicateAll();
            coin->netPostSpawnAll();
            layer->netAddChild(coin);
        }
        releasedCoin = 0;
    }
    // However many hits came in one frame, only one motion call is sent, carrying their combined
    // result.
    if (bMotionChanged) {
        bMotionChanged = false;
        setMotion(position, pushedVelocity, rotation.z, pushedSpin);
    }
}

void Feather::tick(double time, double dt)
{
    // Runs before the move, so the server moves with the new motion in the same frame its clients
    // receive it.
    if (ServerOnlyBlock block; !block.bSkip && !bDead)
        releaseAfterHits();
    const float t = static_cast<float>(dt);
    position = position + velocity * t;
    rotation.z += spin * t;
    update();
    if (ServerOnlyBlock block; !block.bSkip && !bDead) {
        if (!bSkipVisibility)
            refreshVisibility();
        GameControllerFace* gc = currentGameController();
        if (gc && !bVisible) {
            const PlayfieldRect& view = gc->playfield;
            // Out of view is not enough to die; the feather must also be moving away or standing
            // still on that axis. Past the right edge with velocity.x of -20, it lives on.
            if ((position.x > view.right && velocity.x >= 0.0f) || (position.x < view.left && velocity.x <= 0.0f) ||
                (position.y > view.top && velocity.y >= 0.0f) || (position.y < view.bottom && velocity.y <= 0.0f))
                bDead = true;
        }
    }
    Enemy::tick(time, dt);
}

void Feather::netReplicate(Packet& packet)
{
    Enemy::netReplicate(packet);
    // Local copies, so the stored fields change only after a read passes every check below.
    float vx = velocity.x;
    float vy = velocity.y;
    float s = spin;
    int coin = coinType;
    packet.doFloat(vx);
    packet.doFloat(vy);
    packet.doFloat(s);
    packet.doInt(coin);
    if (packet.bWriting || packet.bError)
        return;
    // A bad read fails the packet and leaves velocity, spin and coinType as they were.
    if (!std::isfinite(vx) || !std::isfinite(vy) || !std::isfinite(s) || !isCoinType(coin)) {
        packet.fail();
        return;
    }
    velocity = Vector3(vx, vy, 0.0f);
    spin = s;
    coinType = coin;
}

void Feather::local_onHitNoDamage(GameObject* source, const Vector3& hitPosition)
{
    Enemy::local_onHitNoDamage(source, hitPosition);
    if (ServerOnlyBlock block; !block.bSkip && !bDead) {
        // Zeroing coinType means only the first hit releases a coin.
        if (coinType != 0) {
            releasedCoin = coinType;
            coinVelocity = velocity;
            coinType = 0;
        }
        // Several hits of one frame push one after the other.
        Vector3 v = bMotionChanged ? pushedVelocity : velocity;
        const float turning = bMotionChanged ? pushedSpin : spin;
        // n is the unit direction from the centre to the hit, and d is the shot's heading as a
        // unit vector.
        const Vector3 n = normalised(hitPosition - position);
        const float h = source ? source->heading : 0.0f;
        const Vector3 d(std::cos(h), std::sin(h), 0.0f);
        // The spin change is the z part of n × d. A hit on top (n = (0, 1)) from a shot heading 0
        // adds -1 rad/s. The result is clamped to ±MAX_SPIN.
        pushedSpin = std::clamp(turning + n.x * std::sin(h) - n.y * std::cos(h), -MAX_SPIN, MAX_SPIN);
        // Only the part of the shot along n pushes. A shot heading 0 that hits the left side (n =
        // (-1, 0)) has d·n = -1, which adds (150, 0). The same top hit as above has d·n = 0 and
        // adds nothing.
        v = v + n * (PUSH * (d.x * n.x + d.y * n.y + d.z * n.z));
        const float speed = std::sqrt(v.x * v.x + v.y * v.y);
        // A slow result is scaled up to MIN_SPEED_AFTER_HIT with its direction kept: a speed of 30
        // is multiplied by 2.5. A speed of exactly zero stays zero.
        if (speed > 0.0f && speed < MIN_SPEED_AFTER_HIT)
            v = v * (MIN_SPEED_AFTER_HIT / speed);
        pushedVelocity = v;
        bMotionChanged = true;
    }
    if (ClientOnlyBlock block; !block.bSkip)
        playNamedSoundAt(L"featherImpact", position, -0.25f, 0.25f);
}

void Feather::setMotion(const Vector3& at, const Vector3& newVelocity, float angle, float newSpin)
{
    FeatherMotionCall m;
    // Quantized here so that the values the server keeps match what its clients decode.
    m.x = Packet::quantizeFloat(at.x);
    m.y = Packet::quantizeFloat(at.y);
    m.vx = Packet::quantizeFloat(newVelocity.x);
    m.vy = Packet::quantizeFloat(newVelocity.y);
    m.angle = Packet::quantizeFloat(angle);
    m.spin = Packet::quantizeFloat(newSpin);
    m.call(this);
    // The server flies on from what its clients read.
    if (onServer())
        local_setMotion(Vector3(m.x, m.y, 0.0f), Vector3(m.vx, m.vy, 0.0f), m.angle, m.spin);
}

void Feather::local_setMotion(const Vector3& at, const Vector3& newVelocity, float angle, float newSpin)
{
    position = at;
    velocity = newVelocity;
    rotation.z = angle;
    spin = newSpin;
    update();
}

void Feather::local_onKilled(GameObject* killer)
{
    Enemy::local_onKilled(killer);
    if (ClientOnlyBlock block; !block.bSkip) {
        GameControllerFace* gc = currentGameController();
        if (OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_EFFECT) : nullptr;
            layer && skinOrNull(L"flareBig:0") && sheetOrNull(L"flareSmall"))
            layer->addChild(new FlashSprite(position, FLARE_COLOUR, FLARE_RATE, 4.0f * scale.x));
    }
}
