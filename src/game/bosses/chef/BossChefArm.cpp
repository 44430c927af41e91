/*
 * Runs one of the chef's arms, an Enemy that rides on the chef through its mover controller. Its
 * public setup, swingTo, setFood and setTarget each send a call whose execute runs the matching
 * local_ method, and each call's isAcceptable refuses bad values first. Each tick takes the
 * shoulder from the mover, advances the swing and puts the hand at the end of a circular arc of
 * the strip's length; on clients it also shapes the drawn strip and the held dish to match. The
 * server throws the held dish once its target's ship lies in the throw cone, then empties the hand
 * by call.
 */
#include "game/bosses/chef/BossChefArm.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Logger.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "engine/present/ArcQuad.h"
#include "engine/present/Texture.h"
#include "game/bosses/chef/BossChef.h"
#include "game/enemies/pickups/PickupRules.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MoverController.h"
#include "game/objects/NamedResources.h"
#include "game/objects/effects/EffectMath.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/hostile/BulletLaunchFood.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(BossChefArm, Enemy, classIdOf(L"BossChefArm"))

namespace {

constexpr float HALF_PI = 1.5707964f;
constexpr float SHAPE_X = 10.0f; // units along the hand
constexpr float SHAPE_RADIUS = 25.0f;
constexpr int STRIP_ORIGIN = 4; // the shoulder: the middle of the strip's left edge

class ArmCall : public RPC {
public:
    ArmCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &BossChefArm::classRecord; }
    BossChefArm* arm() const { return static_cast<BossChefArm*>(target); }
};

// x, y, base angle (raw floats), the chef (z is not carried: 0).
class ChefArmSetupCall : public ArmCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        // Position and angle go as raw floats. isAcceptable refuses any non-finite value and any
        // chef that is null or not of BossChef's kind, which execute's cast relies on.
        p.doRawFloat(x);
        p.doRawFloat(y);
        p.doRawFloat(angle);
        p.doPointer2(chef);
    }
    bool isAcceptable() const override
    {
        return RPC::isAcceptable() && std::isfinite(x) && std::isfinite(y) && std::isfinite(angle) && chef &&
               chef->getClass()->isKindOf(&BossChef::classRecord);
    }
    void execute() override { arm()->local_setup(Vector3(x, y, 0.0f), angle, static_cast<BossChef*>(chef)); }
    float x = 0.0f, y = 0.0f, angle = 0.0f;
    OvxBase* chef = nullptr;
};
OVX_DEFINE_CLASS(ChefArmSetupCall, RPC)

// target angle, an unused float, rate (raw floats; the rate above 0).
class ChefArmSwingCall : public ArmCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doRawFloat(angle);
        p.doRawFloat(unused);
        p.doRawFloat(rate);
    }
    bool isAcceptable() const override
    {
        // A rate of 0 or below, or a non-finite angle or rate, refuses the swing; the unused float
        // is carried but not checked.
        return RPC::isAcceptable() && std::isfinite(angle) && std::isfinite(rate) && rate > 0.0f;
    }
    void execute() override { arm()->local_swingTo(angle, rate); }
    float angle = 0.0f, unused = 0.0f, rate = 1.0f;
};
OVX_DEFINE_CLASS(ChefArmSwingCall, RPC)

// kind (signed varint): -1 or a frame of the dish sheet.
class ChefArmSetFoodCall : public ArmCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doInt(kind);
    }
    bool isAcceptable() const override { return RPC::isAcceptable() && BossChefArm::isFoodKind(kind); }
    void execute() override { arm()->local_setFood(kind); }
    int kind = BossChefArm::NO_FOOD;
};
OVX_DEFINE_CLASS(ChefArmSetFoodCall, RPC)

// the player (an object reference; null for none).
class ChefArmSetTargetCall : public ArmCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doPointer2(player);
    }
    bool isAcceptable() const override
    {
        // Any non-null object must be a PlayerInfo, which execute's cast needs.
        return RPC::isAcceptable() && (!player || player->getClass()->isKindOf(&PlayerInfo::classRecord));
    }
    void execute() override { arm()->local_setTarget(static_cast<PlayerInfo*>(player)); }
    OvxBase* player = nullptr;
};
OVX_DEFINE_CLASS(ChefArmSetTargetCall, RPC)

Vector3 turned(const Vector3& v, float angle)
{
    // Rotates v about z by angle: (1, 0) turned by PI / 2 becomes (0, 1).
    const float c = std::cos(angle), s = std::sin(angle);
    return Vector3(c * v.x - s * v.y, s * v.x + c * v.y, v.z);
}

} // namespace

BossChefArm::BossChefArm()
{
    if (Skin* hand = skinOrNull(L"ironchefArm:2"))
        setQuad(hand);
}

int BossChefArm::foodKindCount()
{
    // Counts the frames of the dish sheet on each call.
    return pickups::frameCount(sheetOrNull(L"ironchefProjectiles"));
}

bool BossChefArm::isFoodKind(int kind)
{
    // With no dish sheet the count is 0 and only NO_FOOD passes. With 6 frames, the kinds that
    // pass are -1 and 0 to 5.
    return kind == NO_FOOD || (kind >= 0 && kind < foodKindCount());
}

Vector3 BossChefArm::stripEnd(float arc, float length)
{
    // Flat below a thousandth of a radian, as the strip itself draws.
    if (std::fabs(arc) < 0.001f)
        return Vector3(length, 0.0f, 0.0f);
    // A strip of fixed length bent through `arc` radians lies on a circle of radius length / arc,
    // and its end is at (r sin a, r(1 - cos a)). With length 100 and arc PI/2, r ≈ 63.66 and the
    // end is at (63.66, 63.66); a negative arc bends the strip to negative y.
    const float radius = length / arc;
    return Vector3(radius * std::sin(arc), radius * (1.0f - std::cos(arc)), 0.0f);
}

float BossChefArm::throwAngle() const
{
    // The throw heads a quarter turn from the hand's direction, clockwise for the right arm and
    // anticlockwise for the left. A right arm with base 0 and swing 0 throws at -PI/2.
    const float side = bLeft ? -1.0f : 1.0f;
    return swing.value + baseAngle - side * HALF_PI;
}

Vector3 BossChefArm::dishPosition() const
{
    // The dish sits DISH_OFFSET along the hand's heading (rotation.z) from the hand position that
    // tick sets.
    const float r = rotation.z;
    return position + Vector3(std::cos(r), std::sin(r), 0.0f) * DISH_OFFSET;
}

void BossChefArm::setup(const Vector3& at, float newBaseAngle, BossChef* chef)
{
    ChefArmSetupCall m;
    m.x = at.x;
    m.y = at.y;
    m.angle = newBaseAngle;
    m.chef = chef;
    m.call(this);
}

void BossChefArm::swingTo(float angle, float unused, float rate)
{
    ChefArmSwingCall m;
    m.angle = angle;
    m.unused = unused;
    m.rate = rate;
    m.call(this);
}

void BossChefArm::setFood(int kind)
{
    ChefArmSetFoodCall m;
    m.kind = kind;
    m.call(this);
}

void BossChefArm::setTarget(PlayerInfo* player)
{
    ChefArmSetTargetCall m;
    m.player = player;
    m.call(this);
}

void BossChefArm::local_setup(const Vector3& at, float newBaseAngle, BossChef* chef)
{
    // The arm's Enemy init happens inside the setup call, before its side, angle, place and shape
    // are set.
    Enemy::local_init();
    // The side follows the shoulder's x: a shoulder at x = -56 makes a left arm.
    bLeft = at.x < 0.0f;
    baseAngle = newBaseAngle;
    if (MoverController* mc = getMoverController())
        mc->local_placeAt(at.x, at.y, at.z, 0.0f, chef);
    // One hit circle of radius 25, 10 units along the hand from its position.
    addShape(Vector3(SHAPE_X, 0.0f, 0.0f), SHAPE_RADIUS);
}

void BossChefArm::local_swingTo(float angle, float rate)
{
    // Only the swing's target changes here; tick advances the swing.
    swing.setTarget(angle, rate);
}

void BossChefArm::local_setFood(int kind)
{
    foodKind = kind;
    // The held dish's quad follows at once, so clearing the kind with NO_FOOD also clears the
    // drawing.
    showFood();
}

void BossChefArm::local_setTarget(PlayerInfo* player)
{
    target.set(player);
}

void BossChefArm::showFood()
{
    // Negative kinds, NO_FOOD among them, give a null quad.
    Skin* dish = foodKind >= 0 ? pickups::frameOf(sheetOrNull(L"ironchefProjectiles"), foodKind) : nullptr;
    heldDish.setQuad(dish);
}

void BossChefArm::netPostReplicate()
{
    Enemy::netPostReplicate();
    // After every copy the dish drawing is refreshed from the copied kind.
    showFood();
    // The strip is built only once: a skin already in place means it is done.
    if (armStrip.pSkin)
        return;
    // bLeft comes from the copy just read, so each side gets its own arm frame.
    auto* frame = dynamic_cast<Quad*>(skinOrNull(bLeft ? L"ironchefArm:1" : L"ironchefArm:0"));
    if (!frame)
        return;
    auto* strip = new ArcQuad;
    // 16 segments at high effect detail, else 8.
    strip->segmentCount = effectHighDetail() ? 16 : 8;
    strip->texture = frame->texture;
    strip->uvRect = frame->uvRect;
    strip->pixelRect = frame->pixelRect;
    strip->resizeSegments();
    strip->setOrigin(STRIP_ORIGIN);
    armStrip.pSkin = strip;
    armStrip.bOwnsSkin = true;
    // tick uses stripLength, the frame's width, as the arc length for the hand position.
    stripLength = strip->skinWidth;
}

void BossChefArm::tick(double time, double dt)
{
    Vector3 shoulder = position;
    // The mover is ticked here first, so the shoulder is this tick's; without a mover the arm's
    // own position is used.
    if (MoverController* mc = getMoverController()) {
        mc->tick(time, dt);
        shoulder = mc->position;
    }
    swing.tick(time, dt);
    // The end comes from the arc itself, never from the drawn segments: the
    // dish is where it is whatever the effects detail.
    position = shoulder + turned(stripEnd(swing.value, stripLength), baseAngle);
    // The hand faces along the arc's end tangent, which is the swing value plus the base angle.
    rotation = Vector3(0.0f, 0.0f, swing.value + baseAngle);
    update();
    if (ClientOnlyBlock block; !block.bSkip) {
        // Clients bend the strip to the same arc and place it at the shoulder at the base angle,
        // and the dish follows the hand.
        if (auto* strip = dynamic_cast<ArcQuad*>(armStrip.pSkin)) {
            strip->setArc(swing.value);
            strip->layoutSegments();
        }
        armStrip.position = shoulder;
        armStrip.rotation = Vector3(0.0f, 0.0f, baseAngle);
        armStrip.update();
        heldDish.position = dishPosition();
        heldDish.rotation = rotation;
        heldDish.update();
    }
    // Only the server throws, and never once the arm is dead.
    if (ServerOnlyBlock block; !block.bSkip && !bDead)
        tryThrow();
    // Enemy's tick runs last, after the pose has been set.
    Enemy::tick(time, dt);
}

void BossChefArm::tryThrow()
{
    auto* player = dynamic_cast<PlayerInfo*>(target.target);
    // With no dish held or no target player there is nothing to throw.
    if (foodKind < 0 || !player)
        return;
    PlayerObject* ship = player->getShip();
    CollisionShape* shape = ship ? ship->getHitShape() : nullptr;
    if (!shape)
        return;
    const float side = bLeft ? -1.0f : 1.0f;
    const float g = throwAngle();
    const Vector3 dish = dishPosition();
    // The cone starts at g and opens throwSpread to one side: g to g + throwSpread for the right
    // arm, and g - throwSpread to g for the left. With spread 0.5, the right arm's cone is centred
    // at g + 0.25.
    if (!shape->isInCone(dish, g + side * throwSpread / 2.0f, throwSpread, true))
        return;
    GameControllerFace* gc = currentGameController();
    if (OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_BULLET) : nullptr) {
        auto* food = new BulletLaunchFood;
        THEROLE->registerObject(food, 0);
        // The dish leaves from the dish position along g, not aimed straight at the ship.
        food->launch(foodKind, dish, g, THROW_SPEED);
        food->netPostReplicateAll();
        food->netPostSpawnAll();
        layer->netAddChild(food);
    }
    // The hand is emptied by call, so every machine drops its dish, even when there was no bullet
    // layer to throw into.
    setFood(NO_FOOD);
}

void BossChefArm::appendTextures(std::vector<Texture*>& out)
{
    Enemy::appendTextures(out);
    appendParts(out, {&armStrip, &heldDish});
    // The dish it comes to hold.
    appendSheets(out, {sheetOrNull(L"ironchefProjectiles")});
}

void BossChefArm::render()
{
    // The strip is drawn under the hand and the held dish over it.
    if (!bHidden && armStrip.pSkin)
        armStrip.render();
    Enemy::render();
    if (!bHidden && heldDish.pSkin)
        heldDish.render();
}

void BossChefArm::netReplicate(Packet& packet)
{
    Enemy::netReplicate(packet);
    OvxBase* player = target.target;
    packet.doPointer2(player);
    float base = baseAngle;
    packet.doRawFloat(base);
    // The five swing fields go as raw floats. Only value is stored directly below; the other four
    // go to swing.acceptReplicated, whose result also decides refusal.
    float rate = swing.rate, from = swing.from, to = swing.to, t = swing.t, value = swing.value;
    packet.doRawFloat(rate);
    packet.doRawFloat(from);
    packet.doRawFloat(to);
    packet.doRawFloat(t);
    packet.doRawFloat(value);
    int kind = foodKind;
    packet.doInt(kind);
    bool bLeftArm = bLeft;
    packet.doBool(bLeftArm);
    // Writing, or an earlier read error, stops here.
    if (packet.bWriting || packet.bError)
        return;
    // Every check comes before any change, so a refused copy leaves the arm as it was; a null
    // target is allowed.
    if ((player && !player->getClass()->isKindOf(&PlayerInfo::classRecord)) || !std::isfinite(base) ||
        !std::isfinite(value) || !isFoodKind(kind) || !swing.acceptReplicated(rate, from, to, t)) {
        OVX_LOG(L"Refused a chef's arm copy (dish kind %d).", kind);
        packet.fail();
        return;
    }
    target.set(player);
    baseAngle = base;
    swing.value = value;
    foodKind = kind;
    // The bLeft taken from the copy feeds netPostReplicate's choice of strip frame.
    bLeft = bLeftArm;
}
