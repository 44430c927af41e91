/*
 * Runs a dish on every machine. spawn checks the type and sends a typed spawn call whose body,
 * local_spawn, sets the type and place, draws a drift velocity and adds the dish's food to
 * foodSpawned. Each tick turns the dish at its own spin and lets it fall. When bounce reports a
 * bounce, syncMotion sends the position and velocity so that every machine's local_syncMotion
 * takes them over. netPostReplicate reads the food value, points and sprite from DISHES by type,
 * and collect feeds the player who takes the dish.
 */
#include "game/enemies/pickups/CollectibleFood.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "game/enemies/pickups/PickupCalls.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/PickupClasses.h"
#include "game/player/PlayerInfo.h"

OVX_DEFINE_NETWORKED_CLASS_ID(CollectibleFood, Collectible, PickupClasses::FOOD)

namespace {

class CollectibleFoodSpawnCall : public PickupTypedSpawnCall<CollectibleFood> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS(CollectibleFoodSpawnCall, RPC)

class CollectibleFoodSyncCall : public PickupMotionSyncCall<CollectibleFood> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS(CollectibleFoodSyncCall, RPC)

constexpr float TWO_PI = 6.2831855f;
constexpr float FOUR_PI = 12.566371f;

struct Dish {
    int32_t food;
    int32_t points;
};
// Food, then points, for each type; for example, type 1 gives 10 food and 1000 points, and type 9
// gives 5 food and 12800 points.
constexpr Dish DISHES[CollectibleFood::NUM_TYPES] = {
    {1, 100}, {10, 1000}, {3, 1000}, {1, 200}, {1, 400}, {1, 800}, {2, 1600}, {3, 3200}, {4, 6400}, {5, 12800},
};

} // namespace

CollectibleFood::CollectibleFood()
{
    // A spin between −2π and 2π rad/s; a fraction of 0.75 gives 0.75 × 4π − 2π = π.
    spin = privateRandomFraction() * FOUR_PI - TWO_PI;
    angle = privateRandomFraction() * TWO_PI;
}

int CollectibleFood::foodValueOf(int t)
{
    // 0 for a type outside 0 to 9, the same as pointsOf.
    return isType(t) ? DISHES[t].food : 0;
}

int CollectibleFood::pointsOf(int t)
{
    return isType(t) ? DISHES[t].points : 0;
}

void CollectibleFood::tick(double time, double dt)
{
    Collectible::tick(time, dt);
    angle += spin * static_cast<float>(dt);
    rotation = Vector3(0.0f, 0.0f, angle);
    if (pickups::bounce(*this, velocity))
        syncMotion(position, velocity);
    pickups::fall(*this, velocity, acceleration, dt);
}

void CollectibleFood::netReplicate(Packet& packet)
{
    Collectible::netReplicate(packet);
    int t = type;
    packet.doInt(t);
    pickups::replicateXY(packet, velocity);
    pickups::acceptType(packet, t, type, isType);
}

void CollectibleFood::netPostReplicate()
{
    Collectible::netPostReplicate();
    if (!pickups::knownType(type, isType, L"dish", L"bare"))
        return;
    // foodValue and basePoints are set only here; local_spawn stores the type alone.
    foodValue = DISHES[type].food;
    basePoints = DISHES[type].points;
    if (Skin* sprite = skinOrNull(format(L"food:%d", type).c_str()))
        setQuad(sprite);
}

void CollectibleFood::collect(CollisionShape* shape)
{
    Collectible::collect(shape);
    if (PlayerInfo* player = collectorPlayer(shape)) {
        player->setFood(player->food + foodValue);
        if (type == 9)
            player->giveBonus(SUPER_SIZE_BONUS, 0);
    }
    if (ClientOnlyBlock block; !block.bSkip && shape) {
        // Types 1 and 9 play eatHuge, types 6 to 8 play a sound from the eatLarges group, and
        // types 0 and 2 to 5 play one from eatSmalls; nothing plays without a collision shape.
        if (type == 1 || type == 9)
            playNamedSoundAt(L"eatHuge", shape->centre, 0.0f, 0.1f);
        else
            playGroupSoundAt(type >= 6 ? L"eatLarges" : L"eatSmalls", shape->centre, 0.0f, 0.1f);
    }
    if (GameControllerFace* gc = currentGameController())
        gc->waveStats.foodCollected += foodValue;
}

void CollectibleFood::spawnPickup(const Vector3& at, int newType, OvxBase*)
{
    spawn(newType, at);
}

void CollectibleFood::spawn(int newType, const Vector3& at)
{
    if (!isType(newType))
        OVX_FAIL(L"Unknown type.");
    CollectibleFoodSpawnCall m;
    m.fill(newType, at);
    m.call(this);
}

void CollectibleFood::local_spawn(int newType, const Vector3& at)
{
    type = newType;
    position = at;
    update();
    velocity = pickups::drawSpawnDrift();
    // Counted where the dish is made, not where a joiner copies it: the
    // joiner's counters come with the controller.
    if (GameControllerFace* gc = currentGameController())
        gc->waveStats.foodSpawned += foodValueOf(newType);
}

void CollectibleFood::syncMotion(const Vector3& at, const Vector3& newVelocity)
{
    CollectibleFoodSyncCall m;
    m.fill(at, newVelocity);
    m.call(this);
}

void CollectibleFood::local_syncMotion(const Vector3& at, const Vector3& newVelocity)
{
    position = at;
    update();
    velocity = newVelocity;
}
