/*
 * Sets up a dropping shot and moves it each frame. The constructor fixes its damage rules and
 * picks a random start in its animation sheet. launch sends a call so that each machine runs
 * local_launch. tick flies it straight, then animates the sheet on clients only, and runs the base
 * tick last.
 */
#include "game/player/hostile/BulletDroppings.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/RuntimeClass.h"
#include "game/objects/NamedResources.h"
#include "game/player/hostile/HostileLaunchCall.h"
#include "game/player/hostile/HostileShot.h"
#include "game/player/weapons/BulletRules.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletDroppings, DamageSource, classIdOf(L"BulletDroppings"))

namespace {
class BulletDroppingsLaunchCall : public HostileLaunchCall<BulletDroppings> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(BulletDroppingsLaunchCall, RPC, classIdOf(L"BulletDroppingsLaunchCall"))
} // namespace

BulletDroppings::BulletDroppings()
{
    damageKind = 0;
    damage = 1;
    bDiesOnHit = true;
    bCountsAsShot = true;
    animation = hostile::sheetNamed(L"bulletDroppings");
    // Each dropping starts at its own random point in the sheet's cycle, so droppings made
    // together need not show the same picture.
    animationPhase = hostile::randomPhase();
    setQuad(skinOrNull(L"debugGroup:0"));
}

void BulletDroppings::launch(const Vector3& at, float heading_, float speed_)
{
    BulletDroppingsLaunchCall m;
    m.fill(at, heading_, speed_);
    m.call(this);
}

void BulletDroppings::local_launch(const Vector3& at, float heading_, float speed_)
{
    hostile::launchStraight(*this, at, heading_, true);
    // launchStraight takes no speed, so it is kept here. tick reads it every frame and
    // netReplicate sends it.
    speed = speed_;
}

void BulletDroppings::tick(double time, double dt)
{
    hostile::flyStraight(*this, speed, RADIUS, dt);
    // Animation is skipped where the client-only block is skipped. The movement above still runs
    // on every machine.
    if (ClientOnlyBlock block; !block.bSkip)
        hostile::animateSheet(*this, animation, animationPhase, 1.0, dt);
    DamageSource::tick(time, dt);
}

void BulletDroppings::netReplicate(Packet& packet)
{
    DamageSource::netReplicate(packet);
    hostile::replicateSpeed(packet, speed);
}
