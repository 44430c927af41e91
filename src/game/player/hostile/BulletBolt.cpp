/*
 * A straight-flying enemy bolt. launch sends a message whose execute runs local_launch on every
 * machine, tick moves the bolt and checks hits using hitRadius, so size sets its reach, and
 * netReplicate adds the speed to copies.
 */
#include "game/player/hostile/BulletBolt.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/RuntimeClass.h"
#include "game/objects/NamedResources.h"
#include "game/player/hostile/HostileLaunchCall.h"
#include "game/player/hostile/HostileShot.h"
#include "game/player/weapons/BulletRules.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletBolt, DamageSource, classIdOf(L"BulletBolt"))

namespace {
class BulletBoltLaunchCall : public HostileLaunchCall<BulletBolt> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(BulletBoltLaunchCall, RPC, classIdOf(L"BulletBoltLaunchCall"))
} // namespace

BulletBolt::BulletBolt()
{
    // The bolt deals one point and is spent on its first hit.
    damageKind = 0;
    damage = 1;
    bDiesOnHit = true;
    bCountsAsShot = true;
    animationPhase = hostile::randomPhase();
    // A placeholder until the first frame of the sheet is shown.
    setQuad(skinOrNull(L"debugGroup:0"));
}

BulletBolt::~BulletBolt() = default;

void BulletBolt::setSize(float factor)
{
    size = factor;
    scale = Vector3(factor, factor, 1.0f);
    update();
}

void BulletBolt::launch(const Vector3& at, float heading_, float speed_)
{
    BulletBoltLaunchCall m;
    // fill quantizes the numbers, so the sender launches from the same values its receivers
    // decode.
    m.fill(at, heading_, speed_);
    m.call(this);
}

void BulletBolt::local_launch(const Vector3& at, float heading_, float speed_)
{
    hostile::launchStraight(*this, at, heading_, true);
    // The speed is set after launchStraight, which does not take it.
    speed = speed_;
}

void BulletBolt::tick(double time, double dt)
{
    // Movement and hits use the radius scaled by size, so a size of 2 reaches 16 units.
    hostile::flyStraight(*this, speed, hitRadius(), dt);
    // Frames advance only where client work runs; the server never animates.
    if (ClientOnlyBlock block; !block.bSkip)
        hostile::animateSheet(*this, animation, animationPhase, animationRate, dt);
    DamageSource::tick(time, dt);
}

void BulletBolt::netReplicate(Packet& packet)
{
    DamageSource::netReplicate(packet);
    hostile::replicateSpeed(packet, speed);
}
