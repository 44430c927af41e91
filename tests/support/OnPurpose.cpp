#include "support/OnPurpose.h"

#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "engine/net/NetRole.h"
#include "engine/present/Renderable.h"
#include "game/bosses/chicks/BossInfinichickA.h"
#include "game/bosses/chicks/BossSuperchickA.h"
#include "game/enemies/hazards/Feather.h"
#include "game/enemies/hazards/Shockwave.h"
#include "game/enemies/wingman/ShipEnemy.h"
#include "game/flow/GameController.h"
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

#include <cmath>
#include <string>
#include <type_traits>
#include <typeinfo>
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

// The chick bosses, squashed by a hit on the clients alone.
bool isSquashedChickBoss(OvxBase& o)
{
    return isClass<classIdOf(L"BossChick")>(o) || isClass<classIdOf(L"BossInfinichick")>(o) ||
           isClass<classIdOf(L"BossSuperchick")>(o);
}

// A shape whose owner passes `test`.
bool isShapeOf(OvxBase& o, bool (*test)(OvxBase&))
{
    auto* shape = dynamic_cast<CollisionShape*>(&o);
    GameObject* owner = shape ? shape->getOwner() : nullptr;
    return owner && test(*owner);
}

bool isChick(OvxBase& o)
{
    return isClass<classIdOf(L"Chick")>(o);
}

bool isBubble(OvxBase& o)
{
    return isClass<classIdOf(L"Bubble")>(o) || isClass<classIdOf(L"FoodBubble")>(o);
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
     "it between the server's updates; the server places it before its weapon kicks it in its turn (DrawnShips "
     "compares where each machine draws it, and its recoil, every frame)",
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
    {"Chick scale", "the squash follows its flap phase, which comes from each machine's private generator", &isChick,
     &holdAtZero<GameObject, &GameObject::scale>, &giveBack<GameObject, &GameObject::scale>, false},
    {"CollisionShape radius, of a Chick's circle",
     "follows the chick's squash; hits are decided on the server alone, from the server's circle",
     [](OvxBase& o) { return isShapeOf(o, &isChick); }, &holdAtZero<CollisionShape, &CollisionShape::radius>,
     &giveBack<CollisionShape, &CollisionShape::radius>, false},
    {"ShipAttachment position (warp-in ring, orbiters)",
     "rides on the ship where each machine draws it (DrawnShips compares its offset from the ship every frame)",
     &is<ShipAttachment>, &holdAtZero<GameObject, &GameObject::position>,
     &giveBack<GameObject, &GameObject::position>, true},
    {"Dock position, and a docked Satellite's",
     "rides on the ship's target where each machine draws it (DrawnShips compares its offset from the target every "
     "frame, a gliding satellite's by the share of its glide done)",
     [](OvxBase& o) { return is<Dock>(o) || isDockedSatellite(o); },
     &holdAtZero<Renderable, &Renderable::position>, &giveBack<Renderable, &Renderable::position>, true},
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
    {"Chick boss (chick, super chick, infinite chick) scale",
     "a hit squashes the body through the hit reaction, which runs on the clients alone: the server keeps it at 0 "
     "and its squash follows the bob only",
     &isSquashedChickBoss, &holdAtZero<GameObject, &GameObject::scale>, &giveBack<GameObject, &GameObject::scale>,
     false},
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
     "the catch before its turn, with the drift not made); DrawnShips compares the glide, its start within that "
     "frame's drift",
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
     "squash of the frame before; it sizes the drawn corona only",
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
    {"Bubble and FoodBubble scale",
     "the wobble's squash, a look: a copy does not carry the wobble (a joiner's bubble is still), and a hit lands on "
     "a client before the bubble's turn of that frame, on the server after it",
     &isBubble, &holdAtZero<GameObject, &GameObject::scale>, &giveBack<GameObject, &GameObject::scale>, false},
    {"CollisionShape radius, of a Bubble's or a FoodBubble's circle",
     "follows the wobble's squash; hits are decided on the server alone, from the server's circle",
     [](OvxBase& o) { return isShapeOf(o, &isBubble); }, &holdAtZero<CollisionShape, &CollisionShape::radius>,
     &giveBack<CollisionShape, &CollisionShape::radius>, false},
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

void leaveOutOnPurpose(OvxBase& object, ObjectView& view)
{
    for (const OnPurpose& entry : ON_PURPOSE)
        if (entry.bPosition && entry.applies(object))
            view.bHasPosition = false, view.x = view.y = view.z = 0.0f;
}
