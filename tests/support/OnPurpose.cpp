#include "support/OnPurpose.h"

#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "engine/net/NetRole.h"
#include "game/enemies/hazards/Feather.h"
#include "game/enemies/hazards/Shockwave.h"
#include "game/flow/GameController.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/Wave.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/EnemyGroupKillLimit.h"
#include "game/objects/EnemyGroupSplitting.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/ShipAttachment.h"
#include "game/player/ShipPresentation.h"
#include "game/player/hostile/BulletLaunchChick.h"
#include "game/player/hostile/BulletLaunchChicken.h"
#include "game/player/hostile/BulletLaunchFood.h"
#include "game/player/satellites/Dock.h"
#include "game/player/satellites/Satellite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

template <class T>
bool is(OvxBase& o)
{
    return dynamic_cast<T*>(&o) != nullptr;
}

// An object of a class of a library above this one: by its registered
// class id. Its fields are reached by a static cast alone, which needs no
// symbol of that library, so the suites below it still link.
template <uint32_t ID>
bool isClass(OvxBase& o)
{
    static const RuntimeClass* const found = RuntimeClassManager::getInstance()->findById(ID);
    return found && o.getClass()->isKindOf(found);
}

bool isDockedSatellite(OvxBase& o)
{
    auto* satellite = dynamic_cast<Satellite*>(&o);
    return satellite && !satellite->isFloating();
}

// The turn about the screen axis, of a drawing's spin.
void holdNoTurn(OvxBase& o, HeldValues& held)
{
    held.times[0] = std::exchange(static_cast<Renderable&>(o).rotation.z, 0.0f);
}

void giveTurnBack(OvxBase& o, const HeldValues& held)
{
    static_cast<Renderable&>(o).rotation.z = static_cast<float>(held.times[0]);
}

// One member of a class, at 0 (its type's zero) on every machine.
template <class T, class V, V T::*FIELD>
void holdNoValue(OvxBase& o, HeldValues& held)
{
    held.times[0] = static_cast<double>(std::exchange(static_cast<T&>(o).*FIELD, V{}));
}

template <class T, class V, V T::*FIELD>
void giveValueBack(OvxBase& o, const HeldValues& held)
{
    static_cast<T&>(o).*FIELD = static_cast<V>(held.times[0]);
}

// One counter of the wave's, the planet's and the game's records.
template <int32_t WaveStatistics::*WAVE, int32_t GameStatistics::*RECORD>
void holdNoCount(OvxBase& o, HeldValues& held)
{
    auto& gc = static_cast<GameController&>(o);
    held.times[0] = std::exchange(gc.waveStats.*WAVE, 0);
    held.times[1] = std::exchange(gc.planetStats.*RECORD, 0);
    held.times[2] = std::exchange(gc.gameStats.*RECORD, 0);
}

template <int32_t WaveStatistics::*WAVE, int32_t GameStatistics::*RECORD>
void giveCountBack(OvxBase& o, const HeldValues& held)
{
    auto& gc = static_cast<GameController&>(o);
    gc.waveStats.*WAVE = static_cast<int32_t>(held.times[0]);
    gc.planetStats.*RECORD = static_cast<int32_t>(held.times[1]);
    gc.gameStats.*RECORD = static_cast<int32_t>(held.times[2]);
}

bool ridesOnShip(OvxBase& o)
{
    auto* satellite = dynamic_cast<Satellite*>(&o);
    return is<ShipAttachment>(o) || is<Dock>(o) || is<PlayerObject>(o) || (satellite && !satellite->isFloating());
}

void holdNoPosition(OvxBase& o, HeldValues& held)
{
    held.position = std::exchange(static_cast<GameObject&>(o).position, Vector3());
}

void givePositionBack(OvxBase& o, const HeldValues& held)
{
    static_cast<GameObject&>(o).position = held.position;
}

// A chick (of a library above this one: by its registered class id).
bool isChick(OvxBase& o)
{
    static const RuntimeClass* const chick = RuntimeClassManager::getInstance()->findById(0x04f73d02u);
    return chick && o.getClass()->isKindOf(chick);
}

// Of one of the registered classes named (of libraries above this one),
// looked up once.
class KindsOf {
public:
    KindsOf(std::initializer_list<const wchar_t*> names)
    {
        for (const wchar_t* name : names)
            if (const RuntimeClass* c = RuntimeClassManager::getInstance()->findById(classIdOf(name)))
                classes.push_back(c);
    }
    bool operator()(OvxBase& o) const
    {
        const RuntimeClass* mine = o.getClass();
        return std::any_of(classes.begin(), classes.end(), [&](const RuntimeClass* c) { return mine->isKindOf(c); });
    }

private:
    std::vector<const RuntimeClass*> classes;
};

// The bosses whose copy carries the time in their state and whose states
// the server times.
bool isTimedBoss(OvxBase& o)
{
    static const KindsOf kinds{L"BossEggCity", L"BossChefA", L"BossEggCannonB", L"BossCrab", L"BossSuperchick",
                               L"CrabTentacleLaunch"};
    return kinds(o);
}

// The chick bosses, squashed by a hit on the clients alone.
bool isSquashedChickBoss(OvxBase& o)
{
    static const KindsOf kinds{L"BossChick", L"BossInfinichick", L"BossSuperchick"};
    return kinds(o);
}

bool isShapeOf(OvxBase& o, bool (*owner)(OvxBase&))
{
    auto* shape = dynamic_cast<CollisionShape*>(&o);
    return shape && shape->getOwner() && owner(*shape->getOwner());
}

bool isShipDrawn(int state)
{
    return state == PlayerObject::WARP_IN || state == PlayerObject::ALIVE;
}

} // namespace

bool bServerCodeBetweenFrames = false;

const OnPurpose ON_PURPOSE[] = {
    {"OvxBase has-children bit, of an object none of whose children is registered",
     "the bit follows the child list, which holds each machine's own unregistered drawings; the children a copy "
     "lists (the registered ones) are compared",
     [](OvxBase& o) {
         if (!o.firstChild)
             return false;
         for (BasicLink* c = o.firstChild; c; c = c->next)
             if (static_cast<OvxBase*>(c)->objectUID > 0)
                 return false;
         return true;
     },
     [](OvxBase& o, HeldValues& held) {
         // Only for the copy's writing: the children keep their owner.
         held.children[0] = std::exchange(o.firstChild, nullptr);
         held.children[1] = std::exchange(o.lastChild, nullptr);
     },
     [](OvxBase& o, const HeldValues& held) {
         o.firstChild = held.children[0];
         o.lastChild = held.children[1];
     },
     false},
    {"PlayerObject position",
     "the owner's machine draws its own ship where its input puts it one round trip later; every other client glides "
     "it between the server's updates (DrawnShips compares it within its bound)",
     &is<PlayerObject>, &holdNoPosition, &givePositionBack, true},
    {"PlayerObject target",
     "a client's is where it draws the ship; the copy carries the server's, which a client keeps from the server's "
     "last placement or update",
     &is<PlayerObject>,
     [](OvxBase& o, HeldValues& held) {
         auto& ship = static_cast<PlayerObject&>(o);
         held.target[0] = ship.target[0];
         held.target[1] = ship.target[1];
         if (ship.presentation) {
             ship.target[0] = ship.presentation->serverTarget.x;
             ship.target[1] = ship.presentation->serverTarget.y;
         }
     },
     [](OvxBase& o, const HeldValues& held) {
         auto& ship = static_cast<PlayerObject&>(o);
         ship.target[0] = held.target[0];
         ship.target[1] = held.target[1];
     },
     false},
    {"PlayerObject, GameController and Wave time in their state (OvxBase::timeInState)",
     "the server times their changes; a client counts from the change it saw (a joining client from its arrival, "
     "the copy's value not taken; a change the server timed arrives as the bare state value)",
     [](OvxBase& o) { return is<PlayerObject>(o) || is<GameController>(o) || is<Wave>(o); },
     [](OvxBase& o, HeldValues& held) { held.times[0] = std::exchange(o.timeInState, 0.0); },
     [](OvxBase& o, const HeldValues& held) { o.timeInState = held.times[0]; }, false},
    {"Chick scale, and the radius of its hit circle",
     "its flap phase comes from each machine's private generator; the squash follows the phase and the circle's "
     "radius the squash",
     [](OvxBase& o) {
         auto* shape = dynamic_cast<CollisionShape*>(&o);
         return isChick(o) || (shape && shape->getOwner() && isChick(*shape->getOwner()));
     },
     [](OvxBase& o, HeldValues& held) {
         if (auto* shape = dynamic_cast<CollisionShape*>(&o))
             held.times[1] = std::exchange(shape->radius, 0.0f);
         else
             held.position = std::exchange(static_cast<GameObject&>(o).scale, Vector3());
     },
     [](OvxBase& o, const HeldValues& held) {
         if (auto* shape = dynamic_cast<CollisionShape*>(&o))
             shape->radius = static_cast<float>(held.times[1]);
         else
             static_cast<GameObject&>(o).scale = held.position;
     },
     false},
    {"ShipAttachment position (warp-in ring, orbiters)", "rides on the ship as drawn", &is<ShipAttachment>,
     &holdNoPosition, &givePositionBack, true},
    {"Dock position, and a docked Satellite's", "rides on the ship as drawn",
     [](OvxBase& o) {
         auto* satellite = dynamic_cast<Satellite*>(&o);
         return is<Dock>(o) || (satellite && !satellite->isFloating());
     },
     &holdNoPosition, &givePositionBack, true},
    {"floating Satellite position, where the server's code runs between frames (bServerCodeBetweenFrames)",
     "a satellite dropped by such code starts drifting in the next frame on the server, and a frame later on the "
     "clients, which take the drop in that frame (server code inside a frame, as the game runs it, drops it on "
     "every machine in the same frame)",
     [](OvxBase& o) {
         auto* satellite = dynamic_cast<Satellite*>(&o);
         return bServerCodeBetweenFrames && satellite && satellite->isFloating();
     },
     &holdNoPosition, &givePositionBack, true},
    {"CollisionShape active flag, of a ship's shape", "the sweeps' help shields the ships on the server alone",
     [](OvxBase& o) {
         auto* shape = dynamic_cast<CollisionShape*>(&o);
         return shape && shape->getOwner() && is<PlayerObject>(*shape->getOwner());
     },
     [](OvxBase& o, HeldValues& held) { held.times[2] = std::exchange(static_cast<CollisionShape&>(o).bActive, false); },
     [](OvxBase& o, const HeldValues& held) { static_cast<CollisionShape&>(o).bActive = held.times[2] != 0.0; }, false},
    {"CollisionShape centre, of a shape on a ship or on what rides on it", "follows its owner as drawn",
     [](OvxBase& o) {
         auto* shape = dynamic_cast<CollisionShape*>(&o);
         GameObject* owner = shape ? shape->getOwner() : nullptr;
         return owner && ridesOnShip(*owner);
     },
     [](OvxBase& o, HeldValues& held) { held.position = std::exchange(static_cast<CollisionShape&>(o).centre, Vector3()); },
     [](OvxBase& o, const HeldValues& held) { static_cast<CollisionShape&>(o).centre = held.position; }, false},
    {"GameController statistics times (waveStats.waveTime, planetStats.time, gameStats.time)",
     "the wave time grows on the server only; a client keeps what the copy it joined with said, and merges that",
     &is<GameController>,
     [](OvxBase& o, HeldValues& held) {
         auto& gc = static_cast<GameController&>(o);
         held.times[0] = std::exchange(gc.waveStats.waveTime, 0.0);
         held.times[1] = std::exchange(gc.planetStats.time, 0.0);
         held.times[2] = std::exchange(gc.gameStats.time, 0.0);
     },
     [](OvxBase& o, const HeldValues& held) {
         auto& gc = static_cast<GameController&>(o);
         gc.waveStats.waveTime = held.times[0];
         gc.planetStats.time = held.times[1];
         gc.gameStats.time = held.times[2];
     },
     false},
    // The bosses.
    {"Boss time in its state (OvxBase::timeInState): the egg city, the chef, egg cannon B, the crabs and their "
     "launching tentacles, the super chicks",
     "the server times their changes; a client counts from the change it saw (a change the server timed arrives as "
     "the bare state value, which sets the state and nothing else); no client reads it",
     &isTimedBoss, [](OvxBase& o, HeldValues& held) { held.times[0] = std::exchange(o.timeInState, 0.0); },
     [](OvxBase& o, const HeldValues& held) { o.timeInState = held.times[0]; }, false},
    {"Chick boss (chick, super chick, infinite chick) scale",
     "a hit squashes the body through the hit reaction, which runs on the clients alone: the server keeps it at 0 "
     "and its squash follows the bob only",
     &isSquashedChickBoss,
     [](OvxBase& o, HeldValues& held) { held.position = std::exchange(static_cast<GameObject&>(o).scale, Vector3()); },
     [](OvxBase& o, const HeldValues& held) { static_cast<GameObject&>(o).scale = held.position; }, false},
    {"CollisionShape radius and centre, of a chick boss's shape",
     "follow the chick's scale, squashed on the clients alone; the hit tests run on the server",
     [](OvxBase& o) { return isShapeOf(o, &isSquashedChickBoss); },
     [](OvxBase& o, HeldValues& held) {
         auto& shape = static_cast<CollisionShape&>(o);
         held.position = std::exchange(shape.centre, Vector3());
         held.times[0] = std::exchange(shape.radius, 0.0f);
     },
     [](OvxBase& o, const HeldValues& held) {
         auto& shape = static_cast<CollisionShape&>(o);
         shape.centre = held.position;
         shape.radius = static_cast<float>(held.times[0]);
     },
     false},

    // Pick-ups, hazards, thrown shots, docks, kill-limit groups and the
    // controller's records.
    {"CollectibleFood rotation",
     "the dish's spin and start angle come from each machine's private generator; it turns for show only",
     &isClass<classIdOf(L"CollectibleFood")>, &holdNoTurn, &giveTurnBack, false},
    {"CollectibleFloatingCoin rotation",
     "a start angle from each machine's private generator (a look that need not agree between machines), and a turn "
     "of 2 radians a second on the clients alone",
     &isClass<classIdOf(L"CollectibleFloatingCoin")>, &holdNoTurn, &giveTurnBack, false},
    {"Bomb rotation", "a tilt from each machine's private generator, a look that need not agree between machines",
     &isClass<classIdOf(L"Bomb")>, &holdNoTurn, &giveTurnBack, false},
    {"Football rotation", "the clients alone spin the ball, from each kick they see; the server never turns it",
     &isClass<classIdOf(L"Football")>, &holdNoTurn, &giveTurnBack, false},
    {"BulletLaunchChick, BulletLaunchChicken and BulletLaunchFood rotation",
     "each machine draws its own spin from its private generator, never sent, and the clients alone turn the "
     "projectile by it",
     [](OvxBase& o) { return is<BulletLaunchChick>(o) || is<BulletLaunchChicken>(o) || is<BulletLaunchFood>(o); },
     &holdNoTurn, &giveTurnBack, false},
    {"Dock highlight",
     "each machine's pick-up step sets the beacon afresh every frame from the mounts where it draws the ship; the "
     "server alone catches, by its own",
     &is<Dock>, &holdNoValue<Dock, int32_t, &Dock::highlight>, &giveValueBack<Dock, int32_t, &Dock::highlight>, false},
    {"EnemyGroupKillLimit numKilled",
     "the members' deaths are counted on the server alone, whose tick alone reads the count; a client keeps the "
     "count of the copy it joined with",
     &is<EnemyGroupKillLimit>, &holdNoValue<EnemyGroupKillLimit, int32_t, &EnemyGroupKillLimit::numKilled>,
     &giveValueBack<EnemyGroupKillLimit, int32_t, &EnemyGroupKillLimit::numKilled>, false},
    {"EnemyGroupSplitting numChickBosses",
     "the splits are made on the server alone, which counts the chick bosses and sends each its colour in its init "
     "call; a client keeps the count of the copy it joined with",
     &is<EnemyGroupSplitting>, &holdNoValue<EnemyGroupSplitting, int32_t, &EnemyGroupSplitting::numChickBosses>,
     &giveValueBack<EnemyGroupSplitting, int32_t, &EnemyGroupSplitting::numChickBosses>, false},
    {"Feather coinType",
     "the server alone shakes the coin loose and clears the type, which only it reads; a client keeps the type of "
     "the copy it joined with",
     &isClass<classIdOf(L"Feather")>, &holdNoValue<Feather, int32_t, &Feather::coinType>,
     &giveValueBack<Feather, int32_t, &Feather::coinType>, false},
    {"Football time in its state (OvxBase::timeInState)",
     "the server times its changes; a change the server timed arrives as the bare state value, and a client counts "
     "from the change it saw (the ball reads it nowhere)",
     &isClass<classIdOf(L"Football")>, &holdNoValue<StateBase, double, &StateBase::timeInState>,
     &giveValueBack<StateBase, double, &StateBase::timeInState>, false},
    {"Shockwave progress",
     "a shockwave grows on the server alone (a client's tick does nothing, its hits arrive as remote calls); a "
     "client keeps the progress of the copy it joined with",
     &isClass<classIdOf(L"Shockwave")>, &holdNoValue<Shockwave, float, &Shockwave::progress>,
     &giveValueBack<Shockwave, float, &Shockwave::progress>, false},
    {"Satellite dockApproach from and to, of a docked satellite",
     "its glide to the mount as drawn: towards the mount where each machine draws the ship, from where the satellite "
     "was when the machine took the catch (the server catches after the satellite's drift in its turn; a client takes "
     "the catch before its turn, with the drift not made)",
     &isDockedSatellite,
     [](OvxBase& o, HeldValues& held) {
         InterpolatedVector& glide = static_cast<Satellite&>(o).dockApproach;
         held.position = std::exchange(glide.from, Vector3());
         held.target[0] = std::exchange(glide.to.x, 0.0f);
         held.target[1] = std::exchange(glide.to.y, 0.0f);
     },
     [](OvxBase& o, const HeldValues& held) {
         InterpolatedVector& glide = static_cast<Satellite&>(o).dockApproach;
         glide.from = held.position;
         glide.to.x = held.target[0];
         glide.to.y = held.target[1];
     },
     false},
    {"Satellite time in its state (OvxBase::timeInState), of a docked satellite",
     "in the turn of a catch the server ticks the satellite floating, then its dock ticks it docked; a client takes "
     "the catch before its turn and ticks it docked only (a satellite reads the time nowhere)",
     &isDockedSatellite,
     &holdNoValue<StateBase, double, &StateBase::timeInState>, &giveValueBack<StateBase, double, &StateBase::timeInState>,
     false},
    {"GameController keysAvailable (waveStats, planetStats, gameStats)",
     "counted in the server's key roll alone, whose carrier the clients learn without the count; the records are "
     "the server's bookkeeping, a client keeps what the copy it joined with said",
     &is<GameController>, &holdNoCount<&WaveStatistics::keysAvailable, &GameStatistics::keysAvailable>,
     &giveCountBack<&WaveStatistics::keysAvailable, &GameStatistics::keysAvailable>, false},
    {"GameController largestMultikill (waveStats, planetStats, gameStats)",
     "a kill chain ends in the server's part of the player's tick, by the server's clock, which alone records it; "
     "the records are the server's bookkeeping, a client keeps what the copy it joined with said",
     &is<GameController>, &holdNoCount<&WaveStatistics::largestMultikill, &GameStatistics::largestMultikill>,
     &giveCountBack<&WaveStatistics::largestMultikill, &GameStatistics::largestMultikill>, false},
};
const size_t ON_PURPOSE_COUNT = sizeof ON_PURPOSE / sizeof ON_PURPOSE[0];

void writeAgreedCopy(NetRole&, OvxBase& object, Packet& packet)
{
    HeldValues held[ON_PURPOSE_COUNT];
    bool bHeld[ON_PURPOSE_COUNT] = {};
    for (size_t i = 0; i < ON_PURPOSE_COUNT; ++i)
        if (ON_PURPOSE[i].applies(object)) {
            ON_PURPOSE[i].hold(object, held[i]);
            bHeld[i] = true;
        }
    object.netReplicate(packet);
    for (size_t i = ON_PURPOSE_COUNT; i-- > 0;)
        if (bHeld[i])
            ON_PURPOSE[i].giveBack(object, held[i]);
}

void leaveOutOnPurpose(OvxBase& object, ObjectView& view)
{
    for (const OnPurpose& entry : ON_PURPOSE)
        if (entry.bPosition && entry.applies(object))
            view.bHasPosition = false, view.x = view.y = view.z = 0.0f;
}

Vector3 drawnTarget(const PlayerObject& ship)
{
    const float r = ship.recoilOffset.value;
    return {ship.position.x - r * ship.headingVector.x, ship.position.y - r * ship.headingVector.y, 0.0f};
}

namespace {

PlayfieldRect fieldOf(NetRole& role)
{
    auto* root = dynamic_cast<MyRootObject*>(role.root);
    GameController* gc = root ? root->getController() : nullptr;
    return gc ? gc->playfield : PlayfieldRect{-1e9f, 1e9f, 1e9f, -1e9f};
}

// The point held inside both fields.
Vector3 inBoth(const Vector3& p, const PlayfieldRect& a, const PlayfieldRect& b)
{
    const float left = std::max(std::min(a.left, a.right), std::min(b.left, b.right));
    const float right = std::min(std::max(a.left, a.right), std::max(b.left, b.right));
    const float bottom = std::max(std::min(a.top, a.bottom), std::min(b.top, b.bottom));
    const float top = std::min(std::max(a.top, a.bottom), std::max(b.top, b.bottom));
    return {std::clamp(p.x, left, std::max(left, right)), std::clamp(p.y, bottom, std::max(bottom, top)), 0.0f};
}

} // namespace

void DrawnShips::check(NetRole& server, PipeClient& client)
{
    Drawn now;
    now.field = fieldOf(client);
    for (const auto& [id, o] : client.objectMap) {
        auto* ship = dynamic_cast<PlayerObject*>(o);
        auto* atServer = ship ? dynamic_cast<PlayerObject*>(server.lookupObject(id)) : nullptr;
        if (!ship || !isShipDrawn(ship->state))
            continue;
        PlayerInfo* player = ship->getPlayer();
        const Vector3 at = drawnTarget(*ship);
        if (player && player->ownerId == client.hostUID) {
            now.ships[id] = at;
            continue;
        }
        if (!atServer || !isShipDrawn(atServer->state))
            continue;
        const float off = std::hypot(at.x - atServer->target[0], at.y - atServer->target[1]);
        EXPECT_LE(off, BOUND) << "ship " << id << " is drawn at (" << at.x << ", " << at.y << "), the server has it at ("
                              << atServer->target[0] << ", " << atServer->target[1] << ")";
    }
    // The owner's input reaches the server in the next frame: what it drew
    // one frame ago is where the server has its ship now.
    auto& history = drawn[&client];
    const PlayfieldRect serverField = fieldOf(server);
    if (client.roundTrip == 0.0 && !history.empty())
        for (const auto& [id, drawnAt] : history.front().ships) {
            auto* atServer = dynamic_cast<PlayerObject*>(server.lookupObject(id));
            if (!atServer || !isShipDrawn(atServer->state))
                continue;
            const Vector3 at = inBoth(drawnAt, history.front().field, serverField);
            const Vector3 there =
                inBoth(Vector3(atServer->target[0], atServer->target[1], 0.0f), history.front().field, serverField);
            const float off = std::hypot(at.x - there.x, at.y - there.y);
            EXPECT_LE(off, BOUND) << "the owner's ship " << id << " was drawn at (" << drawnAt.x << ", " << drawnAt.y
                                  << "), the server has it at (" << atServer->target[0] << ", "
                                  << atServer->target[1] << ") a frame later";
        }
    history.push_front(std::move(now));
    if (history.size() > 1)
        history.pop_back();
}
