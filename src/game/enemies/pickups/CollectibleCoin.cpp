/*
 * Implements the coin pick-up. A spawn call sets its type and position; post-replication turns the
 * type into points, scale and colour from a table; and each tick runs the base collection test,
 * bounces and falls, and on clients animates the frames. A bounce sends a motion call so that
 * every machine resets position and velocity together. Collecting adds a sound and the wave's coin
 * count to the base collection.
 */
#include "game/enemies/pickups/CollectibleCoin.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/RuntimeClass.h"
#include "engine/present/Texture.h"
#include "game/enemies/pickups/PickupCalls.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/PickupClasses.h"

OVX_DEFINE_NETWORKED_CLASS_ID(CollectibleCoin, Collectible, PickupClasses::COIN)

namespace {

class CollectibleCoinSpawnCall : public PickupTypedSpawnCall<CollectibleCoin> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS(CollectibleCoinSpawnCall, RPC)

class CollectibleCoinSyncCall : public PickupMotionSyncCall<CollectibleCoin> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS(CollectibleCoinSyncCall, RPC)

struct CoinValue {
    int32_t points;
    float scale; // 0: unchanged
};
// One entry per type, in order 0, 1, 2: type 1 is worth 1000 points at scale 0.8, and type 2 keeps
// its current scale.
constexpr CoinValue VALUES[CollectibleCoin::NUM_TYPES] = {{100, 0.6f}, {1000, 0.8f}, {10000, 0.0f}};

} // namespace

CollectibleCoin::CollectibleCoin()
{
    sequence = sheetOrNull(L"coin");
    // Each coin draws its own starting phase, so coins need not flip frames in step.
    animationPhase = privateRandomFraction();
    if (Skin* first = pickups::frameOf(sequence, 0))
        setQuad(first);
}

void CollectibleCoin::applyValue(Collectible& coin, int valueClass)
{
    // Callers pass a type already accepted by isType, as netPostReplicate does through knownType.
    const CoinValue& v = VALUES[valueClass];
    coin.basePoints = v.points;
    if (v.scale > 0.0f)
        coin.setScaleUniform(v.scale);
    coin.color = COLOUR;
}

void CollectibleCoin::tick(double time, double dt)
{
    Collectible::tick(time, dt);
    // When bounce reports a change, the new position and velocity go out as a call so the other
    // machines match.
    if (pickups::bounce(*this, velocity))
        syncMotion(position, velocity);
    pickups::fall(*this, velocity, acceleration, dt);
    if (ClientOnlyBlock block; !block.bSkip)
        pickups::animateFrames(*this, sequence, animationPhase, dt);
}

void CollectibleCoin::netReplicate(Packet& packet)
{
    Collectible::netReplicate(packet);
    int t = type;
    packet.doInt(t);
    pickups::replicateXY(packet, velocity);
    // The type is read into a local first and stored only if acceptType takes it.
    pickups::acceptType(packet, t, type, isType);
}

void CollectibleCoin::netPostReplicate()
{
    Collectible::netPostReplicate();
    // An unknown type leaves the coin without a value, so applyValue never indexes past the table.
    if (!pickups::knownType(type, isType, L"coin", L"bare"))
        return;
    applyValue(*this, type);
}

void CollectibleCoin::collectCoin(Collectible& coin, CollisionShape* shape)
{
    // The qualified call runs the base collect directly; a plain virtual call would dispatch back
    // to CollectibleCoin::collect and recurse.
    coin.Collectible::collect(shape);
    playNamedSoundAt(L"coinSound", coin.position, 0.0f, 0.3f);
    // The count rises on every machine that runs the collect call and has a controller.
    if (GameControllerFace* gc = currentGameController())
        ++gc->waveStats.coinsCollected;
}

void CollectibleCoin::collect(CollisionShape* shape)
{
    collectCoin(*this, shape);
}

void CollectibleCoin::spawnPickup(const Vector3& at, int newType, OvxBase*)
{
    spawn(newType, at);
}

void CollectibleCoin::spawn(int newType, const Vector3& at)
{
    // An unknown type is fatal on the sender before any call goes out.
    if (!isType(newType))
        OVX_FAIL(L"Unknown type.");
    CollectibleCoinSpawnCall m;
    m.fill(newType, at);
    m.call(this);
}

void CollectibleCoin::local_spawn(int newType, const Vector3& at)
{
    type = newType;
    position = at;
    update();
    velocity = pickups::drawSpawnDrift();
    if (GameControllerFace* gc = currentGameController())
        ++gc->waveStats.coinsSpawned;
}

void CollectibleCoin::syncMotion(const Vector3& at, const Vector3& newVelocity)
{
    CollectibleCoinSyncCall m;
    m.fill(at, newVelocity);
    m.call(this);
}

void CollectibleCoin::local_syncMotion(const Vector3& at, const Vector3& newVelocity)
{
    position = at;
    update();
    velocity = newVelocity;
}
