/*
 * A thrown chicken shot with the same flow as the chick. launch sends the quantized position,
 * heading and speed, and every machine's local_launch places and aims it without turning the
 * sprite. The thrown-shot helper moves it each tick before the damage-source tick. Only the speed
 * is replicated beyond the base part, leaving the spin to each machine.
 */
#include "game/player/hostile/BulletLaunchChicken.h"

#include "engine/core/RuntimeClass.h"
#include "game/objects/NamedResources.h"
#include "game/player/hostile/HostileLaunchCall.h"
#include "game/player/hostile/HostileShot.h"
#include "game/player/hostile/ThrownShot.h"

#include <numbers>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletLaunchChicken, DamageSource, classIdOf(L"BulletLaunchChicken"))

namespace {
class BulletLaunchChickenLaunchCall : public HostileLaunchCall<BulletLaunchChicken> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(BulletLaunchChickenLaunchCall, RPC, classIdOf(L"BulletLaunchChickenLaunchCall"))
} // namespace

BulletLaunchChicken::BulletLaunchChicken()
{
    damageKind = 0;
    damage = 1;
    bDiesOnHit = true;
    bCountsAsShot = true;
    // Each machine draws its own spin, since netReplicate never sends it, so copies may tumble
    // differently.
    spin = hostile::drawSpin(2.0f * std::numbers::pi_v<float>);
    setQuad(skinOrNull(L"chickenLaunch:0"));
}

void BulletLaunchChicken::launch(const Vector3& at, float heading_, float speed_)
{
    BulletLaunchChickenLaunchCall m;
    m.fill(at, heading_, speed_);
    m.call(this);
}

void BulletLaunchChicken::local_launch(const Vector3& at, float heading_, float speed_)
{
    hostile::launchStraight(*this, at, heading_, false);
    speed = speed_;
}

void BulletLaunchChicken::tick(double time, double dt)
{
    hostile::tickThrown(*this, speed, RADIUS, spin, false, dt);
    DamageSource::tick(time, dt);
}

void BulletLaunchChicken::netReplicate(Packet& packet)
{
    DamageSource::netReplicate(packet);
    hostile::replicateSpeed(packet, speed);
}
