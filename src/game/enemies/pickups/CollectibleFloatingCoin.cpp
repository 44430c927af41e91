/*
 * Runs a floating coin's life on every machine. spawn checks the type and sends a spawn call
 * carrying the type, place and velocity. The call's execute runs local_spawn, which sets them,
 * gives this machine's copy a random turn and counts the coin. Each tick drifts the coin with its
 * velocity and lifetime and, where the client-only block runs, animates and spins it. netReplicate
 * carries the type and velocity to joiners, and netPostReplicate turns the type into the dropped
 * coin's points and scale.
 */
#include "game/enemies/pickups/CollectibleFloatingCoin.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "game/enemies/pickups/CollectibleCoin.h"
#include "game/enemies/pickups/PickupRules.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MachineRole.h"
#include "game/objects/NamedResources.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(CollectibleFloatingCoin, Collectible, classIdOf(L"CollectibleFloatingCoin"))

namespace {

// 2π radians; local_spawn multiplies a random fraction by it to get the coin's starting turn.
constexpr float TWO_PI = 6.2831855f;

// type (varint), x, y, velocity x, velocity y (16-bit floats).
class CollectibleFloatingCoinSpawnCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    CollectibleFloatingCoinSpawnCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &CollectibleFloatingCoin::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doInt(type);
        p.doFloat(x);
        p.doFloat(y);
        p.doFloat(vx);
        p.doFloat(vy);
    }
    // Checked on receipt: a type outside 1 to 3 or any non-finite float rejects the call before
    // execute can reach local_spawn.
    bool isAcceptable() const override
    {
        return RPC::isAcceptable() && CollectibleFloatingCoin::isType(type) && std::isfinite(x) &&
               std::isfinite(y) && std::isfinite(vx) && std::isfinite(vy);
    }
    void execute() override
    {
        static_cast<CollectibleFloatingCoin*>(target)->local_spawn(type, Vector3(x, y, 0.0f),
                                                                   Vector3(vx, vy, 0.0f));
    }
    int type = 0;
    float x = 0.0f, y = 0.0f, vx = 0.0f, vy = 0.0f;
};
OVX_DEFINE_CLASS(CollectibleFloatingCoinSpawnCall, RPC)

} // namespace

CollectibleFloatingCoin::CollectibleFloatingCoin()
{
    sequence = sheetOrNull(L"coin");
    // A random start, so coins made at the same moment do not animate in step.
    animationPhase = privateRandomFraction();
    if (Skin* first = pickups::frameOf(sequence, 0))
        setQuad(first);
}

void CollectibleFloatingCoin::tick(double time, double dt)
{
    Collectible::tick(time, dt);
    pickups::drift(*this, velocity, lifetime, dt);
    if (ClientOnlyBlock block; !block.bSkip) {
        pickups::animateFrames(*this, sequence, animationPhase, dt);
        // SPIN is 2 rad/s, so at dt = 0.016 the coin turns 0.032 rad in a frame; like the frame
        // animation, the spin is left out wherever the client-only block skips.
        rotation.z += SPIN * static_cast<float>(dt);
        update();
    }
}

void CollectibleFloatingCoin::netReplicate(Packet& packet)
{
    Collectible::netReplicate(packet);
    int t = type;
    packet.doInt(t);
    pickups::replicateXY(packet, velocity);
    // The type read into t reaches the member only through acceptType, which checks it with isType
    // after the velocity has been read as well.
    pickups::acceptType(packet, t, type, isType);
}

void CollectibleFloatingCoin::netPostReplicate()
{
    Collectible::netPostReplicate();
    if (!pickups::knownType(type, isType, L"floating coin", L"bare"))
        return;
    // Types 1 to 3 map onto the dropped coin's value classes 0 to 2, so type 2 takes value class
    // 1, the medium coin.
    CollectibleCoin::applyValue(*this, type - 1);
}

void CollectibleFloatingCoin::collect(CollisionShape* shape)
{
    CollectibleCoin::collectCoin(*this, shape);
}

void CollectibleFloatingCoin::spawnPickup(const Vector3& at, int newType, OvxBase*)
{
    // A zero velocity, so a coin made this way stays where it is put.
    spawn(newType, at, Vector3());
}

void CollectibleFloatingCoin::spawn(int newType, const Vector3& at, const Vector3& newVelocity)
{
    if (!isType(newType))
        OVX_FAIL(L"Unknown type.");
    CollectibleFloatingCoinSpawnCall m;
    m.type = newType;
    m.x = wireFloat(m, at.x);
    m.y = wireFloat(m, at.y);
    m.vx = wireFloat(m, newVelocity.x);
    m.vy = wireFloat(m, newVelocity.y);
    m.call(this);
}

void CollectibleFloatingCoin::local_spawn(int newType, const Vector3& at, const Vector3& newVelocity)
{
    type = newType;
    position = at;
    velocity = newVelocity;
    // A look: each machine turns its own copy.
    rotation.z = privateRandomFraction() * TWO_PI;
    update();
    if (GameControllerFace* gc = currentGameController())
        ++gc->waveStats.coinsSpawned;
}
