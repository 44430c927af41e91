/*
 * A thrown chick shot: launch packs the quantized start into a message whose execute runs
 * local_launch on every machine. That places the shot, sets its heading without turning the sprite
 * and keeps the speed. Each tick the thrown-shot helper moves it before the base tick. Replication
 * adds only the speed to the base part, so spin stays each machine's own draw.
 */
#include "game/player/hostile/BulletLaunchChick.h"

#include "engine/core/RuntimeClass.h"
#include "game/objects/NamedResources.h"
#include "game/player/hostile/HostileLaunchCall.h"
#include "game/player/hostile/HostileShot.h"
#include "game/player/hostile/ThrownShot.h"

#include <numbers>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletLaunchChick, DamageSource, classIdOf(L"BulletLaunchChick"))

namespace {
class BulletLaunchChickLaunchCall : public HostileLaunchCall<BulletLaunchChick> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(BulletLaunchChickLaunchCall, RPC, classIdOf(L"BulletLaunchChickLaunchCall"))
} // namespace

BulletLaunchChick::BulletLaunchChick()
{
    damageKind = 0;
    damage = 1;
    bDiesOnHit = true;
    bCountsAsShot = true;
    // Drawn locally and never replicated, so the tumble on one machine need not match another's.
    spin = hostile::drawSpin(2.0f * std::numbers::pi_v<float>);
    setQuad(skinOrNull(L"chickenLaunch:1"));
}

void BulletLaunchChick::launch(const Vector3& at, float heading_, float speed_)
{
    BulletLaunchChickLaunchCall m;
    m.fill(at, heading_, speed_);
    m.call(this);
}

void BulletLaunchChick::local_launch(const Vector3& at, float heading_, float speed_)
{
    // With false the sprite keeps its rotation and is not turned along the heading.
    hostile::launchStraight(*this, at, heading_, false);
    speed = speed_;
}

void BulletLaunchChick::tick(double time, double dt)
{
    hostile::tickThrown(*this, speed, RADIUS, spin, false, dt);
    DamageSource::tick(time, dt);
}

void BulletLaunchChick::netReplicate(Packet& packet)
{
    DamageSource::netReplicate(packet);
    hostile::replicateSpeed(packet, speed);
}
