// Enemy's drops and key carrying: the drop table rolled at death on the
// server into the carry container, the container emptied into the pick-up
// layer, and the key carrier's glow.
#include "game/objects/Enemy.h"

#include "engine/core/PrivateRandom.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/GameRootFace.h"
#include "game/objects/HigherClass.h"
#include "game/objects/PickupClasses.h"
#include "game/objects/PickupSpawnEntry.h"
#include "game/objects/WeaponChoice.h"
#include "game/objects/glow/KeyCarrierGlow.h"

namespace {

constexpr int KIND_POWERUP = 0;
constexpr int KIND_GIFT = 1;
constexpr int KIND_FOOD1 = 2;
constexpr int KIND_NOTHING = 3;
constexpr int KIND_RANDOM_COIN = 7;
constexpr int KIND_RANDOM_FOOD = 15;

// What each drop kind makes: the class and the type its spawn carries
// (-1: drawn when made, or none).
struct DropKind {
    uint32_t classId;
    int type;
};
constexpr DropKind DROP_KINDS[Enemy::NUM_DROP_KINDS] = {
    {PickupClasses::POWERUP, -1}, {PickupClasses::GIFT, -1}, {PickupClasses::FOOD, 1}, {0, -1},
    {PickupClasses::KEY, -1},     {PickupClasses::FOOD, 2},  {PickupClasses::COIN, 2}, {PickupClasses::COIN, -1},
    {PickupClasses::FOOD, 9},     {PickupClasses::FOOD, 8},  {PickupClasses::FOOD, 7}, {PickupClasses::FOOD, 3},
    {PickupClasses::FOOD, 4},     {PickupClasses::FOOD, 5},  {PickupClasses::FOOD, 6}, {PickupClasses::FOOD, -1},
    {PickupClasses::FOOD, 0},
};
constexpr int RANDOM_FOOD_TYPES[4] = {3, 4, 5, 6};

double privateFraction()
{
    return static_cast<double>(privateRandomStep() >> 16) / 65536.0;
}

// Whether the wave's power-up count lets kind 0 or 1 make one more.
bool isWithinLimit(int kind)
{
    if (kind != KIND_POWERUP && kind != KIND_GIFT)
        return true;
    GameControllerFace* gc = currentGameController();
    GameRootFace* root = currentGameRoot();
    const int players = root ? root->countPlayers() : 1;
    const int perPlayer = (kind == KIND_POWERUP ? 1 : 2) * (gc && gc->bBossWave ? 10 : 1);
    const int spawned = gc ? gc->waveStats.powerupsSpawned : 0;
    return spawned < perPlayer * players;
}

// The type of one object of `kind`, drawing where the kind draws.
int drawType(int kind)
{
    if (kind == KIND_RANDOM_COIN) {
        const double u1 = privateFraction();
        const double u2 = privateFraction();
        int t = u1 < 0.25 ? 1 : 0;
        if (u2 < 0.0625)
            t = 2;
        return t;
    }
    if (kind == KIND_RANDOM_FOOD)
        return RANDOM_FOOD_TYPES[(privateRandomStep() >> 16) % 4];
    if (kind == KIND_GIFT)
        return pickRandomWeaponType(false);
    return DROP_KINDS[kind].type;
}

} // namespace

void Enemy::dropCollectibles()
{
    if (!bSkipVisibility)
        refreshVisibility();
    if (!bVisible)
        return; // off screen: nothing, not even a key
    OvxBase* container = carried.target;
    if (!container)
        return;
    if (!container->firstChild)
        spawnDrops();
    GameControllerFace* gc = currentGameController();
    OvxBase* layer = gc ? gc->getPickupLayer() : nullptr;
    while (auto* child = static_cast<OvxBase*>(container->firstChild)) {
        container->netRemoveChild(child);
        if (container->firstChild == child)
            break; // refused; never loop on it
        if (layer)
            layer->netAddChild(child);
        else
            child->destroy();
    }
}

void Enemy::spawnDrops()
{
    OvxBase* container = carried.target;
    if (!container)
        return;
    for (int kind = 0; kind < NUM_DROP_KINDS; ++kind) {
        if (dropChance[kind] <= 0.0f)
            continue;
        if (!(static_cast<double>(dropChance[kind]) > privateFraction()))
            continue;
        for (int n = 0; n < dropCount[kind]; ++n) {
            if (kind == KIND_NOTHING || !isWithinLimit(kind))
                continue;
            const int type = drawType(kind);
            auto made = createHigher<PickupSpawnEntry>(DROP_KINDS[kind].classId, &GameObject::classRecord);
            if (!made.entry)
                continue;
            THEROLE->registerObject(made.object, 0);
            made.entry->spawnPickup(position, type, nullptr);
            made.object->netPostReplicateAll();
            made.object->netPostSpawnAll();
            if (kind == KIND_POWERUP || kind == KIND_GIFT)
                container->netAddChild(made.object);
            else
                addCarried(made.object);
        }
        // One of atom, gift and food 1 at most.
        if (kind == KIND_POWERUP || kind == KIND_GIFT || kind == KIND_FOOD1)
            kind = KIND_NOTHING;
    }
}

void Enemy::local_setKeyCarrier()
{
    if (keyGlow.target)
        return; // one glow at a time
    auto* glow = new KeyCarrierGlow;
    THEROLE->registerObject(glow, 0);
    glow->setSize(size * scale.x);
    glow->netPostReplicateAll();
    glow->netPostSpawnAll();
    GameControllerFace* gc = currentGameController();
    if (OvxBase* layer = gc ? gc->getGlowLayer() : nullptr)
        layer->netAddChild(glow);
    keyGlow.set(glow);
}

bool Enemy::isKeyGlow(const OvxBase* object)
{
    return object && object->getClass()->isKindOf(&KeyCarrierGlow::classRecord);
}
