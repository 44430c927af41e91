/*
 * An enemy egg shell that may hold another enemy, spins when hit and can carry a coin. The server
 * sets it up with construct and setContent, whose calls run local_construct and local_setContent
 * on every machine. The held enemy is intangible while inside. On a kill, the held enemy goes to
 * the controller's pending objects with a new MoverPoint at the shell, and a non-zero coin type
 * spawns a floating coin. Hits on the server change the spin and send it with setSpin, and
 * netReplicate carries content, spin and coin type.
 */
#include "game/enemies/shells/EggShell.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "engine/present/ParticleGroup.h"
#include "engine/present/Texture.h"
#include "game/enemies/pickups/CollectibleFloatingCoin.h"
#include "game/enemies/pickups/PickupRules.h"
#include "game/flow/GameController.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MachineRole.h"
#include "game/objects/MoverController.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/EffectMath.h"
#include "game/objects/effects/ParticleBursts.h"

#include <algorithm>
#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(EggShell, EnemyDamageStage, classIdOf(L"EggShell"))

namespace {

constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 6.2831855f;
constexpr int DROP_POWERUP = 0;

// Coin type 0 means the shell drops no coin; any other value must be a known floating-coin type.
bool isCoinTypeOrNone(int t)
{
    return t == 0 || CollectibleFloatingCoin::isType(t);
}

// scale (16-bit float), coin type (varint).
class EggShellConstructCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    EggShellConstructCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &EggShell::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doFloat(scale);
        p.doInt(coinType);
    }
    bool isAcceptable() const override
    {
        return RPC::isAcceptable() && std::isfinite(scale) && isCoinTypeOrNone(coinType);
    }
    void execute() override { static_cast<EggShell*>(target)->local_construct(scale, coinType); }
    float scale = 1.0f;
    int coinType = 0;
};
OVX_DEFINE_CLASS(EggShellConstructCall, RPC)

// The held enemy (reference), or null.
class EggShellContentCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    EggShellContentCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &EggShell::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doPointer2(content);
    }
    bool isAcceptable() const override
    {
        // A null content clears the shell; a non-null one must pass isContent and may not be the
        // shell itself.
        return RPC::isAcceptable() && (!content || EggShell::isContent(content)) && content != target;
    }
    void execute() override { static_cast<EggShell*>(target)->local_setContent(content); }
    OvxBase* content = nullptr;
};
OVX_DEFINE_CLASS(EggShellContentCall, RPC)

// angle, spin (16-bit floats); the clients only.
class EggShellSpinCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    EggShellSpinCall() : RPC(false, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &EggShell::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doFloat(angle);
        p.doFloat(spin);
    }
    bool isAcceptable() const override
    {
        return RPC::isAcceptable() && std::isfinite(angle) && std::isfinite(spin);
    }
    void execute() override { static_cast<EggShell*>(target)->local_setSpin(angle, spin); }
    float angle = 0.0f, spin = 0.0f;
};
OVX_DEFINE_CLASS(EggShellSpinCall, RPC)

int planetNow()
{
    // No controller counts as planet 0.
    GameControllerFace* gc = currentGameController();
    return gc ? gc->planet : 0;
}

} // namespace

EggShell::EggShell()
{
    sheet = sheetOrNull(L"eggShell");
    classprop_numDamageStages = std::max(1, pickups::frameCount(sheet));
    damageWeakFlags = 130;
    damageResistFlags = 0;
    dropChance[DROP_POWERUP] = 0.02f;
    dropCount[DROP_POWERUP] = 1;
    updateDamageStageSkin();
}

EggShell::~EggShell()
{
    // The reference is cleared before destroy; an enemy released on a kill has already been
    // cleared and so survives the shell.
    if (OvxBase* held = content.target) {
        content.set(nullptr);
        held->destroy();
    }
}

bool EggShell::isContent(const OvxBase* object)
{
    const auto* enemy = dynamic_cast<const Enemy*>(object);
    // isContentClass runs first, so enemy is non-null when dereferenced; a dead enemy or one
    // without a mover controller is refused.
    return isContentClass(object) && !enemy->bDead && enemy->getMoverController();
}

bool EggShell::isContentClass(const OvxBase* object)
{
    // Any Enemy except another shell, so shells never hold shells.
    return dynamic_cast<const Enemy*>(object) && !dynamic_cast<const EggShell*>(object);
}

float EggShell::crackPitch(int stage, int stages)
{
    // With fewer than 3 stages the pitch stays 0.15.
    if (stages < 3)
        return 0.15f;
    // With 5 stages, stage 3 gives k = 2/3 and a pitch of 0.15 - 0.27 = -0.12, and stage 4 gives k
    // = 1 and -0.25; stage 1 and below stay at 0.15.
    const float k = std::clamp(static_cast<float>(stage - 1) / static_cast<float>(stages - 2), 0.0f, 1.0f);
    return 0.15f - 0.4f * k;
}

float EggShell::spinAfterHit(float spin, const Vector3& hitOffset, float heading)
{
    Vector3 n(hitOffset.x, hitOffset.y, 0.0f);
    const float length = std::sqrt(n.x * n.x + n.y * n.y);
    // A zero offset is not normalized, so the spin only goes through the clamp.
    if (length > 0.0f)
        n = Vector3(n.x / length, n.y / length, 0.0f);
    // The unit offset crossed with the shooter's heading: heading pi/2 and an offset of (1, 0) add
    // 1 x 1 - 0 x 0 = +1.
    const float next = spin + n.x * std::sin(heading) - n.y * std::cos(heading);
    return std::clamp(next, -MAX_SPIN, MAX_SPIN);
}

void EggShell::construct(float newScale, int newCoinType)
{
    // The type is checked on the sender too, with the same rule receivers use in isAcceptable.
    if (!isCoinTypeOrNone(newCoinType))
        OVX_FAIL(L"Unknown coin type.");
    EggShellConstructCall m;
    m.scale = wireFloat(m, newScale);
    m.coinType = newCoinType;
    m.call(this);
}

void EggShell::local_construct(float newScale, int newCoinType)
{
    Enemy::local_init();
    const int planet = planetNow();
    // Planet 2 gives 500 + 400 = 900 health and 3000 + 200 = 3200 points.
    maxHealth = 500 + 200 * planet;
    setHealth(maxHealth, -1);
    basePoints = 3000 + 100 * planet;
    setScaleUniform(newScale);
    coinType = newCoinType;
    // The starting angle comes from the replicated generator, so every machine starts the shell at
    // the same angle.
    rotation.z = THEROLE->netRandom.getF(TWO_PI);
    update();
    addShape(Vector3(0.0f, 0.0f, 0.0f), RADIUS);
    // The stage is derived from the new health before the skin is picked.
    calcDamageStage();
    updateDamageStageSkin();
}

void EggShell::setContent(OvxBase* enemy)
{
    // The same rule receivers apply in isAcceptable, checked before sending.
    if (enemy && !isContent(enemy))
        OVX_FAIL(L"Not an enemy with a flight program.");
    EggShellContentCall m;
    m.content = enemy;
    m.call(this);
}

void EggShell::local_setContent(OvxBase* enemy)
{
    content.set(enemy);
    // The held enemy stops colliding while inside; a null content leaves the previous one as it
    // was.
    if (auto* held = dynamic_cast<GameObject*>(enemy))
        held->setIntangible(true);
}

void EggShell::setSpin(float angle, float newSpin)
{
    EggShellSpinCall m;
    // Both values are rounded as the clients will read them.
    m.angle = Packet::quantizeFloat(angle);
    m.spin = Packet::quantizeFloat(newSpin);
    m.call(this);
}

void EggShell::local_setSpin(float angle, float newSpin)
{
    rotation.z = angle;
    update();
    // Clients take the angle as well as the rate, so their rotation matches the server's at the
    // moment of the hit.
    spin = newSpin;
}

void EggShell::tick(double time, double dt)
{
    if (MoverController* mc = getMoverController()) {
        mc->tick(time, dt);
        position = mc->position;
    }
    rotation.z += spin * static_cast<float>(dt);
    update();
    EnemyDamageStage::tick(time, dt);
}

void EggShell::netReplicate(Packet& packet)
{
    EnemyDamageStage::netReplicate(packet);
    OvxBase* held = content.target;
    float s = spin;
    int coin = coinType;
    packet.doPointer2(held);
    packet.doFloat(s);
    packet.doInt(coin);
    // Nothing is taken on writing or when an earlier read failed.
    if (packet.bWriting || packet.bError)
        return;
    // A joining client copies the content after the shell (by id), so only
    // its class is known here.
    if ((held && (!isContentClass(held) || held == this)) || !std::isfinite(s) || !isCoinTypeOrNone(coin)) {
        packet.fail();
        return;
    }
    content.set(held);
    // A received spin is clamped to MAX_SPIN, like a spin from a hit.
    spin = std::clamp(s, -MAX_SPIN, MAX_SPIN);
    coinType = coin;
}

void EggShell::netPostReplicate()
{
    EnemyDamageStage::netPostReplicate();
    // Points are recomputed from the planet current on this machine, as local_construct does.
    basePoints = 3000 + 100 * planetNow();
}

void EggShell::updateDamageStageSkin()
{
    if (Skin* frame = pickups::frameOf(sheet, damageStage); frame && pSkin != frame)
        setQuad(frame);
}

void EggShell::onDamageStageChanged()
{
    if (ClientOnlyBlock block; !block.bSkip) {
        // The pitch falls as the stages advance.
        const float pitch = crackPitch(damageStage, classprop_numDamageStages);
        playNamedSoundAt(L"eggShellCrack", position, pitch, pitch);
    }
}

void EggShell::local_onHit(GameObject* source, const Vector3& hitPosition, bool bKilled)
{
    EnemyDamageStage::local_onHit(source, hitPosition, bKilled);
    // Only the server changes the spin, and only for a hit with a source.
    if (ServerOnlyBlock block; !block.bSkip && source) {
        // The server keeps what the clients read back.
        spin = Packet::quantizeFloat(spinAfterHit(spin, hitPosition - position, source->heading));
        rotation.z = Packet::quantizeFloat(rotation.z);
        update();
        // Angle and spin travel together, so the clients restart the turn from the server's angle.
        setSpin(rotation.z, spin);
    }
    if (ClientOnlyBlock block; !block.bSkip && !bKilled)
        playGroupSoundAt(L"yolkCracks", hitPosition, 0.0f, 0.1f);
}

void EggShell::local_onKilled(GameObject* killer)
{
    EnemyDamageStage::local_onKilled(killer);
    auto* gc = dynamic_cast<GameController*>(currentGameController());
    if (ServerOnlyBlock block; !block.bSkip) {
        // A held enemy that is already dead stays with the shell and is destroyed with it.
        if (auto* held = dynamic_cast<Enemy*>(content.target); held && !held->bDead && gc) {
            // The pending container adopts only what is in no list.
            if (auto* from = static_cast<OvxBase*>(held->parent))
                from->netRemoveChild(held);
            gc->addPendingObject(held);
            // The point is registered, placed at the shell's position and heading, and posted
            // before the held enemy's controller is switched to it, so the enemy flies on from
            // where the shell broke.
            auto* point = new MoverPoint;
            THEROLE->registerObject(point, 0);
            point->setPoint(position, heading);
            point->netPostReplicateAll();
            point->netPostSpawnAll();
            if (MoverController* mc = held->getMoverController())
                mc->setMover(point);
            // Clearing the content keeps the shell's destructor from destroying the released
            // enemy.
            setContent(nullptr);
        }
        if (coinType != 0 && gc)
            if (OvxBase* layer = gc->getLayer(GameControllerFace::LAYER_WORLD)) {
                // The coin moves against the scroll: a scroll direction of 0 gives sigma = pi and
                // a velocity of (-COIN_SPEED, 0).
                const float sigma = gc->scrollDirection + PI;
                auto* coin = new CollectibleFloatingCoin;
                // Registered before spawn and the posts, then added to the world layer with
                // netAddChild.
                THEROLE->registerObject(coin, 0);
                coin->spawn(coinType, position,
                            Vector3(std::cos(sigma), std::sin(sigma), 0.0f) * COIN_SPEED);
                coin->netPostReplicateAll();
                coin->netPostSpawnAll();
                layer->netAddChild(coin);
            }
    }
    // The client effects follow the server work.
    ClientOnlyBlock block;
    if (block.bSkip)
        return;
    // The debris burst is fatal without its sheet.
    if (OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_EFFECT) : nullptr;
        layer && effectHighDetail() && sheetOrNull(L"debrisEggshell"))
        layer->addChild(createDebris(new ParticleGroup, 5, 5, position, PI / 2.0f, PI, 50.0f, 150.0f, 0.5f, 1.0f,
                                     true, 2.0, 0.0));
    // The break sound plays even without the debris.
    playNamedSoundAt(L"eggShellBreak", position, -0.2f, 0.2f);
}
