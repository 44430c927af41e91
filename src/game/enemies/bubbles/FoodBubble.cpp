/*
 * Builds the food bubble. A construct call sends the dish type to every machine, and replication
 * carries it to joiners. netPostReplicate turns the type into the dish's sprite, one sure drop of
 * that dish and the bubble's size. Each tick flies and squashes the bubble, bobs the dish on
 * clients and then runs Enemy's tick; render draws the dish beneath the bubble.
 */
#include "game/enemies/bubbles/FoodBubble.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Packet.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "engine/net/NetRole.h"
#include "engine/present/Skin.h"
#include "game/enemies/bubbles/BubbleLooks.h"
#include "game/enemies/pickups/PickupRules.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/MoverController.h"
#include "game/objects/NamedResources.h"

#include <algorithm>
#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(FoodBubble, Enemy, classIdOf(L"FoodBubble"))

namespace {

constexpr float TWO_PI = 6.2831855f;
// These sum to TOTAL_WEIGHT, 710, and foodTypeFor walks them in this order.
constexpr int WEIGHTS[FoodBubble::NUM_TYPES] = {100, 10, 50, 100, 100, 100, 100, 75, 50, 25};
constexpr int TOTAL_WEIGHT = 710;
constexpr int DROP_KINDS[FoodBubble::NUM_TYPES] = {16, 2, 5, 11, 12, 13, 14, 10, 9, 8};
constexpr float BOB = 2.0f;       // units
constexpr float BOB_RATE = 4.0f;  // radians per second
constexpr float DISH_MARGIN = 1.5f;

// The dish type (varint).
class FoodBubbleConstructCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    FoodBubbleConstructCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &FoodBubble::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doInt(type);
    }
    // Types outside 0 to 9 are refused, so local_construct only ever gets a valid one.
    bool isAcceptable() const override { return RPC::isAcceptable() && FoodBubble::isType(type); }
    void execute() override { static_cast<FoodBubble*>(target)->local_construct(type); }
    int type = 0;
};
OVX_DEFINE_CLASS(FoodBubbleConstructCall, RPC)

} // namespace

FoodBubble::FoodBubble()
{
    if (Skin* sprite = skinOrNull(L"bubble:0"))
        setQuad(sprite);
    bobPhase = privateRandomFraction() * TWO_PI;
}

int FoodBubble::foodTypeFor(int r)
{
    // Subtracts each weight until r is zero or below. r = 100 gives type 0, while r = 101 leaves
    // 1, and 1 − 10 falls below zero, giving type 1.
    for (int t = 0; t < NUM_TYPES; ++t) {
        r -= WEIGHTS[t];
        if (r <= 0)
            return t;
    }
    // Reached only for r above 710.
    return NUM_TYPES - 1;
}

int FoodBubble::randomFoodType()
{
    NetRole* role = THEROLE;
    // Without a role the draw is 0, which gives type 0.
    return foodTypeFor(role ? role->netRandom.getI(TOTAL_WEIGHT) : 0);
}

int FoodBubble::dropKindOf(int t)
{
    return isType(t) ? DROP_KINDS[t] : -1;
}

void FoodBubble::construct(int newType)
{
    if (!isType(newType))
        OVX_FAIL(L"Unknown type.");
    FoodBubbleConstructCall m;
    m.type = newType;
    m.call(this);
}

void FoodBubble::local_construct(int newType)
{
    Enemy::local_init();
    type = newType;
    setHealth(1, 0);
    // With damage factor 0, shots land on the circle without harming the bubble.
    addShape(Vector3(), SHAPE_RADIUS)->setDamageFactor(0.0f);
}

void FoodBubble::netReplicate(Packet& packet)
{
    Enemy::netReplicate(packet);
    int t = type;
    packet.doInt(t);
    pickups::acceptType(packet, t, type, isType);
}

void FoodBubble::netPostReplicate()
{
    Enemy::netPostReplicate();
    // An unknown type returns here and leaves the drop, sprite and size unchanged.
    if (!pickups::knownType(type, isType, L"food bubble", L"empty"))
        return;
    dropChance[DROP_KINDS[type]] = 1.0f;
    dropCount[DROP_KINDS[type]] = 1;
    Skin* food = skinOrNull(format(L"food:%d", type).c_str());
    if (food)
        dish.setQuad(food);
    // A 40 by 30 dish in a bubble sprite 100 high gives 1.5 · 40 / 100 = 0.6. Without either
    // sprite, or with a zero height, the scale keeps its value.
    if (food && pSkin && pSkin->skinHeight > 0.0f)
        bubbleScale = DISH_MARGIN * std::max(food->skinWidth, food->skinHeight) / pSkin->skinHeight;
}

void FoodBubble::tick(double time, double dt)
{
    MoverController* mc = getMoverController();
    if (mc)
        mc->tick(time, dt);
    wobble.tick(time, dt);
    scale = bubbles::wobbleScale(bubbleScale, wobble.value);
    if (mc)
        position = mc->position;
    update();
    if (ClientOnlyBlock block; !block.bSkip) {
        // The dish moves two units up and down at 4 radians per second, one bob every π/2 seconds.
        dish.position = position + Vector3(0.0f, BOB * std::cos(BOB_RATE * static_cast<float>(time) + bobPhase), 0.0f);
        dish.update();
    }
    Enemy::tick(time, dt);
}

void FoodBubble::render()
{
    if (dish.pSkin)
        dish.render();
    Enemy::render();
}

void FoodBubble::local_onHitNoDamage(GameObject* source, const Vector3& hitPosition)
{
    Enemy::local_onHitNoDamage(source, hitPosition);
    bubbles::wobbleFromHit(wobble, hitPosition);
}
