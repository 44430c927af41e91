#include "support/OnPurpose.h"

#include "support/KindOf.h"
#include "support/NearlyAgreed.h"

#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "engine/net/NetRole.h"
#include "game/bosses/chicks/BossChick.h"
#include "engine/present/Renderable.h"
#include "game/bosses/chicks/BossInfinichickA.h"
#include "game/bosses/chicks/BossInfinichickB.h"
#include "game/bosses/chicks/BossSuperchickA.h"
#include "game/bosses/chicks/ChickBossBody.h"
#include "game/enemies/astronauts/Astronaut.h"
#include "game/enemies/bubbles/Bubble.h"
#include "game/enemies/bubbles/FoodBubble.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/fences/Fence.h"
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
#include "game/objects/Mover.h"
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
#include "game/player/weapons/OutletContinuous.h"
#include "game/player/weapons/OutletLaser.h"
#include "game/player/satellites/Satellite.h"

#include <algorithm>
#include <cmath>
#include <map>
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
    return kindOf<T>(&o) != nullptr;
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
    auto* satellite = kindOf<Satellite>(&o);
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

// A shape whose owner passes `test`.
bool isShapeOf(OvxBase& o, bool (*test)(OvxBase&))
{
    auto* shape = kindOf<CollisionShape>(&o);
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
        0.0f, 0.0f, mc ? mc->bodyHeading() : 0.0f);
}

} // namespace

// A client that joins while a hit's push moves an enemy: what it shows
// differently.
namespace {

// An object of the higher class with that id or of one derived from it,
// whose own C++ class is a real one (its name hashes to its registered id):
// a suite below the class's library may register a stand-in under the id.
template <uint32_t ID>
bool isRealKindOf(OvxBase& o)
{
    if (!isClass<ID>(o))
        return false;
    static std::map<const std::type_info*, bool> real;
    const std::type_info& type = typeid(o);
    auto found = real.find(&type);
    if (found == real.end()) {
        const std::string name = cppName(type);
        found = real.emplace(&type, classIdOf(std::wstring(name.begin(), name.end())) == o.getClass()->id).first;
    }
    return found->second;
}

// A chicken, chick or astronaut with its flight program: its kick from
// hits and where it stands with no push.
struct Pushable {
    const HitKick* kick = nullptr;
    Vector3 unpushed;
};

bool pushableOf(OvxBase& o, Pushable& out)
{
    const bool bChicken = isRealKindOf<classIdOf(L"Chicken")>(o);
    const bool bChick = !bChicken && isRealKindOf<classIdOf(L"Chick")>(o);
    const bool bAstronaut = !bChicken && !bChick && isRealKindOf<classIdOf(L"Astronaut")>(o);
    if (!bChicken && !bChick && !bAstronaut)
        return false;
    const MoverController* mc = static_cast<Enemy&>(o).getMoverController();
    if (!mc)
        return false;
    if (bChicken) {
        auto& chicken = static_cast<Chicken&>(o);
        out = {&chicken.flinch, chicken.standingWith(*mc, Vector3())};
    } else if (bChick) {
        out = {&static_cast<Chick&>(o).flinch, Chick::standingWith(*mc, Vector3())};
    } else {
        auto& astronaut = static_cast<Astronaut&>(o);
        out = {&astronaut.recoil, astronaut.standingWith(*mc, Vector3())};
    }
    return true;
}

// Kicked by a hit on this machine at least once (a joiner's copy carries no
// kick).
bool wasKicked(const Pushable& p)
{
    const Vector3& k = p.kick->kick();
    return k.x != 0.0f || k.y != 0.0f || k.z != 0.0f;
}

// An enemy whose position holds a push: where it stands without it.
bool isPushed(OvxBase& o, Vector3* unpushed = nullptr)
{
    Pushable p;
    if (!pushableOf(o, p) || !wasKicked(p) || static_cast<GameObject&>(o).position == p.unpushed)
        return false;
    if (unpushed)
        *unpushed = p.unpushed;
    return true;
}

// The pushes the table holds: those of the client compared now with the
// server, while the two machines' copies are written (or every push).
const JoinPushes* heldPushes = nullptr;
bool bEveryPushHeld = false;

// The push of the enemy with this id that the table holds.
const JoinPushes::Push* heldPush(const OvxBase& o)
{
    if (!heldPushes)
        return nullptr;
    auto found = heldPushes->pushes.find(o.objectUID);
    return found != heldPushes->pushes.end() ? &found->second : nullptr;
}

// An enemy whose place shows a push the table holds: where it stands
// without it.
bool isJoinPushed(OvxBase& o, Vector3* unpushed = nullptr)
{
    const JoinPushes::Push* push = bEveryPushHeld ? nullptr : heldPush(o);
    return (bEveryPushHeld || (push && push->bShown)) && isPushed(o, unpushed);
}

bool isJoinPushedEnemy(OvxBase& o)
{
    return isJoinPushed(o);
}

void holdUnpushed(OvxBase& o, HeldValues& held)
{
    auto& e = static_cast<GameObject&>(o);
    held.position = e.position;
    isJoinPushed(o, &e.position);
}

// The transform the enemy has standing at `at`, made afresh there; the
// enemy keeps its own.
Matrix transformAt(GameObject& enemy, const Vector3& at)
{
    const Vector3 stands = std::exchange(enemy.position, at);
    enemy.Renderable::calcXform();
    const Matrix made = enemy.worldMatrix;
    enemy.position = stands;
    enemy.Renderable::calcXform();
    return made;
}

// Where the enemy, with the transform `m`, puts the point `p` of its frame.
Vector3 pointWith(GameObject& enemy, const Matrix& m, const Vector3& p)
{
    const Matrix own = std::exchange(enemy.worldMatrix, m);
    const Vector3 at = enemy.local2world(p);
    enemy.worldMatrix = own;
    return at;
}

// An enemy riding on the frame of a chicken, chick or astronaut: a program
// of one held leg (its point) in that frame.
const Mover* rideOnPushable(OvxBase& o)
{
    auto* e = kindOf<Enemy>(&o);
    const MoverController* mc = e ? e->getMoverController() : nullptr;
    const Mover* held = mc && !mc->getActiveMover() ? mc->getHeldMover() : nullptr;
    Enemy* frame = held ? held->getTarget() : nullptr;
    Pushable p;
    return frame && pushableOf(*frame, p) ? held : nullptr;
}

// A rider on the frame of an enemy whose push the table holds, as its turn
// found the frame: where it stands without the push. A rider that has its
// turn after its frame's enemy stands on the enemy's place of this frame,
// one that has it before on the place of the frame before. Where every push
// is held, at its point in the frame, which every machine shares.
bool isJoinPushedRider(OvxBase& o, Vector3* at = nullptr)
{
    const Mover* ride = rideOnPushable(o);
    Enemy* frame = ride ? ride->getTarget() : nullptr;
    if (frame && bEveryPushHeld) {
        if (at)
            *at = ride->position;
        return true;
    }
    const JoinPushes::Push* push = frame ? heldPush(*frame) : nullptr;
    if (!push)
        return false;
    const bool bAfter = static_cast<GameObject&>(o).position == frame->local2world(ride->position);
    if (bAfter ? !push->bShown : !push->bShownBefore)
        return false;
    if (at)
        *at = pointWith(*frame, bAfter ? push->now : push->before, ride->position);
    return true;
}

bool isJoinPushedRiderEnemy(OvxBase& o)
{
    return isJoinPushedRider(o);
}

void holdRiderUnpushed(OvxBase& o, HeldValues& held)
{
    auto& e = static_cast<GameObject&>(o);
    held.position = e.position;
    isJoinPushedRider(o, &e.position);
}

// Where the owner would put its shape's centre standing at `at`: its
// transform made afresh there, then restored.
Vector3 centreWithOwnerAt(CollisionShape& shape, GameObject& owner, const Vector3& at)
{
    return pointWith(owner, transformAt(owner, at), shape.offset);
}

// The shape's owner.
GameObject* shapeOwner(OvxBase& o)
{
    auto* shape = kindOf<CollisionShape>(&o);
    return shape ? shape->getOwner() : nullptr;
}

// Where the shape's owner stands on the client compared, where the table
// holds it (a pushed enemy or a rider on one).
bool heldOwnerPlace(GameObject& owner, Vector3& at)
{
    return isJoinPushed(owner, &at) || isJoinPushedRider(owner, &at);
}

bool isShapeOnPushedOrRider(OvxBase& o)
{
    Vector3 at;
    GameObject* owner = shapeOwner(o);
    return owner && heldOwnerPlace(*owner, at);
}

void holdShapeUnpushed(OvxBase& o, HeldValues& held)
{
    auto& shape = static_cast<CollisionShape&>(o);
    GameObject& owner = *shape.getOwner();
    Vector3 at;
    heldOwnerPlace(owner, at);
    held.position = std::exchange(shape.centre, centreWithOwnerAt(shape, owner, at));
}

// A fence whose turn placed it between its endpoints as they stand, one of
// which a push the table holds moves (a fence still waiting to be let in
// keeps the place it was made at): its beam as it would run between them
// unpushed.
bool isFenceOnPushed(OvxBase& o)
{
    if (!isRealKindOf<classIdOf(L"Fence")>(o))
        return false;
    auto& fence = static_cast<Fence&>(o);
    auto* a = kindOf<GameObject>(fence.endpointA.target);
    auto* b = kindOf<GameObject>(fence.endpointB.target);
    if (!a || !b || !(isJoinPushed(*a) || isJoinPushed(*b)))
        return false;
    const float angle = Fence::beamAngleFrom(a->position, b->position);
    return fence.rotation.z == angle && fence.position == Fence::beamStart(a->position, angle, fence.margin);
}

void holdFenceUnpushed(OvxBase& o, HeldValues& held)
{
    auto& fence = static_cast<Fence&>(o);
    auto& a = static_cast<GameObject&>(*fence.endpointA.target);
    auto& b = static_cast<GameObject&>(*fence.endpointB.target);
    Vector3 from = a.position;
    Vector3 to = b.position;
    isJoinPushed(a, &from);
    isJoinPushed(b, &to);
    const float angle = Fence::beamAngleFrom(from, to);
    held.position = std::exchange(fence.position, Fence::beamStart(from, angle, fence.margin));
    held.times[0] = std::exchange(fence.rotation.z, angle);
}

void giveFenceBack(OvxBase& o, const HeldValues& held)
{
    auto& fence = static_cast<Fence&>(o);
    fence.position = held.position;
    fence.rotation.z = static_cast<float>(held.times[0]);
}

// The enemy whose key glow this is, found among the role's objects.
Enemy* carrierOf(OvxBase& glow)
{
    auto* role = static_cast<NetRole*>(NetRoleBase::current);
    if (!role)
        return nullptr;
    for (const auto& [id, object] : role->objectMap)
        if (auto* e = kindOf<Enemy>(object); e && e->keyGlow.target == &glow)
            return e;
    return nullptr;
}

// A glow standing on a carrier a push the table holds moves.
bool isGlowOnPushed(OvxBase& o)
{
    if (!is<KeyCarrierGlow>(o) || (!heldPushes && !bEveryPushHeld))
        return false;
    Enemy* carrier = carrierOf(o);
    return carrier && static_cast<GameObject&>(o).position == carrier->position && isJoinPushed(*carrier);
}

void holdGlowUnpushed(OvxBase& o, HeldValues& held)
{
    auto& glow = static_cast<GameObject&>(o);
    held.position = glow.position;
    isJoinPushed(*carrierOf(o), &glow.position);
}

// The kick as it eases on each machine (the kick as it started, where it is
// now); null for another kind of object.
const HitKick* kickOf(OvxBase* o)
{
    Pushable p;
    return o && pushableOf(*o, p) ? p.kick : nullptr;
}

// The two pushes stand alike now. Kicks that have eased out on both
// machines leave nothing apart, whatever each started from: the next hit
// kicks the enemy alike on both, and one a machine lacks shows.
bool sameKick(const HitKick& a, const HitKick& b)
{
    return a.value() == b.value();
}

} // namespace

void JoinPushes::joined(NetRole& server, NetRole& client)
{
    pushes.clear();
    for (const auto& [id, o] : server.objectMap) {
        Pushable p;
        const HitKick* there = kickOf(client.lookupObject(id));
        if (!there || !pushableOf(*o, p))
            continue;
        // A kick that started in this frame the client took too; one that
        // started before it the client lacks. The enemy places itself
        // before its kick eases, so its place shows the kick as it was
        // after the frame before.
        auto& enemy = static_cast<GameObject&>(*o);
        const bool bApart = !sameKick(*p.kick, *there);
        if (!bApart && enemy.position == p.unpushed)
            continue;
        Push& push = pushes[id];
        push.bApart = bApart;
        push.bShown = enemy.position != p.unpushed;
        push.now = transformAt(enemy, p.unpushed);
    }
}

void JoinPushes::frame(NetRole& server, NetRole& client)
{
    for (auto it = pushes.begin(); it != pushes.end();) {
        Push& push = it->second;
        push.bShownBefore = push.bShown;
        push.bShown = push.bApart;
        push.before = push.now;
        push.bApart = false;
        OvxBase* o = server.lookupObject(it->first);
        const HitKick* there = kickOf(client.lookupObject(it->first));
        Pushable p;
        if (o && there && pushableOf(*o, p)) {
            // A hit that lands while the enemy's places differ kicks it from
            // each machine's place, so the two kicks part again.
            push.bApart = !sameKick(*p.kick, *there);
            push.now = transformAt(static_cast<GameObject&>(*o), p.unpushed);
        }
        it = push.bApart || push.bShown || push.bShownBefore ? std::next(it) : pushes.erase(it);
    }
}

JoinPushes::Held::Held(const JoinPushes& pushes)
{
    heldPushes = &pushes;
}

JoinPushes::Held::~Held()
{
    heldPushes = nullptr;
}

JoinPushes::EveryPushHeld::EveryPushHeld()
{
    bEveryPushHeld = true;
}

JoinPushes::EveryPushHeld::~EveryPushHeld()
{
    bEveryPushHeld = false;
}

namespace {

// The classes that ask at once for the state 0 after a timed request, or for
// the state they have asked for ahead.
bool asksAtOnceAroundATimedRequest(OvxBase& o)
{
    return isExactly<classIdOf(L"BossSuperchickA")>(o) || isExactly<classIdOf(L"BossInfinichickA")>(o) ||
           isExactly<classIdOf(L"BossInfinichickB")>(o) || isExactly<classIdOf(L"ShipEnemy")>(o);
}

bool isInfinichickB(OvxBase& o)
{
    return isExactly<classIdOf(L"BossInfinichickB")>(o);
}

int32_t attacksOf(OvxBase& o)
{
    return isInfinichickB(o) ? static_cast<BossInfinichickB&>(o).attackCounter : 0;
}

// The requests the table holds: those of the client compared now with the
// server, while the two machines' views and copies are made.
const JoinRequests* heldRequests = nullptr;

const JoinRequests::Apart* heldRequest(const OvxBase& o)
{
    if (!heldRequests)
        return nullptr;
    auto found = heldRequests->apart.find(o.objectUID);
    return found != heldRequests->apart.end() ? &found->second : nullptr;
}

bool isJoinRequestApart(OvxBase& o)
{
    return heldRequest(o) != nullptr;
}

void holdServersState(OvxBase& o, HeldValues& held)
{
    const JoinRequests::Apart& apart = *heldRequest(o);
    held.times[0] = std::exchange(o.state, apart.state);
    if (isInfinichickB(o))
        held.times[1] = std::exchange(static_cast<BossInfinichickB&>(o).attackCounter, apart.attacks);
}

void giveStateBack(OvxBase& o, const HeldValues& held)
{
    o.state = static_cast<int>(held.times[0]);
    if (isInfinichickB(o))
        static_cast<BossInfinichickB&>(o).attackCounter = static_cast<int32_t>(held.times[1]);
}

} // namespace

void JoinRequests::joined(NetRole& server, PipeClient& client)
{
    apart.clear();
    if (!client.link)
        return;
    const auto& read = client.link->requestsAsRead;
    for (const auto& [id, request] : client.link->requestsAtJoin) {
        OvxBase* o = server.lookupObject(id);
        auto copied = read.find(id);
        if (o && copied != read.end() && copied->second != request && asksAtOnceAroundATimedRequest(*o))
            apart[id];
    }
    frame(server, client);
}

void JoinRequests::frame(NetRole& server, NetRole& client)
{
    for (auto it = apart.begin(); it != apart.end();) {
        OvxBase* there = server.lookupObject(it->first);
        OvxBase* here = client.lookupObject(it->first);
        if (!there || !here || (there->stateGoto == here->stateGoto && there->state == here->state &&
                                attacksOf(*there) == attacksOf(*here))) {
            it = apart.erase(it);
            continue;
        }
        it->second.state = there->state;
        it->second.attacks = attacksOf(*there);
        ++it;
    }
}

JoinRequests::Held::Held(const JoinRequests& requests)
{
    heldRequests = &requests;
}

JoinRequests::Held::~Held()
{
    heldRequests = nullptr;
}

// The scroll turns the server's state machine starts.
namespace {

GameController* viewedController()
{
    auto* role = static_cast<NetRole*>(NetRoleBase::current);
    auto* root = role ? kindOf<MyRootObject>(role->root) : nullptr;
    return root ? root->getController() : nullptr;
}

// The viewed machine's scroll turn, while one its state machine started is
// under way on it. A client's never trails the server's (it is a frame's
// advance ahead, or with the server after a join in the turn), so the
// server's holds outlast its clients' by that frame at most, in which a
// client's turn stands at the end the holds give.
bool isTurnUnderWay()
{
    const GameController* gc = viewedController();
    return gc && NearlyAgreed::isStateMachineTurnUnderWay(*gc);
}

bool isControllerInStateMachineTurn(OvxBase& o)
{
    return is<GameController>(o) && NearlyAgreed::isStateMachineTurnUnderWay(static_cast<GameController&>(o));
}

// The direction the turn ends at, as the machine's own turn ends it: its
// target wrapped, eased to progress 1.
float turnEnd(const InterpolatedValue& turn)
{
    return InterpolatedValue::interpolate(turn.type, turn.from, InterpolatedValue::wrapAngle(turn.to), 1.0f);
}

// The turn as it ends: progress 1, its target wrapped (as the end wraps it).
void holdTurnAtItsEnd(OvxBase& o, HeldValues& held)
{
    InterpolatedValue& turn = static_cast<GameController&>(o).scrollAngle;
    held.times[0] = std::exchange(turn.t, 1.0f);
    held.times[1] = std::exchange(turn.to, InterpolatedValue::wrapAngle(turn.to));
}

void giveScrollTurnBack(OvxBase& o, const HeldValues& held)
{
    InterpolatedValue& turn = static_cast<GameController&>(o).scrollAngle;
    turn.t = static_cast<float>(held.times[0]);
    turn.to = static_cast<float>(held.times[1]);
}

bool followsStateMachineTurn(OvxBase& o)
{
    return (is<PlayerObject>(o) || is<Satellite>(o)) && isTurnUnderWay();
}

// The heading and the turn (each takes the heading) at the turn's end.
void holdHeadingAtTurnEnd(OvxBase& o, HeldValues& held)
{
    auto& g = static_cast<GameObject&>(o);
    const float end = turnEnd(viewedController()->scrollAngle);
    held.times[0] = std::exchange(g.heading, end);
    held.times[1] = std::exchange(g.rotation.z, end);
}

// A weapon's outlet aims along its ship's heading plus its own offset.
bool aimsWithStateMachineTurn(OvxBase& o)
{
    return (is<OutletLaser>(o) || is<OutletContinuous>(o)) && isTurnUnderWay();
}

// Its heading (and a turn that follows it) as the ship's at the turn's end
// gives it.
void holdAimAtTurnEnd(OvxBase& o, HeldValues& held)
{
    auto& g = static_cast<GameObject&>(o);
    auto* laser = kindOf<OutletLaser>(&o);
    const float offset = laser ? laser->angleOffset : static_cast<OutletContinuous&>(o).angleOffset;
    const float end = turnEnd(viewedController()->scrollAngle) + offset;
    held.times[0] = g.heading;
    held.times[1] = g.rotation.z;
    if (g.rotation.z == g.heading)
        g.rotation.z = end;
    g.heading = end;
}

void giveHeadingBack(OvxBase& o, const HeldValues& held)
{
    auto& g = static_cast<GameObject&>(o);
    g.heading = static_cast<float>(held.times[0]);
    g.rotation.z = static_cast<float>(held.times[1]);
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
     "it between the server's updates; the server places it before its weapon kicks it in its turn, and eases such "
     "a kick one advance behind the clients, which take it before their turn, until the ease ends (DrawnShips "
     "compares where each machine draws it, and its recoil, every frame: the recoil within exactly that advance)",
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
    {"ShipAttachment position (warp-in ring, orbiters)",
     "rides on the ship where each machine draws it, but for the warp-in ring on the server, which never moves and "
     "is drawn nowhere (DrawnShips compares its offset from the ship every frame, each client's ring against where "
     "the server has the ship)",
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
         auto* satellite = kindOf<Satellite>(&o);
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
     "set); NearlyAgreed checks it every frame within one frame's step of the server's time in the state (a "
     "joiner's of its own time since its arrival)",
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
     "client's angle at its arrival, before the shell's turn of that frame (the server's hit came after it), and as "
     "a client joins each machine takes its own copy's 16-bit angle, a client then a frame's turn ahead from its "
     "own; NearlyAgreed compares it every frame (the server's or a frame's turn ahead, or since a join within the "
     "copies' rounding until the next spin message)",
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

    // A client that joins while a hit's push moves an enemy: a copy carries
    // no flinch or knock-back, so for the rest of that push (a quarter
    // second) the joiner shows the enemy, and what rides on it, where the
    // enemy's flight program, flap or breathing puts it without the push;
    // and a hit that lands on it meanwhile kicks it from each machine's own
    // place. Held on that client and on the server while their copies are
    // compared (JoinPushes); every other client compares the pushes
    // exactly.
    {"Chicken, Chick and Astronaut position, while a hit's push (the flinch, the knock-back) moves it apart on a "
     "client that joined while the push was under way",
     "the push is not in the copy: a client that joins mid-push shows the enemy unpushed for the rest of it, a "
     "quarter second, and a hit that lands meanwhile kicks it from each machine's place, until the kicks agree; held "
     "at the position less the push, where the flight program and the flap or the breathing put it on every machine",
     &isJoinPushedEnemy, &holdUnpushed, &giveBack<GameObject, &GameObject::position>, true},
    {"KeyCarrierGlow position, on a carrier such a push moves",
     "the glow stands on its carrier, which that client shows otherwise; held on the carrier less the push",
     &isGlowOnPushed, &holdGlowUnpushed, &giveBack<GameObject, &GameObject::position>, true},
    {"Enemy position, of one whose flight program is a point in the frame of an enemy such a push moves (a shield "
     "round a chicken)",
     "it stands on that enemy's place as its turn found it, which that client shows otherwise; held at its point in "
     "the enemy's frame less the push (of this frame where it has its turn after the enemy, of the frame before "
     "where it has it before)",
     &isJoinPushedRiderEnemy, &holdRiderUnpushed, &giveBack<GameObject, &GameObject::position>, true},
    {"Fence position and turn, between endpoints such a push moves",
     "the beam runs between its endpoints as the fence's turn finds them, which that client shows otherwise; held "
     "where it runs between the endpoints less their pushes",
     &isFenceOnPushed, &holdFenceUnpushed, &giveFenceBack, true},
    {"CollisionShape centre, of a shape on one of those enemies or riders",
     "follows its owner; held where the owner held as above puts it (hits are decided on the server alone, from the "
     "server's circles)",
     &isShapeOnPushedOrRider, &holdShapeUnpushed, &giveBack<CollisionShape, &CollisionShape::centre>, false},

    // A client that joins while the server has a state asked for ahead: a
    // copy carries no request, so the next request may be taken on one of
    // the two machines alone (JoinRequests).
    {"BossSuperchickA, BossInfinichickA, ShipEnemy and BossInfinichickB state, and BossInfinichickB attackCounter, "
     "on a client that joined while the server's request (stateGoto) differed from the one its copy left it",
     "a copy carries no request: the joiner passes over the re-arm state 0 that the next shot of a burst asks for at "
     "once (its request being the copy's 0), and shows the shot until the shot after it; it takes the infinite chick "
     "B's attack, asked for at once while the server waits for it, at once, and counts it again when the server's "
     "comes, until the round's wander; held at the server's for that client and object alone, until the two "
     "machines' requests, states and counts agree again",
     &isJoinRequestApart, &holdServersState, &giveStateBack, false},

    // The scroll turns the server's state machine starts: the controller
    // advances the scroll before its state machine runs in its frame, so a
    // turn the machine starts takes its first advance on the server in the
    // next frame, while a client, which takes the turn's call before its own
    // frame, advances it in that frame. Held while the turn is under way on
    // the machine; NearlyAgreed checks them every frame within the turn's
    // advance of a frame, DrawnShips the ships' headings.
    {"GameController scroll turn's progress and target (scrollAngle.t and to), while a turn the state machine "
     "started (a wave's start, a chapter's, hyperspace) is under way",
     "the server stands one frame's advance behind its clients until the turn ends, and wraps the target as it ends "
     "a frame after them (a story that pauses the game in the turn's first frame keeps them together, as does a "
     "join in the turn); held at the turn's end, NearlyAgreed checks them within a frame's advance",
     &isControllerInStateMachineTurn, &holdTurnAtItsEnd, &giveScrollTurnBack, false},
    {"PlayerObject and Satellite heading and turn (rotation), while a scroll turn the state machine started is under "
     "way",
     "they follow the scroll direction, which the server's turn has one frame's advance behind its clients'; held at "
     "the turn's end, checked within the turn's advance of a frame (DrawnShips the ships', NearlyAgreed the "
     "satellites')",
     &followsStateMachineTurn, &holdHeadingAtTurnEnd, &giveHeadingBack, false},
    {"OutletLaser and OutletContinuous (the weapons' outlets) heading, while a scroll turn the state machine started "
     "is under way",
     "an outlet aims along its ship's heading plus its own offset, and the ship's heading follows the scroll "
     "direction, one frame's advance behind on the server; held at the turn's end plus the offset, NearlyAgreed "
     "checks it within the turn's advance of a frame",
     &aimsWithStateMachineTurn, &holdAimAtTurnEnd, &giveHeadingBack, false},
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

bool isEggShell(OvxBase& object)
{
    return isRealKind<classIdOf(L"EggShell")>(object);
}

void leaveOutOnPurpose(OvxBase& object, ObjectView& view)
{
    // The view holds the state where the table holds it (JoinRequests).
    if (const JoinRequests::Apart* apart = heldRequest(object))
        view.state = apart->state;
    for (const OnPurpose& entry : ON_PURPOSE)
        if (entry.bPosition && entry.applies(object)) {
            // The view holds the position where the entry holds it.
            HeldValues held;
            entry.hold(object, held);
            const Vector3 at = static_cast<Renderable&>(object).position;
            entry.giveBack(object, held);
            view.x = at.x;
            view.y = at.y;
            view.z = at.z;
        }
}
