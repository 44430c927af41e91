/*
 * Runs the blast's circle on the server and carries its effects to every machine as calls.
 * construct sends the parameters and local_construct stores them on each machine; on the server it
 * also copies into targets the controller's crash targets that are live, active, on screen and
 * tangible. tick then raises progress by growthRate per second, widens the radius to maxRadius
 * times progress and sends one hit call for each listed shape it reaches, marking that holder so
 * the next tick removes it. local_hitShape applies the damage to the shape's owner and adds what
 * was dealt to the owning player's total.
 */
#include "game/enemies/hazards/Shockwave.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/ObjectRefHolder.h"
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/core/SystemUtils.h"
#include "engine/net/NetRole.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MachineRole.h"
#include "game/objects/PlayerInfoFace.h"
#include "game/player/PlayerInfo.h"

#include <algorithm>
#include <climits>
#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(Shockwave, GameObject, classIdOf(L"Shockwave"))

namespace {

// True only for a non-null object whose runtime class is CollisionShape or one derived from it;
// both calls and tick use it to vet references.
bool isShape(const OvxBase* object)
{
    return object && object->getClass()->isKindOf(&CollisionShape::classRecord);
}

// owner (reference), x, y, radius (16-bit floats), start, end, flags
// (varints), growth rate (16-bit float).
class ShockwaveConstructCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    ShockwaveConstructCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Shockwave::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doPointer2(owner);
        p.doFloat(x);
        p.doFloat(y);
        p.doFloat(radius);
        p.doInt(start);
        p.doInt(end);
        p.doInt(flags);
        p.doFloat(rate);
    }
    // The owner is a player or none.
    bool isAcceptable() const override
    {
        // A packet with a non-finite position, radius or rate is refused here, so local_construct
        // never stores one.
        return RPC::isAcceptable() && (!owner || PlayerInfoFace::isPlayer(owner)) && std::isfinite(x) &&
               std::isfinite(y) && std::isfinite(radius) && std::isfinite(rate);
    }
    void execute() override
    {
        // flags travels as a signed varint and is cast back to the unsigned flag word here.
        static_cast<Shockwave*>(target)->local_construct(owner, Vector3(x, y, 0.0f), radius, start, end,
                                                         static_cast<uint32_t>(flags), rate);
    }
    OvxBase* owner = nullptr;
    float x = 0.0f, y = 0.0f, radius = 0.0f, rate = 0.0f;
    int start = 0, end = 0, flags = 0;
};
OVX_DEFINE_CLASS(ShockwaveConstructCall, RPC)

// shape (reference), damage (varint), x, y (16-bit floats).
class ShockwaveHitCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    ShockwaveHitCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Shockwave::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doPointer2(shape);
        p.doInt(damage);
        p.doFloat(x);
        p.doFloat(y);
    }
    // The shape, when it is still there, is a shape.
    bool isAcceptable() const override
    {
        // A null shape passes, since the shape may be gone by the time the call arrives;
        // local_hitShape then does nothing.
        return RPC::isAcceptable() && (!shape || isShape(shape)) && std::isfinite(x) && std::isfinite(y);
    }
    void execute() override { static_cast<Shockwave*>(target)->local_hitShape(shape, damage, Vector3(x, y, 0.0f)); }
    OvxBase* shape = nullptr;
    int damage = 0;
    float x = 0.0f, y = 0.0f;
};
OVX_DEFINE_CLASS(ShockwaveHitCall, RPC)

} // namespace

Shockwave::Shockwave() = default;

void Shockwave::construct(OvxBase* owner, const Vector3& at, float radius, int32_t start, int32_t end,
                          uint32_t flags, float rate)
{
    ShockwaveConstructCall m;
    m.owner = owner;
    m.x = wireFloat(m, at.x);
    m.y = wireFloat(m, at.y);
    m.radius = wireFloat(m, radius);
    m.start = start;
    m.end = end;
    m.flags = static_cast<int>(flags);
    m.rate = wireFloat(m, rate);
    m.call(this);
}

void Shockwave::local_construct(OvxBase* owner, const Vector3& at, float radius, int32_t start, int32_t end,
                                uint32_t flags, float rate)
{
    setPlayerOwner(owner);
    position = at;
    update();
    maxRadius = radius;
    startDamage = start;
    endDamage = end;
    damageFlags = flags;
    growthRate = rate;
    // Only the server builds the target list; clients keep targets empty, and netReplicate does
    // not send it.
    if (ServerOnlyBlock block; !block.bSkip) {
        OVX_ASSERT_TEXT(THEROLE->isServer, L"THEROLE->isServer()");
        GameControllerFace* gc = currentGameController();
        // With no controller the list stays empty, so the blast grows and dies without hitting
        // anything.
        if (!gc)
            return;
        for (BasicLink* link = gc->crashTargets.firstChild; link; link = link->next) {
            auto* entry = static_cast<OvxBase*>(link);
            auto* holder = entry->bDead ? nullptr : dynamic_cast<ObjectRefHolder*>(entry);
            OvxBase* target = holder ? holder->ref.target : nullptr;
            if (!isShape(target) || target->bDead)
                continue;
            auto* shape = static_cast<CollisionShape*>(target);
            GameObject* shapeOwner = shape->getOwner();
            // The list is fixed at this moment: a shape that is inactive, off screen or has an
            // intangible owner now is never added, even if it qualifies later while the circle
            // grows.
            if (shape->bActive && shape->bOnScreen && shapeOwner && !shapeOwner->bIntangible)
                targets.addChild(new ObjectRefHolder(shape));
        }
    }
}

int32_t Shockwave::currentDamage() const
{
    // Linear in progress: start 100, end 20 and progress 0.25 give -80 times 0.25 plus 100, that
    // is 80.
    const float d = static_cast<float>(endDamage - startDamage) * progress + static_cast<float>(startDamage);
    if (!std::isfinite(d))
        return 0;
    // INT32_MAX is not representable as a float and rounds up to 2^31, whose conversion to int32_t
    // overflows; 2147483520 is the largest float below it, so the cast stays in range.
    return static_cast<int32_t>(std::clamp(d, static_cast<float>(INT_MIN), 2147483520.0f));
}

void Shockwave::tick(double, double dt)
{
    ServerOnlyBlock block;
    if (block.bSkip || bDead)
        return;
    // Growth is rate times elapsed time: a rate of 2 per second and dt 0.1 add 0.2, so the circle
    // reaches full size after half a second.
    progress = static_cast<float>(static_cast<double>(progress) + growthRate * dt);
    // The tick that reaches 1 still runs its hits below at the full radius.
    if (progress >= 1.0f) {
        bDead = true;
        progress = 1.0f;
    }
    // A blast with no player owner still grows and dies but hits nothing.
    if (!getPlayerOwnerObject())
        return;
    const float r = maxRadius * progress;
    const int32_t damage = currentDamage();
    for (BasicLink* link = targets.firstChild; link;) {
        auto* holder = static_cast<OvxBase*>(link);
        // The next link is taken before destroy, so removing this holder does not break the walk.
        link = link->next;
        // Holders marked after a hit on an earlier tick are removed here.
        if (holder->bDead) {
            holder->destroy();
            continue;
        }
        auto* ref = dynamic_cast<ObjectRefHolder*>(holder);
        OvxBase* target = ref ? ref->ref.target : nullptr;
        if (!isShape(target) || target->bDead)
            continue;
        auto* shape = static_cast<CollisionShape*>(target);
        GameObject* owner = shape->getOwner();
        // Unlike at construction, being on screen is not checked again here, only activity, the
        // owner and tangibility.
        if (!shape->bActive || !owner || owner->bIntangible)
            continue;
        const Vector3 d = position - shape->centre;
        const float reach = r + shape->radius;
        // A strict test in three dimensions: radius 50 and shape radius 10 give reach 60, so a
        // centre 59 away (3600 greater than 3481) is hit and one exactly 60 away is not.
        if (reach * reach > d.x * d.x + d.y * d.y + d.z * d.z) {
            // Marking the holder before the call means each holder yields at most one hit, even if
            // its shape stays within reach.
            holder->bDead = true;
            hitShape(shape, damage, shape->centre);
        }
    }
}

void Shockwave::netReplicate(Packet& packet)
{
    GameObject::netReplicate(packet);
    float radius = maxRadius;
    int start = startDamage;
    int end = endDamage;
    int flags = static_cast<int>(damageFlags);
    // growthRate is a double but crosses the wire as a float, so a client holds the float-rounded
    // rate.
    float rate = static_cast<float>(growthRate);
    float p = progress;
    packet.doFloat(radius);
    packet.doInt(start);
    packet.doInt(end);
    packet.doInt(flags);
    packet.doFloat(rate);
    packet.doFloat(p);
    // Writing needs nothing more; a read that has already failed leaves the fields as they were.
    if (packet.bWriting || packet.bError)
        return;
    // Any non-finite value fails the whole packet, and nothing that was read is stored.
    if (!std::isfinite(radius) || !std::isfinite(rate) || !std::isfinite(p)) {
        packet.fail();
        return;
    }
    maxRadius = radius;
    startDamage = start;
    endDamage = end;
    damageFlags = static_cast<uint32_t>(flags);
    growthRate = rate;
    progress = p;
}

void Shockwave::hitShape(OvxBase* shape, int32_t damage, const Vector3& at)
{
    ShockwaveHitCall m;
    m.shape = shape;
    m.damage = damage;
    m.x = wireFloat(m, at.x);
    m.y = wireFloat(m, at.y);
    m.call(this);
}

void Shockwave::local_hitShape(OvxBase* shape, int32_t damage, const Vector3& at)
{
    // A shape (or its owner) gone by the time the call arrives takes nothing.
    auto* target = isShape(shape) ? static_cast<CollisionShape*>(shape) : nullptr;
    // A shape with no owner takes no damage, and nothing is credited to the player.
    GameObject* victim = target ? target->getOwner() : nullptr;
    if (!victim)
        return;
    const int dealt = victim->takeDamage(this, damage, damageFlags, at, target);
    if (auto* player = dynamic_cast<PlayerInfo*>(getPlayerOwnerObject())) {
        // The sum is taken in 64 bits and clamped: a total of INT32_MAX minus 5 plus 10 dealt
        // stays at INT32_MAX instead of wrapping.
        const int64_t sum = static_cast<int64_t>(player->damageDealt) + dealt;
        player->damageDealt = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    }
}
