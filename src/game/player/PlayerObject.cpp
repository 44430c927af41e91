/*
 * Runs a player's ship across the network: the server decides its place, deaths, weapon, heat and
 * satellite pickups, and sends each change as a remote call whose local_ body the machines then
 * run (the position sync only on clients). The ship holds four parts through owning references
 * (the item holder, the dock holder, the weapon and the missile launcher) and ticks and renders
 * them itself. Its state runs START, WARP_IN, ALIVE, KILLED, then START again or OUT_OF_LIVES, and
 * local_onStateChange does each entry's work. A saved mission is written or read with
 * serializeSave, checked whole by checkSave, then applied by applySave, in that order.
 */
#include "game/player/PlayerObject.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/NetRoleBase.h"
#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/Camera.h"
#include "engine/present/DriftingText.h"
#include "engine/present/FontQuad.h"
#include "engine/present/Sound.h"
#include "game/objects/LogicalScreen.h"
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SavePacket.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/core/SystemUtils.h"
#include "engine/net/NetRole.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/ProfileData.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MachineRole.h"
#include "game/objects/ObjectHolder.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/ShapePointArgs.h"
#include "game/objects/effects/SpeechBubble.h"
#include "game/player/PlayerInfo.h"
#include "game/player/SavedPlayer.h"
#include "game/player/ShipAttachment.h"
#include "game/player/ShipPresentation.h"
#include "game/player/ShipWeapon.h"
#include "game/player/WarpInRing.h"
#include "game/player/WreckEffects.h"
#include "game/player/satellites/Dock.h"
#include "game/player/satellites/Satellite.h"
#include "game/player/supers/PlayerMissileLauncher.h"

#include <algorithm>
#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(PlayerObject, GameObject, 0x62d4dd84u)

namespace {

// Base for the ship's remote calls: each targets a PlayerObject and reaches it through ship().
class ShipCall : public RPC {
public:
    ShipCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &PlayerObject::classRecord; }
    PlayerObject* ship() const { return static_cast<PlayerObject*>(target); }
};

class ShipEquipCall : public ShipCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doPointer2(player);
    }
    // Refuses a reference that is not a PlayerInfo counted as a player, so local_equip always gets
    // one.
    bool isAcceptable() const override
    {
        return RPC::isAcceptable() && dynamic_cast<PlayerInfo*>(player) && PlayerInfoFace::isPlayer(player);
    }
    void execute() override { ship()->local_equip(static_cast<PlayerInfo*>(player)); }
    OvxBase* player = nullptr;
};
OVX_DEFINE_CLASS(ShipEquipCall, RPC)

class ShipSetWeaponCall : public ShipCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doInt(type);
        p.doInt(power);
    }
    // The same weapon rule netReplicate and checkSave apply: a known type and a power of 0 or
    // more.
    bool isAcceptable() const override { return RPC::isAcceptable() && ShipWeapon::isType(type) && power >= 0; }
    void execute() override { ship()->local_setWeapon(type, power); }
    int type = 0;
    int power = 0;
};
OVX_DEFINE_CLASS(ShipSetWeaponCall, RPC)

class ShipSetHeatCall : public ShipCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doFloat(value);
    }
    bool isAcceptable() const override { return RPC::isAcceptable() && std::isfinite(value); }
    void execute() override { ship()->local_setHeat(value); }
    float value = 0.0f;
};
OVX_DEFINE_CLASS(ShipSetHeatCall, RPC)

class ShipSetOverheatedCall : public ShipCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        // A single bit; only bit 0 carries the flag.
        p.doBit(bits, 0);
    }
    void execute() override { ship()->local_setOverheated((bits & 1) != 0); }
    uint8_t bits = 0;
};
OVX_DEFINE_CLASS(ShipSetOverheatedCall, RPC)

class ShipRecoilCall : public ShipCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doFloat(offset);
        p.doFloat(rate);
    }
    bool isAcceptable() const override { return RPC::isAcceptable() && std::isfinite(offset) && std::isfinite(rate); }
    void execute() override { ship()->local_recoil(offset, rate); }
    float offset = 0.0f;
    float rate = 0.0f;
};
OVX_DEFINE_CLASS(ShipRecoilCall, RPC)

class ShipPositionCall : public ShipCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        // A third coordinate, always 0, travels in the message; on reading it is discarded.
        float z = 0.0f;
        p.doFloat(x);
        p.doFloat(y);
        p.doFloat(z);
    }
    bool isAcceptable() const override { return RPC::isAcceptable() && std::isfinite(x) && std::isfinite(y); }
    void execute() override { ship()->local_setTargetPosition(x, y); }
    float x = 0.0f;
    float y = 0.0f;
};
OVX_DEFINE_CLASS(ShipPositionCall, RPC)

// The server's position update: x and y as 16-bit floats, the owner's
// still flag. Only clients run it.
class ShipSyncCall : public ShipCall {
    OVX_DECLARE_CLASS();

public:
    ShipSyncCall() { bOnServer = false; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doFloat(x);
        p.doFloat(y);
        p.doBool(bStill);
    }
    bool isAcceptable() const override { return RPC::isAcceptable() && std::isfinite(x) && std::isfinite(y); }
    void execute() override { ship()->local_syncPosition(Vector3(x, y, 0.0f), bStill); }
    float x = 0.0f;
    float y = 0.0f;
    bool bStill = false;
};
OVX_DEFINE_CLASS(ShipSyncCall, RPC)

// The enemy shape a ship ran into (reference) and the ship's place on the
// server (x, y as 16-bit floats): every machine runs the enemy's damage
// rule from the same point, whatever place its own copy of the ship shows.
class ShipRamCall : public ShipCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        serializeShapePoint(p, shape, x, y);
    }
    bool isAcceptable() const override
    {
        return RPC::isAcceptable() && dynamic_cast<CollisionShape*>(shape) && isFinitePoint(x, y);
    }
    void execute() override
    {
        auto* hit = static_cast<CollisionShape*>(shape);
        // A shape with no owner deals no crash damage to anything.
        if (GameObject* enemy = hit->getOwner())
            enemy->takeDamage(ship(), PlayerObject::CRASH_DAMAGE, 1, Vector3(x, y, 0.0f), hit);
    }
    OvxBase* shape = nullptr;
    float x = 0.0f;
    float y = 0.0f;
};
OVX_DEFINE_CLASS(ShipRamCall, RPC)

template <class Fn>
void forEachShape(GameObject& object, Fn&& fn)
{
    // Only the CollisionShape children, in the object's shape-list order.
    for (BasicLink* c = object.shapes.firstChild; c; c = c->next)
        if (auto* s = dynamic_cast<CollisionShape*>(static_cast<OvxBase*>(c)))
            fn(*s);
}

// Registers a new object on every machine alike and runs its network
// set-up, as a spawn would.
void registerHere(OvxBase* object)
{
    NetRole::getCurrent()->registerObject(object, 0);
}

} // namespace

// makeDocks makes these in this order and looks a prerequisite up, counting from 1, among the
// docks it has already made, so a prerequisite may only name an earlier entry; an unlockable below
// 0 needs no unlock.
const PlayerObject::DockPlace PlayerObject::DOCK_PLACES[6] = {
    {-20.0f, 50.0f, 0, -1}, {-40.0f, 90.0f, 1, 8}, {-20.0f, -50.0f, 0, -1},
    {-40.0f, -90.0f, 3, 9}, {-70.0f, 25.0f, 0, 10}, {-70.0f, -25.0f, 0, 11},
};

PlayerObject::PlayerObject() = default;

// The weapon goes first, with its fire stopped; then each held part is taken off its reference
// before it is destroyed, so no reference names a destroyed part.
PlayerObject::~PlayerObject()
{
    destroyWeapon();
    for (OwningRef* held : {&launcherRef, &itemsRef, &docksRef})
        if (OvxBase* h = held->target) {
            held->set(nullptr);
            h->destroy();
        }
}

MissileLauncher* PlayerObject::getLauncher() const
{
    return static_cast<MissileLauncher*>(launcherRef.target);
}

// Keeps the weapon interface and the owning reference in step; null clears both.
void PlayerObject::setWeaponPart(ShipWeapon* made)
{
    weaponFace = made;
    weaponRef.set(made ? made->asGameObject() : nullptr);
}

// Taken off the ship before it is stopped and destroyed, so getWeapon no longer returns it
// meanwhile.
void PlayerObject::destroyWeapon()
{
    if (ShipWeapon* w = getWeapon()) {
        setWeaponPart(nullptr);
        w->stopFiring();
        w->asGameObject()->destroy();
    }
}

// The order matters: the ship is registered before equip, whose call targets it; equip builds the
// parts and the primary shape, and the shapes then stay inactive until the warp-in. The player's
// reference is set before the starting weapon is installed at power 0.
PlayerObject* PlayerObject::createFor(PlayerInfo* player, GameControllerFace* gc)
{
    auto* ship = new PlayerObject;
    registerHere(ship);
    ship->equip(player);
    ship->netPostReplicateAll();
    ship->netPostSpawnAll();
    // Listed while active; the warp-in makes them active again.
    forEachShape(*ship, [](CollisionShape& s) { s.bActive = false; });
    if (OvxBase* layer = gc ? gc->getShipLayer() : nullptr)
        layer->netAddChild(ship);
    player->ship.set(ship);
    ship->setWeapon(START_WEAPON, 0);
    return ship;
}

PlayerInfo* PlayerObject::getPlayer() const
{
    return dynamic_cast<PlayerInfo*>(getPlayerOwnerObject());
}

void PlayerObject::equip(PlayerInfo* player)
{
    ShipEquipCall m;
    m.player = player;
    m.call(this);
}

// Each machine that runs this builds its own launcher, item holder and dock holder, registered
// like spawns and held through the ship's references. The collector shape is added before
// makeDocks, and tick asserts it is the first shape.
void PlayerObject::local_equip(PlayerInfo* player)
{
    local_setPlayerOwner(player);
    auto* launcher = new PlayerMissileLauncher;
    registerHere(launcher);
    launcherRef.set(launcher);
    launcher->setPlayerOwner(player);
    launcher->netPostReplicateAll();
    launcher->netPostSpawnAll();
    auto* items = new ObjectHolder;
    registerHere(items);
    itemsRef.set(items);
    auto* docks = new ObjectHolder;
    registerHere(docks);
    docksRef.set(docks);
    // The ship's one shape is its primary: pick-ups look for it, bosses aim
    // at it.
    addShape({0.0f, 0.0f, 0.0f}, SHAPE_RADIUS)->setCollector(true);
    makeDocks(player);
    setState(START, 0.0);
}

// Makes one dock per DOCK_PLACES entry: each is registered, set up for the player, linked to the
// earlier dock its prerequisite names and put in the dock holder.
void PlayerObject::makeDocks(PlayerInfo* player)
{
    GameControllerFace* gc = currentGameController();
    std::vector<Dock*> made;
    for (const DockPlace& place : DOCK_PLACES) {
        auto* dock = new Dock;
        registerHere(dock);
        // A prerequisite of 1 links to the first dock made; 0 links to none.
        Dock* before = place.prerequisite > 0 ? made[static_cast<size_t>(place.prerequisite - 1)] : nullptr;
        dock->setup(1, player, before, Vector3(place.x, place.y, 0.0f));
        dock->netPostReplicateAll();
        dock->netPostSpawnAll();
        if (OvxBase* holder = getDockHolder())
            holder->netAddChild(dock);
        made.push_back(dock);
        // The server's copy of the profile's unlockables decides, and tells
        // the clients.
        if (ServerOnlyBlock block; !block.bSkip && place.unlockable >= 0 &&
                                   !(gc && gc->unlockables[place.unlockable]))
            dock->setFlag(true);
    }
}

// Live docks in the holder's child order; saves pair satellites with docks by this order. Empty
// without a dock holder.
std::vector<Dock*> PlayerObject::getDocks() const
{
    std::vector<Dock*> out;
    const OvxBase* docks = getDockHolder();
    for (BasicLink* c = docks ? docks->firstChild : nullptr; c; c = c->next)
        if (auto* d = dynamic_cast<Dock*>(static_cast<OvxBase*>(c)); d && !d->bDead)
            out.push_back(d);
    return out;
}

bool PlayerObject::hasSatellite() const
{
    for (Dock* d : getDocks())
        if (d->getSatellite())
            return true;
    return false;
}

// The nearest dock that accepts the satellite, by squared 3D distance; distanceSquared is written
// only when a dock is found and returns that dock's value. Null when no dock accepts.
Dock* PlayerObject::findDockFor(Satellite& satellite, float& distanceSquared)
{
    Dock* best = nullptr;
    for (Dock* d : getDocks()) {
        if (!d->accepts(satellite))
            continue;
        const Vector3 v = d->position - satellite.position;
        const float d2 = v.x * v.x + v.y * v.y + v.z * v.z;
        if (!best || d2 < distanceSquared) {
            best = d;
            distanceSquared = d2;
        }
    }
    return best;
}

// Every dock is reset to NORMAL on each call, so highlights last only while a pickup is in reach.
// Among floating satellites it picks the one whose best accepting dock is nearest, inside
// CATCH_DISTANCE; that dock is marked TARGET and the other docks that accept it AVAILABLE. Every
// machine draws the highlights; only the server docks the satellite, and only once the dock
// catches it.
void PlayerObject::checkSatellitePickup()
{
    const std::vector<Dock*> mounts = getDocks();
    for (Dock* d : mounts)
        d->setHighlight(Dock::NORMAL);
    GameControllerFace* gc = currentGameController();
    OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_SATELLITE) : nullptr;
    if (state != ALIVE || !layer)
        return;
    Satellite* chosen = nullptr;
    Dock* target = nullptr;
    float nearest = CATCH_DISTANCE * CATCH_DISTANCE;
    for (BasicLink* c = layer->firstChild; c; c = c->next) {
        auto* s = dynamic_cast<Satellite*>(static_cast<OvxBase*>(c));
        if (!s || s->bDead || !s->isFloating())
            continue;
        float d2 = 0.0f;
        Dock* d = findDockFor(*s, d2);
        if (d && d2 < nearest) {
            nearest = d2;
            chosen = s;
            target = d;
        }
    }
    if (!chosen)
        return;
    for (Dock* d : mounts)
        if (d != target && d->accepts(*chosen))
            d->setHighlight(Dock::AVAILABLE);
    target->setHighlight(Dock::TARGET);
    if (onServer() && target->catches(chosen->position))
        target->setSatellite(chosen);
}

// Falls back to the stored numbers when no weapon part exists, as after local_setWeapon with a
// type whose kind is not installed.
int PlayerObject::getWeaponType() const
{
    const ShipWeapon* weapon = getWeapon();
    return weapon ? weapon->getType() : weaponType;
}

int PlayerObject::getPowerLevel() const
{
    const ShipWeapon* weapon = getWeapon();
    return weapon ? weapon->getPowerLevel() : powerLevel;
}

void PlayerObject::setWeapon(int type, int power)
{
    ShipSetWeaponCall m;
    m.type = type;
    m.power = power;
    m.call(this);
}

// The old weapon is destroyed before the new numbers are stored, and the heat gauge is refilled on
// every call.
void PlayerObject::local_setWeapon(int type, int power)
{
    OVX_ASSERT_TEXT(ShipWeapon::isType(type), L"Unknown weapon type.");
    destroyWeapon();
    weaponType = type;
    powerLevel = power;
    // A type whose kind is not installed leaves the slot with its numbers.
    if (ShipWeapon* made = ShipWeapon::createByType ? ShipWeapon::createByType(type) : nullptr) {
        GameObject* w = made->asGameObject();
        registerHere(w);
        setWeaponPart(made);
        w->local_setPlayerOwner(getPlayerOwnerObject());
        w->netPostReplicateAll();
        w->netPostSpawnAll();
        made->setPowerLevel(power);
    }
    setHeat(1.0f);
    // The clients make the weapon before their turn, and this ship's tick
    // ticks it in it and then steps the gauge; the server may make it in its
    // turn after those steps (a gift collected later), where it takes them
    // now, as the turn's own code: the shot it may fire, and the gauge it
    // spends, reach every client as they do from the ship's tick.
    ShipWeapon* weapon = getWeapon();
    if (!weapon || !weaponStep.passedInThisTurn())
        return;
    TurnCodeScope asTurnCode;
    weapon->asGameObject()->tick(weaponStep.time, weaponStep.dt);
    // Inside the ship's own tick the gauge's step is still to come.
    if (heatStep.passedInThisTurn())
        stepHeat(heatStep.dt);
}

void PlayerObject::setHeat(float gauge)
{
    // Every machine goes on computing with the gauge: the server too uses
    // the value the clients read back.
    ShipSetHeatCall m;
    m.value = Packet::quantizeFloat(gauge);
    m.call(this);
}

void PlayerObject::local_setHeat(float gauge)
{
    // Stored as millionths and clamped: 0.25 becomes 250000, and 1.7 becomes 1000000.
    heat = static_cast<int32_t>(std::clamp(gauge, 0.0f, 1.0f) * 1e6f);
}

void PlayerObject::setOverheated(bool b)
{
    ShipSetOverheatedCall m;
    m.bits = b ? 1 : 0;
    m.call(this);
}

void PlayerObject::local_setOverheated(bool b)
{
    // The drifting text and sound show only on clients and only when the flag turns on.
    bOverheated = b ? 1 : 0;
    if (ClientOnlyBlock block; !block.bSkip && b) {
        showDriftingText(languageText(OVERHEAT_TEXT), 0xFFFF8000u, 1.5, 20.0f);
        playNamedSoundAt(L"overheat", position, 0.0f, 0.0f);
    }
}

void PlayerObject::showDriftingText(const std::wstring& text, uint32_t colour, double life, float raise)
{
    GameControllerFace* gc = currentGameController();
    OvxBase* layer = gc ? gc->getPopupLayer() : nullptr;
    // Shows nothing when the popup layer, the resource manager or the font is missing.
    if (!layer || !ovx || !ovx->pResourceManager)
        return;
    auto* font = dynamic_cast<FontQuad*>(ovx->pResourceManager->find(false, L"fontSmallOutline"));
    if (!font)
        return;
    const float scale = gameLayerScale(*gc);
    auto* drifting = new DriftingText(font, position + Vector3(0.0f, raise, 0.0f), text, colour,
                                      {0.0f, 64.0f * scale, 0.0f}, life);
    drifting->setScaleUniform(scale);
    layer->addChild(drifting);
}

// The ratio of the background camera's z to -LOGICAL_WIDTH/2, divided by popupScaleDivisor (taken
// as 1 when it is 0). With no camera the ratio is 1, so the scale is 1/divisor; a camera at twice
// that depth gives 2/divisor.
float PlayerObject::gameLayerScale(GameControllerFace& gc)
{
    const Camera* camera = gc.getBackgroundCamera();
    const float half = static_cast<float>(LOGICAL_WIDTH / 2);
    const float cameraZ = camera ? camera->position.z : -half;
    const float divisor = gc.popupScaleDivisor != 0.0f ? gc.popupScaleDivisor : 1.0f;
    return cameraZ / -half / divisor;
}

// Quantized before sending so every machine, server included, eases from the same numbers.
void PlayerObject::recoil(float offset, float rate)
{
    ShipRecoilCall m;
    m.offset = Packet::quantizeFloat(offset);
    m.rate = Packet::quantizeFloat(rate);
    m.call(this);
}

void PlayerObject::local_recoil(float offset, float rate)
{
    // The server's weapon kicks in the ship's tick, after this turn's
    // advance of the ease; the clients take the kick before their turn and
    // advance it in it. So the server's ease, which no screen draws, runs
    // one advance behind theirs until it ends.
    if (std::fabs(offset) >= std::fabs(recoilOffset.value)) {
        recoilOffset.rate = rate;
        recoilOffset.value = offset;
        recoilOffset.from = offset;
        recoilOffset.to = offset;
        recoilOffset.t = 0.0f;
    }
    recoilOffset.setTarget(0.0f);
}

void PlayerObject::setTargetPosition(float x, float y)
{
    ShipPositionCall m;
    m.x = Packet::quantizeFloat(x);
    m.y = Packet::quantizeFloat(y);
    m.call(this);
}

// A jump: the presentation's glide is reset to the new place so it does not glide from the old
// one, and the position is rebuilt at once.
void PlayerObject::local_setTargetPosition(float x, float y)
{
    target[0] = x;
    target[1] = y;
    target[2] = 0.0f;
    if (presentation)
        presentation->resetGlide(Vector3(x, y, 0.0f));
    placeFromTarget();
}

void PlayerObject::syncPosition(const Vector3& p, bool bStill)
{
    ShipSyncCall m;
    m.x = p.x;
    m.y = p.y;
    m.bStill = bStill;
    m.call(this);
}

void PlayerObject::local_syncPosition(const Vector3& p, bool bStill)
{
    // Only clients make a presentation, so on the server this does nothing.
    if (presentation)
        presentation->onSync(p, bStill);
}

void PlayerObject::render()
{
    // Only a warping-in or live ship draws.
    if (state != WARP_IN && state != ALIVE)
        return;
    // Bottom up: docked satellites and beacons lie under the ship.
    if (OvxBase* docks = getDockHolder())
        docks->render();
    GameObject::render();
    if (presentation)
        presentation->renderPredictor();
    OvxBase* items = getItems();
    // Draws the live attachments on one side of the ship; it runs for those behind before the
    // weapon, launcher and skin, and for the rest after them.
    auto renderItems = [items](bool bBehind) {
        for (BasicLink* c = items ? items->firstChild : nullptr; c; c = c->next) {
            auto* a = dynamic_cast<ShipAttachment*>(static_cast<OvxBase*>(c));
            if (a && !a->bDead && a->bBehindShip == bBehind)
                a->render();
        }
    };
    renderItems(true);
    if (ShipWeapon* weapon = getWeapon())
        weapon->asGameObject()->render();
    if (MissileLauncher* launcher = getLauncher())
        launcher->render();
    if (presentation)
        presentation->renderSkin();
    renderItems(false);
    renderSpeech();
}

void PlayerObject::placeFromTarget()
{
    // The drawn place is the target pushed along the heading by the recoil offset: target (100,
    // 0), offset -10, heading vector (1, 0) gives (90, 0).
    position = Vector3(target[0] + recoilOffset.value * headingVector.x,
                       target[1] + recoilOffset.value * headingVector.y, 0.0f);
    rotation.z = heading;
    update();
}

// The target clamped into the ship rectangle, with min and max ordering its edges.
Vector3 PlayerObject::warpInOrigin(const GameControllerFace& gc) const
{
    const PlayfieldRect& inner = gc.shipRect;
    return {std::clamp(target[0], std::min(inner.left, inner.right), std::max(inner.left, inner.right)),
            std::clamp(target[1], std::min(inner.top, inner.bottom), std::max(inner.top, inner.bottom)), 0.0f};
}

// Casts a ray backwards from the origin (heading + π) to the outer rectangle, then steps forward
// along the heading by a quarter of the inner rectangle's half-diagonal: for an 800 by 600 inner
// rectangle, 0.25 × hypot(400, 300) = 125.
Vector3 PlayerObject::warpInStart(const GameControllerFace& gc) const
{
    const PlayfieldRect& outer = gc.shipRectOuter;
    const PlayfieldRect& inner = gc.shipRect;
    const Vector3 from = warpInOrigin(gc);
    const Vector3 edge = intersectRayWithRect(from.x, from.y, 0.0f, heading + 3.14159265f,
                                              {outer.left, outer.top, outer.right, outer.bottom});
    const float quarter = 0.25f * std::hypot((inner.right - inner.left) / 2.0f, (inner.top - inner.bottom) / 2.0f);
    return {edge.x + quarter * std::cos(heading), edge.y + quarter * std::sin(heading), 0.0f};
}

// Any live attachment that protects the ship makes it invulnerable; no item holder means none.
bool PlayerObject::isInvulnerable() const
{
    const OvxBase* items = getItems();
    if (!items)
        return false;
    for (BasicLink* c = items->firstChild; c; c = c->next) {
        auto* a = dynamic_cast<ShipAttachment*>(static_cast<OvxBase*>(c));
        if (a && !a->bDead && a->bProtectsShip)
            return true;
    }
    return false;
}

// The first collector shape, or null when there is none.
CollisionShape* PlayerObject::getHitShape()
{
    for (BasicLink* c = shapes.firstChild; c; c = c->next)
        if (auto* s = dynamic_cast<CollisionShape*>(static_cast<OvxBase*>(c)); s && s->bCollector)
            return s;
    return nullptr;
}

// Sorts the wrapped heading into quarters centred on the axes, π/4 wide on each side: π/2 gives 1,
// π gives 2, 3π/2 gives 3; anything outside those three sectors, such as 0, gives 0.
int PlayerObject::getOrientation() const
{
    constexpr float Q = 0.78539816f;
    const float h = InterpolatedValue::wrapAngle(heading);
    if (h >= Q && h < 3 * Q)
        return 1;
    if (h >= 3 * Q && h < 5 * Q)
        return 2;
    if (h >= 5 * Q && h < 7 * Q)
        return 3;
    return 0;
}

// The server first clamps the owner's input target into the playfield and, on a network tick,
// sends it to the clients. Every machine then places the ship, ticks items, picks up satellites,
// ticks docks, weapon and launcher, and steps the heat, in that order; weaponStep and heatStep
// record those steps for local_setWeapon later in the turn.
void PlayerObject::tick(double time, double dt)
{
    GameObject::tick(time, dt);
    // The bubble follows where the ship was drawn last.
    if (ClientOnlyBlock block; !block.bSkip)
        tickSpeech(time, dt);
    GameControllerFace* gc = currentGameController();
    PlayerInfo* player = getPlayer();
    if (onServer() && gc && player) {
        // local_equip adds the collector shape before anything else, so the first shape must be
        // it.
        auto* primary = dynamic_cast<CollisionShape*>(static_cast<OvxBase*>(shapes.firstChild));
        OVX_ASSERT_TEXT(primary && primary->bCollector, L"primary->bPrimary");
        const PlayfieldRect& f = gc->playfield;
        target[0] = std::clamp(player->inputTarget[0], std::min(f.left, f.right), std::max(f.left, f.right));
        target[1] = std::clamp(player->inputTarget[1], std::min(f.top, f.bottom), std::max(f.top, f.bottom));
        target[2] = 0.0f;
        if (NetRole::getCurrent()->bNetTick)
            syncPosition(Vector3(target[0], target[1], 0.0f), player->bTargetStill);
        if (state == ALIVE && !isInvulnerable())
            checkCrashCollisions();
        // An out-of-lives ship restarts when its player presses fire while a wave runs.
        if (state == OUT_OF_LIVES && gc->state == GameControllerFace::STATE_WAVE_RUNNING && player->bFirePressed)
            setState(START, 0.0);
    }
    // Every machine flies along the same scroll direction; where clients
    // draw the ship between the server's position updates is the
    // presentation's.
    if (gc)
        setHeading(gc->scrollDirection);
    if (presentation)
        presentation->placeTarget(dt);
    recoilOffset.tick(time, dt);
    placeFromTarget();
    if (presentation)
        presentation->tickSkin(time, dt);
    if (OvxBase* items = getItems())
        items->tick(time, dt);
    checkSatellitePickup();
    if (OvxBase* docks = getDockHolder())
        docks->tick(time, dt);
    weaponStep.taken(time, dt);
    if (ShipWeapon* weapon = getWeapon())
        weapon->asGameObject()->tick(time, dt);
    if (OvxBase* launcher = launcherRef.target)
        launcher->tick(time, dt);
    heatStep.taken(time, dt);
    stepHeat(dt);
}

// On the server the overheat turns on when the gauge is empty, and turns off with a full gauge
// once the gauge reaches FULL_HEAT; then every machine refills. For example heat 400000, rate
// 500000, dt 0.1 gives 0.4 + 0.05 = 0.45, stored as 450000; the sum is capped at 1.0, that is
// 1000000.
void PlayerObject::stepHeat(double dt)
{
    // The weapon's charge and the overheat change reach the clients at the
    // start of their frame: the server decides on them before the gauge
    // refills, so that every machine then refills alike.
    if (onServer()) {
        if (!bOverheated && heat <= 0)
            setOverheated(true);
        else if (bOverheated && heat >= FULL_HEAT) {
            setHeat(1.0f);
            setOverheated(false);
        }
    }
    heat = static_cast<int32_t>(std::min(1.0, heat / 1e6 + (heatRefillRate / 1e6) * dt) * 1e6);
}

void PlayerObject::local_onStateChange()
{
    GameControllerFace* gc = currentGameController();
    PlayerInfo* player = getPlayer();
    switch (state) {
    // Entering START clears the ship's items and moves on to WARP_IN.
    case START:
        if (OvxBase* items = getItems())
            items->netDeleteChildren();
        setState(WARP_IN, 1.0);
        break;
    case WARP_IN: {
        if (gc) {
            // From behind the outer edge, a little way in; drawn from beyond
            // the inner edge and eased forward.
            const Vector3 start = warpInStart(*gc);
            const PlayfieldRect& inner = gc->shipRect;
            const Vector3 from = warpInOrigin(*gc);
            const Vector3 end = intersectRayWithRect(from.x, from.y, 0.0f, heading + 3.14159265f,
                                                     {inner.left, inner.top, inner.right, inner.bottom});
            // The negative recoil draws the ship further back along the heading than its start, by
            // the gap from start to the inner edge plus 50 units, and the ease brings it forward
            // to the start.
            setTargetPosition(start.x, start.y);
            recoil(-(std::hypot(end.x - start.x, end.y - start.y) + 50.0f), 1.0f);
        }
        setHeat(1.0f);
        auto* ring = new WarpInRing;
        registerHere(ring);
        ring->setup(getPlayerOwnerObject(), WarpInRing::DURATION);
        ring->netPostReplicateAll();
        ring->netPostSpawnAll();
        if (OvxBase* items = getItems())
            items->netAddChild(ring);
        // The shapes that createFor or a death made inactive are active again from here, with the
        // warp-in ring added as an item.
        forEachShape(*this, [](CollisionShape& s) { s.bActive = true; });
        setState(ALIVE, 1.0);
        break;
    }
    case KILLED: {
        // Every client follows the server into this state, whatever killed
        // the ship; the shake is this machine's own cameras'.
        if (ClientOnlyBlock block; !block.bSkip && gc)
            WreckEffects::show(*gc, position);
        if (OvxBase* items = getItems())
            items->netDeleteChildren();
        // Every satellite comes loose and drifts away.
        for (Dock* d : getDocks())
            d->setSatellite(nullptr);
        forEachShape(*this, [](CollisionShape& s) { s.bActive = false; });
        const int p = getPowerLevel();
        // The weapon stays at reduced power, max(p - 5, p / 2): 12 becomes 7, 4 becomes 2, 0 stays
        // 0.
        setWeapon(getWeaponType(), std::max(p - 5, p / 2));
        if (player) {
            player->setLives(player->lives - 1);
            if (gc)
                ++gc->waveStats.livesLost;
            // In a game that is not networked an out-of-lives ship stays in KILLED.
            if (player->bOutOfLives) {
                if (gc && gc->isNetworkGame())
                    setState(OUT_OF_LIVES, 1.0);
            } else {
                setState(START, 1.0);
            }
        }
        break;
    }
    case OUT_OF_LIVES:
        if (gc && player && gc->state == GameControllerFace::STATE_WAVE_RUNNING)
            gc->setMessageForHost(player->ownerId, OUT_OF_LIVES_MESSENGER, OUT_OF_LIVES_TEXT, 10.0f);
        break;
    default: break;
    }
}

// Only a live ship without protection dies; it returns the damage when it dies and 0 when it
// ignores it, whatever the source and place.
int PlayerObject::takeDamage(GameObject*, int amount, uint32_t, const Vector3&, CollisionShape*)
{
    if (state != ALIVE || isInvulnerable())
        return 0;
    setState(KILLED, 0.0);
    return amount;
}

void PlayerObject::local_onCrash(CollisionShape* own, CollisionShape* other)
{
    // Nothing happens unless both shapes are given.
    if (!own || !other)
        return;
    GameObject* enemy = other->getOwner();
    // The ship's death is the server's decision, taken inside a body every
    // machine runs: its calls must still reach the clients. So is the place
    // of the enemy's hit: each client shows the ship somewhere else (the
    // owner at its own input, the others gliding between updates).
    if (ServerOnlyBlock block; !block.bSkip) {
        const Vector3 at = position;
        takeDamage(enemy, CRASH_DAMAGE, 1, other->centre, own);
        if (enemy) {
            ShipRamCall m;
            m.shape = other;
            m.x = Packet::quantizeFloat(at.x);
            m.y = Packet::quantizeFloat(at.y);
            m.call(this);
        }
    }
}

// Both directions use one field order: state, time in state, the four part references, target,
// heat, refill rate, overheat flag, weapon type and power. Reading checks everything before any
// member changes and fails the packet on the first bad value.
void PlayerObject::netReplicate(Packet& packet)
{
    GameObject::netReplicate(packet);
    int s = state;
    packet.doInt(s);
    float left = static_cast<float>(timeInState);
    packet.doFloat(left);
    OvxBase* refs[4] = {itemsRef.target, docksRef.target, weaponRef.target, launcherRef.target};
    for (OvxBase*& r : refs)
        packet.doPointer2(r);
    packet.doFloat(target[0]);
    packet.doFloat(target[1]);
    int gauge = heat;
    int refill = heatRefillRate;
    packet.doInt(gauge);
    packet.doInt(refill);
    packet.doInt(bOverheated);
    int type = weaponType;
    int power = powerLevel;
    packet.doInt(type);
    packet.doInt(power);
    if (!packet.bWriting) {
        auto* armed = dynamic_cast<ShipWeapon*>(refs[2]);
        if (s < START || s > OUT_OF_LIVES || !ShipWeapon::isType(type) || power < 0 || !std::isfinite(target[0]) ||
            !std::isfinite(target[1]) || (refs[2] && !armed) || (refs[3] && !dynamic_cast<MissileLauncher*>(refs[3]))) {
            packet.fail();
            return;
        }
        // The refill converts heat + rate x dt back to an int: a gauge
        // outside its range or a negative rate would leave int32.
        if (gauge < 0 || gauge > FULL_HEAT || refill < 0) {
            packet.fail(format(L"a ship's heat %d or refill rate %d", gauge, refill));
            return;
        }
        OwningRef* parts[4] = {&itemsRef, &docksRef, &weaponRef, &launcherRef};
        for (int i = 0; i < 4; ++i) {
            // A part owned by another holder, or one reference used for two parts, would give one
            // object two owners; either fails the packet.
            bool bShared = refs[i] && parts[i]->isOwnedElsewhere(refs[i]);
            for (int j = 0; j < i; ++j)
                bShared = bShared || (refs[i] && refs[i] == refs[j]);
            if (bShared) {
                packet.fail(L"a ship part that another holder owns");
                return;
            }
        }
        state = s; // a copy: the server keeps the timing
        heat = gauge;
        heatRefillRate = refill;
        itemsRef.set(dynamic_cast<ObjectHolder*>(refs[0]));
        docksRef.set(dynamic_cast<ObjectHolder*>(refs[1]));
        setWeaponPart(armed);
        launcherRef.set(refs[3]);
        weaponType = type;
        powerLevel = power;
        target[2] = 0.0f;
    }
}

// Clients make their presentation on the first replication and refresh it on each later one.
void PlayerObject::netPostReplicate()
{
    GameObject::netPostReplicate();
    // The ship meets enemies and their shots as the players' side: its
    // shapes go in the player-shape list, never among the crash targets.
    if (GameControllerFace* gc = currentGameController())
        registerShapes(gc->playerShapes);
    if (ClientOnlyBlock block; !block.bSkip) {
        if (!presentation)
            presentation = std::make_unique<ShipPresentation>(*this);
        presentation->onReplicated();
    }
}

// Writes or reads the weapon numbers and one satellite entry per dock, in getDocks order, stopping
// at the first packet error.
void PlayerObject::serializeSave(SavePacket& packet, SavedPlayer& block)
{
    packet.doObjectIndex(this);
    packet.doInt(block.weaponType);
    packet.doInt(block.powerLevel);
    const std::vector<Dock*> mounts = getDocks();
    block.satellites.resize(mounts.size());
    for (size_t i = 0; i < mounts.size() && !packet.bError; ++i)
        mounts[i]->serializeSave(packet, block.satellites[i]);
}

// Refuses a block unless the weapon passes the usual rule, there is one entry per dock, each dock
// accepts its entry, no satellite is named twice, and the number of named satellites equals the
// objects the packet created. Nothing live changes here.
bool PlayerObject::checkSave(SavePacket& packet, const SavedPlayer& block)
{
    if (!ShipWeapon::isType(block.weaponType) || block.powerLevel < 0) {
        packet.refuse(format(L"the ship's block holds weapon type %d at power %d.", block.weaponType, block.powerLevel));
        return false;
    }
    const std::vector<Dock*> mounts = getDocks();
    if (block.satellites.size() != mounts.size()) {
        packet.refuse(L"the ship's block does not hold every dock.");
        return false;
    }
    size_t held = 0;
    for (size_t i = 0; i < mounts.size(); ++i) {
        if (!mounts[i]->acceptsSaved(packet, block.satellites[i]))
            return false;
        // One satellite named by two docks is held twice.
        if (block.satellites[i] &&
            std::find(block.satellites.begin(), block.satellites.begin() + static_cast<std::ptrdiff_t>(i),
                      block.satellites[i]) != block.satellites.begin() + static_cast<std::ptrdiff_t>(i)) {
            packet.refuse(L"two docks of the saved mission hold one satellite.");
            return false;
        }
        held += block.satellites[i] ? 1 : 0;
    }
    // Whatever else the packet made would belong to no one.
    if (held != packet.createdObjects.size()) {
        packet.refuse(L"the saved mission holds objects no dock holds.");
        return false;
    }
    return true;
}

// Runs once checkSave has passed: it sends the saved weapon, then docks each saved satellite in
// its dock; empty entries leave their docks as they are.
void PlayerObject::applySave(const SavedPlayer& block)
{
    setWeapon(block.weaponType, block.powerLevel);
    const std::vector<Dock*> mounts = getDocks();
    for (size_t i = 0; i < mounts.size() && i < block.satellites.size(); ++i)
        if (block.satellites[i])
            mounts[i]->restoreSatellite(block.satellites[i]);
}
