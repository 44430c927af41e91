#include "support/OnPurpose.h"

#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "engine/net/NetRole.h"
#include "game/bosses/chicks/BossChick.h"
#include "game/bosses/chicks/BossInfinichickA.h"
#include "game/bosses/chicks/BossSuperchickA.h"
#include "game/bosses/chicks/ChickBossBody.h"
#include "game/enemies/bubbles/Bubble.h"
#include "game/enemies/bubbles/FoodBubble.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/hazards/Feather.h"
#include "game/enemies/hazards/Shockwave.h"
#include "game/enemies/wingman/ShipEnemy.h"
#include "game/flow/GameController.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/Wave.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/Enemy.h"
#include "game/objects/EnemyGroupKillLimit.h"
#include "game/objects/EnemyGroupSplitting.h"
#include "game/objects/FlightModes.h"
#include "game/objects/MoverController.h"
#include "game/objects/glow/KeyCarrierGlow.h"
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
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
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

// An object of exactly that higher class, for an entry that reaches its own
// fields: a suite below the class's library may register a stand-in of its
// own under the same id (its C++ name then differs).
template <uint32_t ID>
bool isExactly(OvxBase& o)
{
    if (o.getClass()->id != ID)
        return false;
    // Decided once per C++ type: a real class's name hashes to its id.
    static const std::type_info* checked = nullptr;
    static bool bReal = false;
    const std::type_info& type = typeid(o);
    if (checked != &type) {
        checked = &type;
        const std::string name = cppName(type);
        bReal = classIdOf(std::wstring(name.begin(), name.end())) == ID;
    }
    return bReal;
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
    return is<ShipAttachment>(o) || is<Dock>(o) || is<PlayerObject>(o) || isDockedSatellite(o);
}

// The objects whose copy carries the time in their state and whose states
// the server times.
bool isTimedByServer(OvxBase& o)
{
    return isClass<classIdOf(L"BossEggCity")>(o) || isClass<classIdOf(L"BossChefA")>(o) ||
           isClass<classIdOf(L"BossEggCannonB")>(o) || isClass<classIdOf(L"BossCrab")>(o) ||
           isClass<classIdOf(L"BossSuperchick")>(o) || isClass<classIdOf(L"CrabTentacleLaunch")>(o) ||
           isClass<classIdOf(L"BossInfinichick")>(o) || isClass<classIdOf(L"ShipEnemy")>(o) ||
           isClass<classIdOf(L"Football")>(o) || isClass<classIdOf(L"Fence")>(o) || is<KeyCarrierGlow>(o);
}

// An object of that higher class or of one derived from it, for an entry
// that reaches the class's own fields: the object's own class must be the
// real one its id names, as for isExactly (a stand-in's C++ name hashes to
// another id).
template <uint32_t ID>
bool isRealKind(OvxBase& o)
{
    if (!isClass<ID>(o))
        return false;
    static std::unordered_map<std::type_index, bool> real; // by C++ type
    const std::type_info& type = typeid(o);
    auto found = real.find(type);
    if (found == real.end()) {
        const std::string name = cppName(type);
        found = real.emplace(type, classIdOf(std::wstring(name.begin(), name.end())) == o.getClass()->id).first;
    }
    return found->second;
}

// A squash that each machine draws by itself: the drawn scale is the base
// size every machine agrees on, stretched by k along x and by 1/k along y
// (scale z 1), with k within `span` of the factor every machine would draw
// (`agreedK`). The base is then the square root of the scale's product and
// k that of its quotient.
struct Squash {
    float base;
    float agreedK;
    float span;
};

// Relative: the float rounding of a squashed scale's product and quotient.
constexpr float SQUASH_ROUNDING = 1e-5f;

// Whether `scale` is the squash's base size squashed within its span.
bool isSquashOf(const Vector3& scale, const Squash& squash)
{
    if (!(scale.x > 0.0f) || !(scale.y > 0.0f) || scale.z != 1.0f || !(squash.base > 0.0f))
        return false;
    const float base = std::sqrt(scale.x * scale.y);
    const float k = std::sqrt(scale.x / scale.y);
    return std::fabs(base - squash.base) <= SQUASH_ROUNDING * squash.base &&
           std::fabs(k - squash.agreedK) <= squash.span + SQUASH_ROUNDING;
}

// The shared bob's squash of a giant chick at a flap phase: 1 + cos / 32.
float bobSquash(float phase)
{
    return 1.0f + std::cos(6.2831855f * phase) / 32.0f;
}

bool isChick(OvxBase& o)
{
    return isRealKind<classIdOf(L"Chick")>(o);
}

bool isBubble(OvxBase& o)
{
    return isRealKind<classIdOf(L"Bubble")>(o) || isRealKind<classIdOf(L"FoodBubble")>(o);
}

bool isChickBoss(OvxBase& o)
{
    return isRealKind<classIdOf(L"BossChick")>(o) || isRealKind<classIdOf(L"ChickBossBody")>(o);
}

bool isSquashed(OvxBase& o)
{
    return isChick(o) || isBubble(o) || isChickBoss(o);
}

// The squash an object of those classes draws, its own part within the span:
// a chick's flap, from its phase of the private generator (1 + cos / 32); a
// bubble's wobble after a hit (1 + 0.1 w sin 32w); a chick boss's hit
// reaction on the clients (0.05 f sin 4 pi f), over the bob of its shared
// phase.
Squash squashOf(OvxBase& o)
{
    if (isChick(o))
        return {static_cast<Chick&>(o).bodyScale, 1.0f, 1.0f / 32.0f};
    if (isRealKind<classIdOf(L"FoodBubble")>(o))
        return {static_cast<FoodBubble&>(o).bubbleScale, 1.0f, 0.1f};
    if (isRealKind<classIdOf(L"Bubble")>(o))
        return {static_cast<Bubble&>(o).bubbleScale, 1.0f, 0.1f};
    if (isRealKind<classIdOf(L"BossChick")>(o)) {
        auto& boss = static_cast<BossChick&>(o);
        return {boss.baseScale, bobSquash(boss.phase), 0.05f};
    }
    auto& body = static_cast<ChickBossBody&>(o);
    return {body.bodySize, bobSquash(body.bouncePhase), 0.05f};
}

// The scale the copy carries: the base size, where the drawn scale is the
// base squashed within the span; else the drawn scale as it is, to differ.
void holdBaseSize(OvxBase& o, HeldValues& held)
{
    auto& object = static_cast<GameObject&>(o);
    held.position = object.scale;
    if (const Squash squash = squashOf(o); isSquashOf(object.scale, squash))
        object.scale = Vector3(squash.base, squash.base, 1.0f);
}

// A shape of a squashed owner, where the owner's scale is its base squashed
// and the shape follows the owner as drawn (radius = scale x times the base
// radius; centre = the owner's frame applied to the offset): in place of its
// radius the owner's base size, and (given `bCentre`) its centre where the
// base size puts it; else both as they are. The base radius itself is
// compared by NearlyAgreed.
template <bool bCentre>
void holdShapeOfBaseSize(OvxBase& o, HeldValues& held)
{
    auto& shape = static_cast<CollisionShape&>(o);
    held.position = shape.centre;
    held.times[0] = shape.radius;
    GameObject& owner = *shape.getOwner();
    const Squash squash = squashOf(owner);
    if (!isSquashOf(owner.scale, squash))
        return;
    if (shape.radius == owner.scale.x * shape.baseRadius)
        shape.radius = squash.base;
    if (bCentre && shape.centre == owner.local2world(shape.offset)) {
        const float c = std::cos(owner.rotation.z), s = std::sin(owner.rotation.z);
        const float x = shape.offset.x * squash.base, y = shape.offset.y * squash.base;
        shape.centre = owner.position + Vector3(c * x - s * y, s * x + c * y, 0.0f);
    }
}

void giveShapeBack(OvxBase& o, const HeldValues& held)
{
    auto& shape = static_cast<CollisionShape&>(o);
    shape.centre = held.position;
    shape.radius = static_cast<float>(held.times[0]);
}

bool isShipDrawn(int state)
{
    return state == PlayerObject::WARP_IN || state == PlayerObject::ALIVE;
}

// A shape whose owner passes `test`.
bool isShapeOf(OvxBase& o, bool (*test)(OvxBase&))
{
    auto* shape = dynamic_cast<CollisionShape*>(&o);
    GameObject* owner = shape ? shape->getOwner() : nullptr;
    return owner && test(*owner);
}


// One member of a T held at zero while the copy is written: a number in
// held.times[0], a vector in held.position.
template <class T, auto field>
void holdAtZero(OvxBase& o, HeldValues& held)
{
    auto& value = static_cast<T&>(o).*field;
    using Value = std::remove_reference_t<decltype(value)>;
    if constexpr (std::is_same_v<Value, Vector3>)
        held.position = std::exchange(value, Vector3());
    else
        held.times[0] = static_cast<double>(std::exchange(value, Value()));
}

template <class T, auto field>
void giveBack(OvxBase& o, const HeldValues& held)
{
    auto& value = static_cast<T&>(o).*field;
    using Value = std::remove_reference_t<decltype(value)>;
    if constexpr (std::is_same_v<Value, Vector3>)
        value = held.position;
    else
        value = static_cast<Value>(held.times[0]);
}

// The controller once the game has ended: lost (every player out, the game
// over, its fade, the end) or won (the last wave's results, the campaign
// won, its ending).
bool isAfterTheGame(OvxBase& o)
{
    if (!is<GameController>(o))
        return false;
    auto& gc = static_cast<GameController&>(o);
    const int s = gc.OvxBase::state;
    return (s >= GameController::STATE_ALL_OUT && s <= GameController::STATE_END) ||
           (s == GameController::STATE_RESULTS && gc.planet == GameController::NUMPLANETS);
}

void holdNoRecords(OvxBase& o, HeldValues& held)
{
    auto& gc = static_cast<GameController&>(o);
    held.bytes.resize(2 * GameStatistics::STORED_SIZE);
    gc.planetStats.write(held.bytes.data());
    gc.gameStats.write(held.bytes.data() + GameStatistics::STORED_SIZE);
    gc.planetStats.reset();
    gc.gameStats.reset();
}

void giveRecordsBack(OvxBase& o, const HeldValues& held)
{
    auto& gc = static_cast<GameController&>(o);
    gc.planetStats.read(held.bytes.data());
    gc.gameStats.read(held.bytes.data() + GameStatistics::STORED_SIZE);
}

// A UFO's turn without its sway: the angle of its flight program (less a
// quarter turn where the program turns it with the heading).
void holdUfoUnswayed(OvxBase& o, HeldValues& held)
{
    auto& ufo = static_cast<Enemy&>(o);
    const MoverController* mc = ufo.getMoverController();
    held.position = ufo.rotation;
    ufo.rotation = Vector3(
        0.0f, 0.0f, mc ? mc->rotation - (mc->rotationMode == rotation::HEADING ? 1.5707964f : 0.0f) : 0.0f);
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
     &is<PlayerObject>, &holdAtZero<GameObject, &GameObject::position>, &giveBack<GameObject, &GameObject::position>, true},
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
     &holdAtZero<OvxBase, &OvxBase::timeInState>, &giveBack<OvxBase, &OvxBase::timeInState>, false},
    {"Chick (and MinionChick) scale: the flap's squash alone, the base size (bodyScale) compared",
     "the squash follows its flap phase, which comes from each machine's private generator; the copy carries the "
     "base size where the drawn scale is it squashed by the flap's span (1 +- 1/32), else the drawn scale",
     &isChick, &holdBaseSize, &giveBack<GameObject, &GameObject::scale>, false},
    {"CollisionShape radius, of a Chick's circle: the flap's squash alone",
     "follows the chick's squash; hits are decided on the server alone, from the server's circle; where the circle "
     "follows the chick as drawn the copy carries the chick's base size in its place (its base radius: NearlyAgreed)",
     [](OvxBase& o) { return isShapeOf(o, &isChick); }, &holdShapeOfBaseSize<false>, &giveShapeBack, false},
    {"ShipAttachment position (warp-in ring, orbiters)", "rides on the ship as drawn", &is<ShipAttachment>,
     &holdAtZero<GameObject, &GameObject::position>, &giveBack<GameObject, &GameObject::position>, true},
    {"Dock position, and a docked Satellite's", "rides on the ship as drawn",
     [](OvxBase& o) { return is<Dock>(o) || isDockedSatellite(o); },
     &holdAtZero<GameObject, &GameObject::position>, &giveBack<GameObject, &GameObject::position>, true},
    {"floating Satellite position, where the server's code runs between frames (bServerCodeBetweenFrames)",
     "a satellite dropped by such code starts drifting in the next frame on the server, and a frame later on the "
     "clients, which take the drop in that frame (server code inside a frame, as the game runs it, drops it on "
     "every machine in the same frame)",
     [](OvxBase& o) {
         auto* satellite = dynamic_cast<Satellite*>(&o);
         return bServerCodeBetweenFrames && satellite && satellite->isFloating();
     },
     &holdAtZero<GameObject, &GameObject::position>, &giveBack<GameObject, &GameObject::position>, true},
    {"CollisionShape active flag, of a ship's shape", "the sweeps' help shields the ships on the server alone",
     [](OvxBase& o) { return isShapeOf(o, &is<PlayerObject>); }, &holdAtZero<CollisionShape, &CollisionShape::bActive>,
     &giveBack<CollisionShape, &CollisionShape::bActive>, false},
    {"CollisionShape centre, of a shape on a ship or on what rides on it", "follows its owner as drawn",
     [](OvxBase& o) { return isShapeOf(o, &ridesOnShip); }, &holdAtZero<CollisionShape, &CollisionShape::centre>,
     &giveBack<CollisionShape, &CollisionShape::centre>, false},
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
    {"Time in the state (OvxBase::timeInState) of the objects whose changes the server times: the egg city, the "
     "chef, egg cannon B, the crabs and their launching tentacles, the super chicks, the infinite chicks, the "
     "wingman, the football, the fence and the key carrier's glow",
     "a change the server timed arrives at a client as the bare state value (and the state call), which sets the "
     "state and nothing else, so a client counts on from the change it saw before; no client reads it",
     &isTimedByServer, &holdAtZero<OvxBase, &OvxBase::timeInState>, &giveBack<OvxBase, &OvxBase::timeInState>,
     false},
    {"Chick boss (BossChick, and ChickBossBody: super chick, infinite chick) scale: the squash of a hit alone, the "
     "base size (baseScale, bodySize) compared",
     "a hit squashes the body through the hit reaction, which runs on the clients alone: the server keeps it at 0 "
     "and its squash follows the bob only (phase, compared); the copy carries the base size where the drawn scale "
     "is it squashed by the bob and a reaction's span (0.05), else the drawn scale",
     &isChickBoss, &holdBaseSize, &giveBack<GameObject, &GameObject::scale>, false},
    {"CollisionShape radius and centre, of a chick boss's shape: the squash of a hit alone",
     "follow the chick's scale, squashed on the clients alone; the hit tests run on the server; where the shape "
     "follows the boss as drawn the copy carries the boss's base size in place of the radius (its base radius: "
     "NearlyAgreed) and the centre where the base size, unsquashed, puts it",
     [](OvxBase& o) { return isShapeOf(o, &isChickBoss); }, &holdShapeOfBaseSize<true>, &giveShapeBack, false},
    // Counts the server alone keeps and reads.
    {"BossInfinichickA attackCounter",
     "the twins' volleys and shots are counted on the server alone, beside the aim and the attack it alone makes, "
     "and only it reads the count; a client keeps the count of the copy it joined with",
     &isExactly<classIdOf(L"BossInfinichickA")>, &holdAtZero<BossInfinichickA, &BossInfinichickA::attackCounter>,
     &giveBack<BossInfinichickA, &BossInfinichickA::attackCounter>, false},
    {"BossSuperchickA attackCounter",
     "the bolts and the eggs are counted on the server alone, beside the attack it alone makes, and only it reads "
     "the count; a client keeps the count of the copy it joined with",
     &isExactly<classIdOf(L"BossSuperchickA")>, &holdAtZero<BossSuperchickA, &BossSuperchickA::attackCounter>,
     &giveBack<BossSuperchickA, &BossSuperchickA::attackCounter>, false},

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
    {"ShipEnemy burstLeft",
     "the swoop and the shot are the server's: it alone draws the burst's length and counts its shots down, and "
     "sends each shot with its barrel spread; a client keeps the count of the copy it joined with (it reads it "
     "nowhere)",
     &isExactly<classIdOf(L"ShipEnemy")>, &holdAtZero<ShipEnemy, &ShipEnemy::burstLeft>,
     &giveBack<ShipEnemy, &ShipEnemy::burstLeft>, false},
    {"Dock highlight",
     "each machine's pick-up step sets the beacon afresh every frame from the mounts where it draws the ship; the "
     "server alone catches, by its own",
     &is<Dock>, &holdAtZero<Dock, &Dock::highlight>, &giveBack<Dock, &Dock::highlight>, false},
    {"EnemyGroupKillLimit numKilled",
     "the members' deaths are counted on the server alone, whose tick alone reads the count; a client keeps the "
     "count of the copy it joined with",
     &is<EnemyGroupKillLimit>, &holdAtZero<EnemyGroupKillLimit, &EnemyGroupKillLimit::numKilled>,
     &giveBack<EnemyGroupKillLimit, &EnemyGroupKillLimit::numKilled>, false},
    {"EnemyGroupSplitting numChickBosses",
     "the splits are made on the server alone, which counts the chick bosses and sends each its colour in its init "
     "call; a client keeps the count of the copy it joined with",
     &is<EnemyGroupSplitting>, &holdAtZero<EnemyGroupSplitting, &EnemyGroupSplitting::numChickBosses>,
     &giveBack<EnemyGroupSplitting, &EnemyGroupSplitting::numChickBosses>, false},
    {"Feather coinType",
     "the server alone shakes the coin loose and clears the type, which only it reads; a client keeps the type of "
     "the copy it joined with",
     &isExactly<classIdOf(L"Feather")>, &holdAtZero<Feather, &Feather::coinType>,
     &giveBack<Feather, &Feather::coinType>, false},
    {"Shockwave progress",
     "a shockwave grows on the server alone (a client's tick does nothing, its hits arrive as remote calls); a "
     "client keeps the progress of the copy it joined with",
     &isExactly<classIdOf(L"Shockwave")>, &holdAtZero<Shockwave, &Shockwave::progress>,
     &giveBack<Shockwave, &Shockwave::progress>, false},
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
     &holdAtZero<StateBase, &StateBase::timeInState>, &giveBack<StateBase, &StateBase::timeInState>,
     false},
    {"KeyCarrierGlow fade progress (fade.t)",
     "the fade steps on the clients alone, the server never ticks it (a joiner takes the server's fade as it was "
     "set)",
     &is<KeyCarrierGlow>,
     [](OvxBase& o, HeldValues& held) { held.times[0] = std::exchange(static_cast<KeyCarrierGlow&>(o).fade.t, 0.0f); },
     [](OvxBase& o, const HeldValues& held) {
         static_cast<KeyCarrierGlow&>(o).fade.t = static_cast<float>(held.times[0]);
     },
     false},
    {"KeyCarrierGlow sizeFactor",
     "every machine makes the glow from the carrier's size times its x scale; the server rolls the carrier inside "
     "the carrier's tick, after its flap has squashed it for this frame, a client makes it before its turn from the "
     "squash of the frame before, and a chick's squash is each machine's own; NearlyAgreed compares it every frame "
     "with that x scale taken out",
     &is<KeyCarrierGlow>, &holdAtZero<KeyCarrierGlow, &KeyCarrierGlow::sizeFactor>,
     &giveBack<KeyCarrierGlow, &KeyCarrierGlow::sizeFactor>, false},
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
    {"GameController cheatCount",
     "counted in the server-only part of the controller's frame, and read only there (the key roll) and in the "
     "server's career bookkeeping (awards, the high score, the saved mission); a client keeps the count of the copy "
     "it joined with",
     &is<GameController>, &holdAtZero<GameController, &GameController::cheatCount>,
     &giveBack<GameController, &GameController::cheatCount>, false},
    {"GameController planetStats and gameStats, once the game has ended",
     "the end of a game adds the mission and the last wave's record into them on the server of a local game alone "
     "(its career bookkeeping: the profile's records and the high score); the game ends there and no client reads "
     "them after",
     &isAfterTheGame, &holdNoRecords, &giveRecordsBack, false},

    // Bubbles, egg shells, UFOs, fences, chickens and chicks.
    {"Ufo rotation (UfoBeam, UfoGunner, UfoGunnerIdle, UfoBomber)",
     "the sway is the cosine of each machine's own context clock (a joiner's starts at its arrival); held at the "
     "flight program's angle, which every machine shares; only the server's turn feeds anything (the saucer and the "
     "pilot it sends), the hit circle sits at the centre",
     &isClass<classIdOf(L"Ufo")>, &holdUfoUnswayed, &giveBack<GameObject, &GameObject::rotation>,
     false},
    {"EggShell rotation (and EggShellVariant's)",
     "a look: its hit circle sits at the centre and nothing reads the turn; the server's spin message sets a "
     "client's angle at its arrival, before the shell's turn of that frame (the server's hit came after it), and a "
     "joiner starts from the copy's 16-bit angle while the server turns on from its own",
     &isClass<classIdOf(L"EggShell")>, &holdAtZero<GameObject, &GameObject::rotation>,
     &giveBack<GameObject, &GameObject::rotation>, false},
    {"Bubble and FoodBubble scale: the wobble's squash alone, the base size (bubbleScale) compared",
     "the wobble's squash, a look: a copy does not carry the wobble (a joiner's bubble is still), and a hit lands on "
     "a client before the bubble's turn of that frame, on the server after it; the copy carries the base size "
     "where the drawn scale is it squashed by the wobble's span (1 +- 0.1), else the drawn scale",
     &isBubble, &holdBaseSize, &giveBack<GameObject, &GameObject::scale>, false},
    {"CollisionShape radius, of a Bubble's or a FoodBubble's circle: the wobble's squash alone",
     "follows the wobble's squash; hits are decided on the server alone, from the server's circle; where the circle "
     "follows the bubble as drawn the copy carries the bubble's base size in its place (its base radius: "
     "NearlyAgreed)",
     [](OvxBase& o) { return isShapeOf(o, &isBubble); }, &holdShapeOfBaseSize<false>, &giveShapeBack, false},
    {"Bubble time left in its state (StateBase::stateLeft)",
     "the server times the pops and sends each change; a client's countdown is a stand-in that never runs out, and "
     "a joiner does not take the copy's value",
     &isClass<classIdOf(L"Bubble")>, &holdAtZero<OvxBase, &OvxBase::stateLeft>,
     &giveBack<OvxBase, &OvxBase::stateLeft>, false},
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

bool drawsOwnSquash(OvxBase& object)
{
    return isSquashed(object);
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
