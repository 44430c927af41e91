/*
 * Implements the base game object and the remote calls that carry its changes. setPlayerOwner,
 * setIntangible, crash and onStateChange each fill a GameObjectCall subclass and call it on this
 * object, whose execute then runs the matching local_ body; isAcceptable limits which carried
 * values a call accepts. netReplicate moves the owner, transform, heading, intangible bit and
 * shape list in one fixed order, and when reading checks the player and the shapes and fails the
 * packet on a bad one. Shapes are children of the member node shapes, which update, registerShapes
 * and the server's crash test walk, skipping dead or inactive ones.
 */
#include "game/objects/GameObject.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/ObjectRefHolder.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/PropertyBool.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyPointer.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/PlayerInfoFace.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(GameObject, Renderable, 0xf8477391u)

namespace {

// Base of this file's calls: its target class is GameObject, which is what lets object() cast the
// target statically.
class GameObjectCall : public RPC {
public:
    GameObjectCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &GameObject::classRecord; }
    GameObject* object() const { return static_cast<GameObject*>(target); }
};

class SetPlayerOwnerCall : public GameObjectCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doPointer2(player);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        // Points the property at the player class when one is registered, else at OvxBase, so it
        // can still be built where findClass finds nothing.
        container->addChild(new PropertyPointer(L"", 0, &player, PlayerInfoFace::findClass() ? PlayerInfoFace::findClass() : &OvxBase::classRecord));
    }
    bool isAcceptable() const override
    {
        // A null player is accepted and clears the owner; any other object must be a player.
        return RPC::isAcceptable() && (!player || PlayerInfoFace::isPlayer(player));
    }
    void execute() override { object()->local_setPlayerOwner(player); }

    OvxBase* player = nullptr;
};
OVX_DEFINE_CLASS_RAW_ID(SetPlayerOwnerCall, RPC, 0x921a1238u)

class SetIntangibleCall : public GameObjectCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doBool(b);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyBool(L"", 0, &b));
    }
    void execute() override { object()->local_setIntangible(b); }

    bool b = false;
};
OVX_DEFINE_CLASS_RAW_ID(SetIntangibleCall, RPC, 0x762e0d35u)

class CrashCall : public GameObjectCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doPointer(own);
        packet.doPointer(other);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyPointer(L"", 0, &own, &CollisionShape::classRecord));
        container->addChild(new PropertyPointer(L"", 0, &other, &CollisionShape::classRecord));
    }
    // Both shapes are shapes; the own one belongs to the target.
    bool isAcceptable() const override
    {
        return RPC::isAcceptable() && own && other && own->getOwner() == target;
    }
    void execute() override { object()->local_onCrash(own, other); }

    CollisionShape* own = nullptr;
    CollisionShape* other = nullptr;
};
OVX_DEFINE_CLASS_RAW_ID(CrashCall, RPC, 0x3f1ccb1cu)

class OnStateChangeCall : public GameObjectCall {
    OVX_DECLARE_CLASS();

public:
    void execute() override { object()->local_onStateChange(); }
};
OVX_DEFINE_CLASS_RAW_ID(OnStateChangeCall, RPC, 0xce39ae78u)

// Registered with the others; nothing sends it.
class PositionCall : public GameObjectCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doFloat(x);
        packet.doFloat(y);
    }
    void execute() override { object()->setPosition(x, y, 0.0f); }

    float x = 0.0f;
    float y = 0.0f;
};
OVX_DEFINE_CLASS_RAW_ID(PositionCall, RPC, 0x511ccab5u)

int engineFrame()
{
    // Zero when no engine instance exists, so refreshVisibility then always compares against frame
    // 0.
    return ovx ? ovx->frameNumber : 0;
}

} // namespace

int GameObject::frameHeldByCopy()
{
    const NetRole* role = NetRole::getCurrent();
    // -1 matches no frame, so nothing is held back without an engine or while a joining client
    // reads the world; otherwise a copy read in frame 120 gets 120 and moves from frame 121.
    if (!ovx || (role && role->bReadingWorld))
        return -1;
    return ovx->frameNumber;
}

GameObject::GameObject() = default;

GameObject::~GameObject()
{
    playerOwner.set(nullptr);
    // While the object is whole: a registered shape ends through the
    // networked delete that every machine runs.
    while (shapes.lastChild)
        shapes.lastChild->destroy();
}

void GameObject::render()
{
    // The flag picks the order of the two base renders: set, OvxBase's render runs before
    // Renderable's.
    if (bDrawChildrenFirst) {
        OvxBase::render();
        Renderable::render();
    } else {
        Renderable::render();
        OvxBase::render();
    }
}

void GameObject::netReplicate(Packet& packet)
{
    OvxBase::netReplicate(packet);
    // One call both writes and reads, so the values go through locals: when writing they hold the
    // current state, when reading they receive the packet's and are applied only after all five
    // have been read.
    OvxBase* player = playerOwner.target;
    packet.doPointer2(player);
    float x = position.x;
    float y = position.y;
    float rz = rotation.z;
    float sx = scale.x;
    float sy = scale.y;
    packet.doFloat(x);
    packet.doFloat(y);
    packet.doFloat(rz);
    packet.doFloat(sx);
    packet.doFloat(sy);
    if (!packet.bWriting) {
        // The player is checked before anything is applied, so a bad owner fails the packet with
        // position, rotation and scale unchanged.
        if (player && !PlayerInfoFace::isPlayer(player)) {
            packet.fail();
            return;
        }
        playerOwner.set(player);
        position = {x, y, 0.0f};
        rotation = {0.0f, 0.0f, rz};
        scale = {sx, sy, 1.0f};
        // Refreshes Renderable and the live shapes from the transform just read.
        update();
    }
    float h = heading;
    packet.doFloat(h);
    uint8_t bits = bIntangible ? 1 : 0;
    packet.doBit(bits, 0);
    if (!packet.bWriting) {
        // setHeading rather than a plain assignment, so headingVector is recomputed from the
        // received heading.
        setHeading(h);
        bIntangible = (bits & 1) != 0;
    }
    shapes.netReplicate(packet);
    if (!packet.bWriting) {
        // Only shapes belong under `shapes`.
        for (BasicLink* c = shapes.firstChild; c;) {
            BasicLink* following = c->next;
            if (!static_cast<OvxBase*>(c)->getClass()->isKindOf(&CollisionShape::classRecord)) {
                shapes.removeChild(static_cast<OvxBase*>(c));
                packet.fail();
            }
            c = following;
        }
    }
}

void GameObject::update()
{
    Renderable::update();
    for (BasicLink* c = shapes.firstChild; c; c = c->next) {
        auto* shape = static_cast<CollisionShape*>(c);
        if (!shape->bDead && !shape->bInactive)
            shape->update();
    }
}

void GameObject::onStateChange()
{
    // A client's own per-frame code has nothing to tell: its states come
    // from the server.
    NetRole* role = THEROLE;
    if (!role || (!role->isServer && !role->bExecutesOnServer))
        return;
    // The state is stored for replication first; the call then runs local_onStateChange on every
    // machine.
    netSetStateValue(state);
    OnStateChangeCall m;
    m.call(this);
}

int GameObject::calcPoints()
{
    GameControllerFace* gc = currentGameController();
    const int difficulty = gc ? gc->difficulty : 0;
    OVX_ASSERT_TEXT(difficulty <= 2, L"GC->difficulty<=2");
    static constexpr int FACTORS[3] = {1, 3, 9};
    // A negative difficulty is clamped to index 0; basePoints 100 at difficulty 2 gives 100 x 9 =
    // 900, and without a game 100 x 1.
    return basePoints * FACTORS[difficulty < 0 ? 0 : difficulty];
}

int GameObject::takeDamage(GameObject*, int, uint32_t, const Vector3&, CollisionShape*)
{
    return 0;
}

void GameObject::local_setIntangible(bool b)
{
    bIntangible = b;
}

void GameObject::local_onStateChange() {}

void GameObject::local_onCrash(CollisionShape*, CollisionShape*) {}

PlayerInfoFace* GameObject::getPlayerOwner()
{
    PlayerInfoFace* player = PlayerInfoFace::of(playerOwner.target);
    OVX_ASSERT_TEXT(player != nullptr, L"playerOwner!=NULL");
    return player;
}

void GameObject::setPlayerOwner(OvxBase* player)
{
    SetPlayerOwnerCall m;
    m.player = player;
    m.call(this);
}

void GameObject::local_setPlayerOwner(OvxBase* player)
{
    // A non-player object is stored as null, so the owner is always a player or none.
    playerOwner.set(PlayerInfoFace::isPlayer(player) ? player : nullptr);
}

void GameObject::setIntangible(bool b)
{
    SetIntangibleCall m;
    m.b = b;
    m.call(this);
}

void GameObject::crash(CollisionShape* own, CollisionShape* other)
{
    CrashCall m;
    m.own = own;
    m.other = other;
    m.call(this);
}

CollisionShape* GameObject::addShape(const Vector3& offset, float newRadius)
{
    auto* shape = new CollisionShape;
    // THEROLE is used without a null check: addShape needs a current role.
    THEROLE->registerObject(shape, 0);
    shape->setup(this, offset, newRadius);
    shape->netPostReplicateAll();
    shape->netPostSpawnAll();
    shapes.netAddChild(shape);
    return shape;
}

void GameObject::registerShapes(OvxBase& list)
{
    for (BasicLink* c = shapes.firstChild; c; c = c->next) {
        auto* shape = static_cast<OvxBase*>(c);
        if (!shape->bDead && !shape->bInactive)
            list.addChild(new ObjectRefHolder(shape));
    }
}

void GameObject::checkCrashCollisions()
{
    GameControllerFace* gc = currentGameController();
    // Without a controller no test runs; the assert only checks that this machine is the server.
    if (gc)
        checkCrashCollisions(gc->crashTargets);
    else
        OVX_ASSERT_TEXT(THEROLE && THEROLE->isServer, L"THEROLE->isServer()");
}

void GameObject::checkCrashCollisions(OvxBase& targets)
{
    OVX_ASSERT_TEXT(THEROLE && THEROLE->isServer, L"THEROLE->isServer()");
    for (BasicLink* c = shapes.firstChild; c; c = c->next) {
        auto* own = static_cast<CollisionShape*>(c);
        if (own->bDead || own->bInactive || !own->bActive)
            continue;
        for (BasicLink* e = targets.firstChild; e; e = e->next) {
            auto* entry = static_cast<OvxBase*>(e);
            if (entry->bDead || entry->bInactive)
                continue;
            // Entries that are not ObjectRefHolders, or whose reference is not a CollisionShape,
            // are skipped, so the targets list may hold other objects.
            auto* holder = dynamic_cast<ObjectRefHolder*>(entry);
            auto* target = holder ? dynamic_cast<CollisionShape*>(holder->ref.target) : nullptr;
            if (!target || target->bDead || !target->bActive || !target->bOnScreen)
                continue;
            GameObject* targetOwner = target->getOwner();
            // A target whose owner is gone, dead or intangible is skipped; this is where
            // bIntangible keeps an object out of crashes.
            if (!targetOwner || targetOwner->bDead || targetOwner->bIntangible)
                continue;
            if (own->collidesWith(*target)) {
                crash(own, target);
                break;
            }
        }
    }
}

void GameObject::setPosition(float x, float y, float z)
{
    position = {x, y, z};
    update();
}

void GameObject::setHeading(float radians)
{
    heading = radians;
    // Heading pi/2, for example, gives about (0, 1, 0).
    headingVector = {std::cos(radians), std::sin(radians), 0.0f};
}

void GameObject::refreshVisibility()
{
    // visibilityFrame starts at -1, so the first call in a frame runs; without an engine every
    // frame reads 0, so it runs once.
    if (bHidden || visibilityFrame == engineFrame())
        return;
    calcVisibility();
    visibilityFrame = engineFrame();
}
