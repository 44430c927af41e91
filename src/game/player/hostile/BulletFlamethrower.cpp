/*
 * Flies one flame puff along an interpolated motion from its launch point to REACH units ahead.
 * Its burn radius and damage both come from that flight's progress. launch sends a call so each
 * machine runs local_launch. After that, tick advances the motion on every machine. The server
 * ends the puff at the flight's end, burns overlapping crash targets on a timer, and wipes
 * overlapping shots in the bullet layer. Before each burn hit, setDamage's call carries the amount
 * to every machine.
 */
#include "game/player/hostile/BulletFlamethrower.h"

#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyPointer.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/present/InterpolatedVector.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MachineRole.h"
#include "game/player/PlayerInfo.h"
#include "game/player/hostile/HostileShot.h"
#include "game/player/weapons/BulletRules.h"
#include "game/player/weapons/OwnedLaunchCall.h"

#include <algorithm>
#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletFlamethrower, DamageSource, classIdOf(L"BulletFlamethrower"))

namespace {

class FlameCall : public RPC {
public:
    FlameCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &BulletFlamethrower::classRecord; }
    BulletFlamethrower* puff() const { return static_cast<BulletFlamethrower*>(target); }
};

// Owner, x, y, heading; z arrives as 0.
class BulletFlamethrowerLaunchCall : public OwnedLaunchCall<BulletFlamethrower, false> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(BulletFlamethrowerLaunchCall, RPC, classIdOf(L"BulletFlamethrowerLaunchCall"))

class BulletFlamethrowerDamageCall : public FlameCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doInt(value);
    }
    void execute() override { puff()->local_setDamage(value); }
    int value = 0;
};
OVX_DEFINE_CLASS_RAW_ID(BulletFlamethrowerDamageCall, RPC, classIdOf(L"BulletFlamethrowerDamageCall"))

float distanceSquared(const Vector3& a, const Vector3& b)
{
    const Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

} // namespace

BulletFlamethrower::BulletFlamethrower() : motion(std::make_unique<InterpolatedVector>(0, FLIGHT_RATE))
{
    damageKind = KIND_LASER;
    damage = 1;
    bDiesOnHit = true;
    bCountsAsShot = true;
}

BulletFlamethrower::~BulletFlamethrower() = default;

float BulletFlamethrower::progress() const
{
    return std::clamp(motion->t, 0.0f, 1.0f);
}

int32_t BulletFlamethrower::burnDamage() const
{
    // Progress 0 gives 700, 0.5 gives 400, and 1 gives 100. At 0.333 the result is 700 − 199.8 =
    // 500.2, which is truncated to 500.
    return static_cast<int32_t>(std::trunc(700.0f - 600.0f * progress()));
}

void BulletFlamethrower::launch(PlayerInfo* owner, const Vector3& at, float heading_)
{
    BulletFlamethrowerLaunchCall m;
    m.fill(owner, at, heading_);
    m.call(this);
}

void BulletFlamethrower::local_launch(PlayerInfo* owner, const Vector3& at, float heading_)
{
    onLaunch(owner);
    setHeading(heading_);
    motion->value = at;
    motion->from = at;
    // The flight ends 400 units along the launch heading, and the motion restarts at t = 0.
    motion->to = at + headingVector * REACH;
    motion->t = 0.0f;
    position = at;
    update();
}

void BulletFlamethrower::setDamage(int32_t value)
{
    BulletFlamethrowerDamageCall m;
    m.value = value;
    m.call(this);
}

void BulletFlamethrower::local_setDamage(int32_t value)
{
    damage = value;
}

void BulletFlamethrower::tick(double time, double dt)
{
    // In the hold frame the puff neither moves nor burns; only the base tick runs.
    if (ovx && ovx->frameNumber == holdFrame) {
        DamageSource::tick(time, dt);
        return;
    }
    motion->tick(time, dt);
    // Capping t keeps the position from passing the end point and lets the server's end test see
    // exactly 1.
    motion->t = std::min(motion->t, 1.0f);
    position = motion->value;
    update();
    if (onServer()) {
        // The puff is marked dead but still burns and wipes in this frame.
        if (motion->t >= 1.0f)
            bDead = true;
        burnTimer += dt;
        if (burnTimer >= burnInterval) {
            // The timer resets to 0 and drops any leftover time. At 60 frames a second, three
            // frames reach 0.05 s, so the puff burns every third frame.
            burnTimer = 0.0;
            burn();
        }
        wipeEnemyShots();
    }
    DamageSource::tick(time, dt);
}

void BulletFlamethrower::burn()
{
    GameControllerFace* gc = currentGameController();
    if (!gc)
        return;
    const float radius = burnRadius();
    const int32_t amount = burnDamage();
    for (BasicLink* link = gc->crashTargets.firstChild; link; link = link->next) {
        CollisionShape* shape = bullets::candidateShape(link);
        if (!shape)
            continue;
        const float reach = shape->radius + radius;
        // At progress 0.5 the burn radius is 24, so a shape of radius 20 is burned when its centre
        // is within 44.
        if (distanceSquared(position, shape->centre) < reach * reach) {
            // setDamage is called before hit, so hit here runs with this burn's amount already in
            // the damage field.
            setDamage(amount);
            hit(shape);
        }
    }
}

void BulletFlamethrower::wipeEnemyShots()
{
    GameControllerFace* gc = currentGameController();
    OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_BULLET) : nullptr;
    if (!layer)
        return;
    const float radius = burnRadius();
    for (BasicLink* link = layer->firstChild; link; link = link->next) {
        // Links that are not GameObjects, and shots already dead, are skipped.
        auto* shot = dynamic_cast<GameObject*>(static_cast<OvxBase*>(link));
        if (shot && !shot->bDead && distanceSquared(shot->position, position) < radius * radius)
            shot->bDead = true;
    }
}

void BulletFlamethrower::netReplicate(Packet& packet)
{
    DamageSource::netReplicate(packet);
    float values[5] = {motion->from.x, motion->from.y, motion->to.x, motion->to.y, motion->t};
    for (float& v : values)
        packet.doFloat(v);
    // A write needs nothing after the values are sent.
    if (packet.bWriting)
        return;
    if (!motion->acceptReplicated(values[0], values[1], values[2], values[3], values[4])) {
        packet.fail();
        return;
    }
    // The position is rebuilt from the received ends at the clamped progress. From (0,0) to
    // (400,0) at t = 0.25, it gives (100,0).
    motion->value = motion->from + (motion->to - motion->from) * std::clamp(motion->t, 0.0f, 1.0f);
}
