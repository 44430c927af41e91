/*
 * Implements the base enemy. Hits, kills, attacks, vanishing and key carriers go out as RPC
 * messages whose execute runs the matching local_ method on every machine. takeDamage turns a hit
 * into whole-number damage and picks the hit, no-damage and kill messages, while tick runs the
 * server's attack timer and vanish rule and keeps the key glow on the enemy. netReplicate checks
 * every object reference a copy brings before taking any of them, and netPostReplicate registers
 * the copy's shapes as crash targets. local_init gives the enemy its mover controller and pickup
 * container, which the destructor destroys.
 */
#include "game/objects/Enemy.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/ObjectRefHolder.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/PropertyBool.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyFloat.h"
#include "engine/core/PropertyInt.h"
#include "engine/core/PropertyPointer.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/SystemUtils.h"
#include "engine/net/NetRole.h"
#include "engine/present/Camera.h"
#include "engine/present/DriftingText.h"
#include "engine/present/FontQuad.h"
#include "engine/present/Skin.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/EnemyHitCall.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/GameRootFace.h"
#include "game/objects/MoverController.h"
#include "game/objects/ObjectHolder.h"
#include "game/objects/PlayerInfoFace.h"

#include <algorithm>
#include <cmath>
#include <limits>

OVX_DEFINE_NETWORKED_CLASS_ID(Enemy, GameObject, 0x051ea89eu)

namespace {

// Far below the play field, world units.
constexpr float PARKED_Y = -4096.0f;

class EnemyCall : public RPC {
public:
    EnemyCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Enemy::classRecord; }
    Enemy* enemy() const { return static_cast<Enemy*>(target); }
};

bool isGameObjectOrNull(const OvxBase* object)
{
    // Pointers in these messages come out of a packet, so a non-null one must really be a
    // GameObject before execute casts it.
    return !object || object->getClass()->isKindOf(&GameObject::classRecord);
}

// What every receiver of serializePosition reads back: the sender acts on the
// same numbers (a flinch points away from the hit, and near the enemy's
// centre a rounded hit point can turn it right round).
Vector3 quantizedPosition(const Vector3& position)
{
    return {Packet::quantizeFloat(position.x), Packet::quantizeFloat(position.y), 0.0f};
}

// x and y as 16-bit floats; the receiver's z is 0.
void serializePosition(Packet& packet, Vector3& position)
{
    packet.doFloat(position.x);
    packet.doFloat(position.y);
    if (!packet.bWriting)
        position.z = 0.0f;
}

class EnemyInitCall : public EnemyCall {
    OVX_DECLARE_CLASS();

public:
    void execute() override { enemy()->local_init(); }
};
OVX_DEFINE_CLASS_RAW_ID(EnemyInitCall, RPC, 0xd138fa06u)

class EnemyHitNoDamageCall : public EnemyCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doPointer2(source);
        serializePosition(packet, position);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyPointer(L"", 0, &source, &GameObject::classRecord));
        container->addChild(new PropertyFloat(L"", 0, &position.x));
        container->addChild(new PropertyFloat(L"", 0, &position.y));
    }
    bool isAcceptable() const override { return RPC::isAcceptable() && isGameObjectOrNull(source); }
    void execute() override { enemy()->local_onHitNoDamage(static_cast<GameObject*>(source), position); }

    OvxBase* source = nullptr;
    Vector3 position;
};
OVX_DEFINE_CLASS_RAW_ID(EnemyHitNoDamageCall, RPC, 0x20f47490u)

class EnemyKillCall : public EnemyCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doPointer2(killer);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyPointer(L"", 0, &killer, &GameObject::classRecord));
    }
    bool isAcceptable() const override { return RPC::isAcceptable() && isGameObjectOrNull(killer); }
    void execute() override { enemy()->local_onKilled(static_cast<GameObject*>(killer)); }

    OvxBase* killer = nullptr;
};
OVX_DEFINE_CLASS_RAW_ID(EnemyKillCall, RPC, 0x778f1a64u)

class EnemyVanishCall : public EnemyCall {
    OVX_DECLARE_CLASS();

public:
    void execute() override { enemy()->local_vanish(); }
};
OVX_DEFINE_CLASS_RAW_ID(EnemyVanishCall, RPC, 0x932dd427u)

class EnemyAttackCall : public EnemyCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        serializePosition(packet, position);
        packet.doInt(param);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyFloat(L"", 0, &position.x));
        container->addChild(new PropertyFloat(L"", 0, &position.y));
        container->addChild(new PropertyInt(L"", 0, &param));
    }
    void execute() override { enemy()->local_attack(position, param); }

    Vector3 position;
    int param = 0;
};
OVX_DEFINE_CLASS_RAW_ID(EnemyAttackCall, RPC, 0xbcb46619u)

class EnemySetHealthCall : public EnemyCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doInt(value);
        packet.doInt(statisticsValue);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyInt(L"", 0, &value));
        container->addChild(new PropertyInt(L"", 0, &statisticsValue));
    }
    void execute() override { enemy()->local_setHealth(value, statisticsValue); }

    int value = 0;
    int statisticsValue = -1;
};
OVX_DEFINE_CLASS_RAW_ID(EnemySetHealthCall, RPC, 0x46e46ca3u)

class EnemySetNonEssentialCall : public EnemyCall {
    OVX_DECLARE_CLASS();

public:
    void execute() override { enemy()->local_setNonEssential(); }
};
OVX_DEFINE_CLASS_RAW_ID(EnemySetNonEssentialCall, RPC, 0xc4da7e45u)

class EnemyAddCarriedCall : public EnemyCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doPointer2(pickup);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyPointer(L"", 0, &pickup, &GameObject::classRecord));
    }
    // A play-field object that the enemy's container may take.
    bool isAcceptable() const override
    {
        // The pickup's class is checked before canAdopt sees it. An enemy without a container
        // refuses every pickup.
        if (!RPC::isAcceptable() || !pickup || !pickup->getClass()->isKindOf(&GameObject::classRecord))
            return false;
        const OvxBase* container = enemy()->getCarried();
        return container && container->canAdopt(pickup);
    }
    void execute() override { enemy()->local_addCarried(pickup); }

    OvxBase* pickup = nullptr;
};
OVX_DEFINE_CLASS_RAW_ID(EnemyAddCarriedCall, RPC, 0x1918f764u)

class EnemySetKeyCarrierCall : public EnemyCall {
    OVX_DECLARE_CLASS();

public:
    void execute() override { enemy()->local_setKeyCarrier(); }
};
OVX_DEFINE_CLASS_RAW_ID(EnemySetKeyCarrierCall, RPC, 0x5833df57u)

// A float clamped into int32 and truncated toward zero.
int32_t truncateToInt32(float f)
{
    // NaN gives 0, and values out of range stick at the ends: 3e9 gives INT32_MAX and -0.9 gives
    // 0.
    if (std::isnan(f))
        return 0;
    if (f >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (f <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(f);
}

int32_t clampToInt32(int64_t v)
{
    // Health and wave statistics are summed in 64 bits and then clamped, so large values stick at
    // the int32 ends instead of wrapping.
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Seconds a damage number shows; units per second it rises (before scaling).
constexpr double DAMAGE_NUMBER_LIFE = 0.75;
constexpr float DAMAGE_NUMBER_RISE = 64.0f;
constexpr uint32_t DAMAGE_NUMBER_COLOR = 0xFFFF0000;
// The debug display's health and class name.
constexpr uint32_t DEBUG_TEXT_COLOR = 0xFFFFFF00;

// A client shows the damage of a hit when the game's unlockable says so.
void showDamageNumber(GameControllerFace* gc, const Vector3& at, int damage)
{
    // Shows nothing for a hit under 1 damage or while the damage indicator is locked.
    if (!gc || !gc->unlockables[GameControllerFace::UNLOCKABLE_DAMAGE_INDICATOR] || damage < 1)
        return;
    OvxBase* layer = gc->getPopupLayer();
    if (!layer || !ovx || !ovx->pResourceManager)
        return;
    auto* font = dynamic_cast<FontQuad*>(ovx->pResourceManager->find(true, L"fontSmallOutline"));
    if (!font)
        return;
    const Camera* camera = gc->getBackgroundCamera();
    const float cameraZ = camera ? camera->position.z : -static_cast<float>(LOGICAL_WIDTH / 2);
    const float divisor = gc->popupScaleDivisor != 0.0f ? gc->popupScaleDivisor : 1.0f;
    // The number scales with the camera's distance: a camera at z = -LOGICAL_WIDTH/2 with divisor
    // 1 gives s = 1, and twice as far gives 2. Without a camera s is 1 / divisor, and a zero
    // divisor counts as 1.
    const float s = cameraZ / -static_cast<float>(LOGICAL_WIDTH / 2) / divisor;
    auto* number = new DriftingText(font, at, format(L"-%d", damage), DAMAGE_NUMBER_COLOR,
                                    {0.0f, DAMAGE_NUMBER_RISE * s, 0.0f}, DAMAGE_NUMBER_LIFE);
    number->setScaleUniform(s);
    layer->addChild(number);
}

// Whether `list` holds a live entry referring to `shape`.
bool isListed(OvxBase& list, OvxBase* shape)
{
    // Each reference to the shape is an ObjectRef, and the shape is listed when one of their
    // holders is a live child of the list.
    for (const BasicLink* r = shape->references.firstChild; r; r = r->next) {
        const OvxBase* holder = static_cast<const ObjectRef*>(r)->holder;
        if (holder && holder->parent == &list && !holder->bDead)
            return true;
    }
    return false;
}

} // namespace

// The hit message is defined apart: subclasses register their own classes
// of it (same arguments, same body).
EnemyHitCall::EnemyHitCall() : RPC(true, true, false) {}

const RuntimeClass* EnemyHitCall::getTargetClass() const
{
    return &Enemy::classRecord;
}

void EnemyHitCall::serialize(Packet& packet)
{
    RPC::serialize(packet);
    packet.doPointer2(source);
    serializePosition(packet, position);
    packet.doBool(bKilled);
}

void EnemyHitCall::addPropertiesTo(PropertyContainer* container)
{
    container->addChild(new PropertyPointer(L"", 0, &source, &GameObject::classRecord));
    container->addChild(new PropertyFloat(L"", 0, &position.x));
    container->addChild(new PropertyFloat(L"", 0, &position.y));
    container->addChild(new PropertyBool(L"", 0, &bKilled));
}

bool EnemyHitCall::isAcceptable() const
{
    return RPC::isAcceptable() && isGameObjectOrNull(source);
}

void EnemyHitCall::execute()
{
    // Every machine runs local_onHit with the position as the sender rounded it.
    static_cast<Enemy*>(target)->local_onHit(static_cast<GameObject*>(source), position, bKilled);
}
OVX_DEFINE_CLASS_RAW_ID(EnemyHitCall, RPC, 0xa4486ab0u)

Enemy::Enemy()
{
    // With the enemies debug flag, the enemy is drawn with the group marker sprite when one is
    // found.
    if (ovx && (ovx->debugLevel & DEBUG_ENEMIES) && ovx->pResourceManager)
        if (auto* marker = dynamic_cast<Skin*>(ovx->pResourceManager->find(true, L"debugGroup:0")))
            setQuad(marker);
    // The enemy starts parked far below the play field, at y = -4096.
    setPosition(0.0f, PARKED_Y, 0.0f);
}

void Enemy::render()
{
    GameObject::render();
    if (!ovx || !(ovx->debugLevel & DEBUG_ENEMIES))
        return;
    if (MoverController* mc = getMoverController())
        mc->render();
    if (!ovx->pResourceManager)
        return;
    // The health at the enemy, its class's registered name 10 units below.
    if (auto* font = dynamic_cast<FontQuad*>(ovx->pResourceManager->find(false, L"fontSmallOutline")))
        font->drawTextAt(position.x, position.y, position.z, DEBUG_TEXT_COLOR, 0, format(L"%d", health));
    if (auto* font = dynamic_cast<FontQuad*>(ovx->pResourceManager->find(false, L"fontSmall")))
        font->drawTextAt(position.x, position.y - 10.0f, position.z, DEBUG_TEXT_COLOR, 0, getClass()->name);
}

Enemy::~Enemy()
{
    // Each owned object is unlinked before it is destroyed, so the enemy's reference is already
    // empty when its target goes.
    if (OvxBase* glow = keyGlow.target) {
        keyGlow.set(nullptr);
        glow->destroy();
    }
    if (OvxBase* container = carried.target) {
        carried.set(nullptr);
        container->destroy();
    }
    if (OvxBase* mc = moverController.target) {
        moverController.set(nullptr);
        mc->destroy();
    }
}

void Enemy::tick(double time, double dt)
{
    GameControllerFace* gc = currentGameController();
    if (gc) {
        // Every tick, each enemy adds itself to the controller's counts of essential and
        // non-essential enemies.
        if (bEssential)
            ++gc->numEssential;
        if (bNonEssential)
            ++gc->numNonEssential;
    }
    if (ServerOnlyBlock block; !block.bSkip && !bDead) {
        // On the server, a non-essential enemy vanishes once no essential one is counted and the
        // controller has gone longer than VANISH_DELAY without one. bDead is set at once so no
        // later tick repeats it.
        if (gc && bNonEssential && gc->numEssential == 0 && gc->timeWithoutEssential > VANISH_DELAY) {
            vanish();
            bDead = true;
        } else {
            // There are no attacks at all while attackIntervalMin is 0 or less.
            if (attackIntervalMin > 0.0)
                runAttackTimer(time);
            // Rolled only for enemies allowed a key that have no glow yet. A won roll makes this
            // enemy a key carrier and counts one more key available in the wave.
            if (bMayCarryKey && !keyGlow.target && gc && gc->rollKeyCarrier()) {
                setKeyCarrier();
                ++gc->waveStats.keysAvailable;
            }
        }
    }
    // This runs on every machine, so the glow tracks the enemy everywhere.
    if (auto* glow = static_cast<GameObject*>(keyGlow.target)) {
        glow->position = position;
        glow->update();
    }
    GameObject::tick(time, dt);
}

double Enemy::drawAttackPause() const
{
    // u is the upper part of a private random step scaled by 1/65536, and the pause lies between
    // the two interval bounds: min 2, max 4 and u = 0.5 give 3 seconds.
    const float u = static_cast<float>(static_cast<double>(privateRandomStep() >> 16) / 65536.0);
    const float lo = static_cast<float>(attackIntervalMin);
    const float hi = static_cast<float>(attackIntervalMax);
    return static_cast<double>(lo + u * (hi - lo));
}

void Enemy::runAttackTimer(double time)
{
    // nextAttackTime 0 marks an unscheduled timer. The first attack waits firstAttackDelay, or
    // 1.25 times a drawn pause when no delay is set.
    if (nextAttackTime == 0.0) {
        nextAttackTime = firstAttackDelay > 0.0 ? time + firstAttackDelay : time + 1.25 * drawAttackPause();
        return;
    }
    if (!(time > nextAttackTime))
        return;
    attack(position, attackParam);
    ++burstShots;
    // Shots come in bursts: burstCount 3 with burstInterval 0.2 fires at T, T + 0.2 and T + 0.4,
    // then a fresh pause starts. A burstCount of 1 or less puts a pause after every shot.
    if (burstShots < burstCount) {
        nextAttackTime = time + burstInterval;
    } else {
        burstShots = 0;
        nextAttackTime = time + drawAttackPause();
    }
}

void Enemy::netReplicate(Packet& packet)
{
    GameObject::netReplicate(packet);
    // The fields go in a fixed order that reading must match: group, the two flag bits, container,
    // mover controller, health, key glow.
    OvxBase* g = group.target;
    packet.doPointer2(g);
    uint8_t bits = static_cast<uint8_t>((bEssential ? 1 : 0) | (bNonEssential ? 2 : 0));
    packet.doBit(bits, 0);
    packet.doBit(bits, 1);
    OvxBase* container = carried.target;
    packet.doPointer2(container);
    OvxBase* mc = moverController.target;
    packet.doPointer2(mc);
    int h = health;
    packet.doInt(h);
    OvxBase* glow = keyGlow.target;
    packet.doPointer2(glow);
    if (packet.bWriting || packet.bError)
        return;
    // Every received reference is checked before any is taken. The group must be a group class,
    // the container an ObjectHolder without a parent that no other reference owns, the controller
    // a MoverController owned by no other reference, and the glow a key glow. One bad reference
    // fails the whole packet, and the enemy keeps its old values.
    const bool bGroupOk = !g || EnemyGroup::isGroupClass(g->getClass());
    const bool bContainerOk = !container || (container->getClass()->isKindOf(&ObjectHolder::classRecord) &&
                                             !container->parent && !carried.isOwnedElsewhere(container));
    const bool bControllerOk = !mc || (mc->getClass()->isKindOf(&MoverController::classRecord) &&
                                       !moverController.isOwnedElsewhere(mc));
    const bool bGlowOk = !glow || isKeyGlow(glow);
    if (!bGroupOk || !bContainerOk || !bControllerOk || !bGlowOk) {
        packet.fail();
        return;
    }
    group.set(g);
    bEssential = (bits & 1) != 0;
    bNonEssential = (bits & 2) != 0;
    carried.set(container);
    moverController.set(mc);
    health = h;
    keyGlow.set(glow);
}

void Enemy::netPostReplicate()
{
    GameObject::netPostReplicate();
    GameControllerFace* gc = currentGameController();
    if (!gc)
        return;
    // Each live, active shape is added once to the controller's crash targets; isListed keeps a
    // later replication from adding it again.
    for (BasicLink* c = shapes.firstChild; c; c = c->next) {
        auto* shape = static_cast<OvxBase*>(c);
        if (!shape->bDead && !shape->bInactive && !isListed(gc->crashTargets, shape))
            gc->crashTargets.addChild(new ObjectRefHolder(shape));
    }
}

int Enemy::takeDamage(GameObject* source, int amount, uint32_t damageFlags, const Vector3& hitPosition,
                      CollisionShape* hitShape)
{
    // An enemy already at or below 0 health takes no more damage and sends nothing.
    if (health <= 0)
        return 0;
    // Traced with no per-hit cap: 100 on a factor-1 shape with a resisted flag gives 85.
    // Difficulty 1 halves it to 42.5, and two players divide that by 1.3 to about 32.7, truncated
    // to 32.
    float f = static_cast<float>(amount) * (hitShape ? hitShape->damageFactor : 1.0f);
    if (damageFlags & damageImmuneFlags)
        f = 0.0f;
    if (damageFlags & damageResistFlags)
        f = static_cast<float>(static_cast<double>(f) * 0.85);
    if (damageFlags & damageWeakFlags)
        f = static_cast<float>(static_cast<double>(f) * 1.25);
    GameControllerFace* gc = currentGameController();
    // Difficulty is clamped to 0-2, so damage is divided by 1 to 3.
    const int difficulty = gc ? std::clamp(gc->difficulty, 0, 2) : 0;
    f = f / static_cast<float>(difficulty + 1);
    GameRootFace* root = currentGameRoot();
    const int players = root ? root->countPlayers() : 1;
    const double d = static_cast<double>(f) / ((players - 1) * 0.3 + 1.0);
    int32_t damage = truncateToInt32(static_cast<float>(d));
    if (maxDamagePerHit > 0)
        damage = std::min(damage, maxDamagePerHit);
    // Counts only the health the hit could remove: 50 damage on an enemy with 20 left adds 20.
    if (bCounts && gc)
        gc->waveStats.enemyHealthDestroyed =
            clampToInt32(static_cast<int64_t>(gc->waveStats.enemyHealthDestroyed) + std::min(damage, health));
    health = clampToInt32(static_cast<int64_t>(health) - damage);
    // A hit under 1 damage, including an immune one, sends the no-damage message instead of the
    // hit.
    if (damage >= 1)
        hit(source, hitPosition, health <= 0);
    else
        hitNoDamage(source, hitPosition);
    // The kill message follows the hit message and names the hit's source as the killer.
    if (health <= 0)
        kill(source);
    if (ClientOnlyBlock block; !block.bSkip)
        showDamageNumber(gc, hitPosition, damage);
    return damage;
}

void Enemy::local_init()
{
    // The controller is registered and given its owner first; then its post-replicate and
    // post-spawn passes are run here directly.
    auto* mc = new MoverController;
    moverController.set(mc);
    THEROLE->registerObject(mc, 0);
    mc->setOwner(this);
    mc->netPostReplicateAll();
    mc->netPostSpawnAll();
    auto* container = new ObjectHolder;
    carried.set(container);
    THEROLE->registerObject(container, 0);
    if (bCounts)
        if (GameControllerFace* gc = currentGameController())
            ++gc->waveStats.enemiesSpawned;
}

void Enemy::local_onHit(GameObject*, const Vector3&, bool) {}

void Enemy::local_onHitNoDamage(GameObject*, const Vector3&) {}

void Enemy::local_onKilled(GameObject* killer)
{
    // A kill by call (a group's, a wave's) leaves health behind; without it
    // a shot or a shockwave in the same frame would kill the enemy again and
    // pay its points, drops and statistics twice.
    health = std::min(health, 0);
    // Only the server notifies the group, marks the enemy dead and drops collectibles. A key
    // carrier's key drop is first made certain, with a count of one.
    if (ServerOnlyBlock block; !block.bSkip) {
        if (EnemyGroup* g = getGroup())
            g->onMemberKilled(this);
        bDead = true;
        if (keyGlow.target) {
            dropChance[DROP_KEY] = 1.0f;
            dropCount[DROP_KEY] = 1;
        }
        dropCollectibles();
    }
    GameControllerFace* gc = currentGameController();
    // Points go to the killer's player on every machine, and a counted enemy also calls that
    // player's onEnemyKilled.
    if (killer && killer->playerOwner.target) {
        if (PlayerInfoFace* player = PlayerInfoFace::of(killer->playerOwner.target)) {
            player->addPoints(calcPoints());
            if (bCounts)
                player->onEnemyKilled();
        }
    }
    if (bCounts && gc)
        ++gc->waveStats.enemiesKilled;
}

void Enemy::local_vanish() {}

void Enemy::local_attack(const Vector3&, int) {}

void Enemy::local_setHealth(int newHealth, int statisticsHealth)
{
    health = newHealth;
    // A negative statisticsHealth, such as the message's default of -1, adds the new health to the
    // wave's spawned health instead.
    if (bCounts)
        if (GameControllerFace* gc = currentGameController())
            gc->waveStats.enemyHealthSpawned = clampToInt32(static_cast<int64_t>(gc->waveStats.enemyHealthSpawned) +
                                                            (statisticsHealth >= 0 ? statisticsHealth : health));
}

void Enemy::local_setNonEssential()
{
    bEssential = false;
    bNonEssential = true;
}

void Enemy::local_addCarried(OvxBase* pickup)
{
    // The message's acceptance check has already asked the container whether it can adopt this
    // pickup.
    if (OvxBase* container = carried.target)
        container->netAddChild(pickup);
}

void Enemy::init()
{
    EnemyInitCall m;
    m.call(this);
}

void Enemy::hit(GameObject* source, const Vector3& hitPosition, bool bKilled)
{
    EnemyHitCall m;
    m.source = source;
    // The position is rounded as the message carries it, so the sender's local_onHit sees the same
    // point as every receiver.
    m.position = quantizedPosition(hitPosition);
    m.bKilled = bKilled;
    m.call(this);
}

void Enemy::hitNoDamage(GameObject* source, const Vector3& hitPosition)
{
    EnemyHitNoDamageCall m;
    m.source = source;
    m.position = quantizedPosition(hitPosition);
    m.call(this);
}

void Enemy::kill(GameObject* killer)
{
    EnemyKillCall m;
    m.killer = killer;
    m.call(this);
}

void Enemy::vanish()
{
    EnemyVanishCall m;
    m.call(this);
}

void Enemy::attack(const Vector3& attackPosition, int param)
{
    EnemyAttackCall m;
    // Shots start here on every machine: the sender uses what the others read.
    m.position = quantizedPosition(attackPosition);
    m.param = param;
    m.call(this);
}

void Enemy::setHealth(int newHealth, int statisticsHealth)
{
    EnemySetHealthCall m;
    m.value = newHealth;
    m.statisticsValue = statisticsHealth;
    m.call(this);
}

void Enemy::setNonEssential()
{
    EnemySetNonEssentialCall m;
    m.call(this);
}

void Enemy::addCarried(OvxBase* pickup)
{
    EnemyAddCarriedCall m;
    m.pickup = pickup;
    m.call(this);
}

void Enemy::setKeyCarrier()
{
    EnemySetKeyCarrierCall m;
    m.call(this);
}

MoverController* Enemy::getMoverController() const
{
    return static_cast<MoverController*>(moverController.target);
}

float Enemy::getMoverRotation() const
{
    const MoverController* mc = getMoverController();
    return mc ? mc->rotation : 0.0f;
}

EnemyGroup* Enemy::getGroup() const
{
    OvxBase* g = group.target;
    // Returns null when the group reference is empty or holds something other than an EnemyGroup.
    return g ? dynamic_cast<EnemyGroup*>(g) : nullptr;
}
