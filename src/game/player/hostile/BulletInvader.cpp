/*
 * Flies an invader bullet along an exact position but shows it on a grid, so it moves in steps. On
 * the server it hits the first ship within RADIUS and is removed off screen unless hidden. launch
 * sends a call so each machine runs local_launch. Replication carries the exact x, y and speed,
 * not the snapped position.
 */
#include "game/player/hostile/BulletInvader.h"

#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "game/objects/MachineRole.h"
#include "game/objects/NamedResources.h"
#include "game/player/hostile/HostileLaunchCall.h"
#include "game/player/hostile/HostileShot.h"
#include "game/player/weapons/BulletRules.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletInvader, DamageSource, classIdOf(L"BulletInvader"))

namespace {
class BulletInvaderLaunchCall : public HostileLaunchCall<BulletInvader> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(BulletInvaderLaunchCall, RPC, classIdOf(L"BulletInvaderLaunchCall"))
} // namespace

BulletInvader::BulletInvader()
{
    damageKind = 0;
    damage = 1;
    bDiesOnHit = true;
    bCountsAsShot = true;
    setQuad(skinOrNull(L"invaderBullet:0"));
}

float BulletInvader::snapped(float v)
{
    const float s = v >= 0.0f ? 1.0f : -1.0f;
    // The value rounds to the nearest multiple of GRID, with halves going away from zero. With a
    // grid of 4: 5 gives 4, 6 gives 8, and −6 gives −8.
    return s * GRID * std::trunc((std::fabs(v) + GRID / 2) / GRID);
}

void BulletInvader::launch(const Vector3& at, float heading_, float speed_)
{
    BulletInvaderLaunchCall m;
    m.fill(at, heading_, speed_);
    m.call(this);
}

void BulletInvader::local_launch(const Vector3& at, float heading_, float speed_)
{
    onLaunch(nullptr);
    // Only the exact position is set here; the shown position is snapped on the first tick.
    exactPosition = at;
    setHeading(heading_);
    rotation.z = heading;
    update();
    speed = speed_;
}

void BulletInvader::tick(double time, double dt)
{
    exactPosition = exactPosition + headingVector * static_cast<float>(speed * dt);
    // x and y are snapped, but z stays exact.
    position = Vector3(snapped(exactPosition.x), snapped(exactPosition.y), exactPosition.z);
    update();
    if (onServer()) {
        hostile::hitFirstShip(*this, position, RADIUS);
        if (!bHidden)
            bullets::removeOffScreen(*this);
    }
    DamageSource::tick(time, dt);
}

void BulletInvader::netReplicate(Packet& packet)
{
    DamageSource::netReplicate(packet);
    float values[3] = {exactPosition.x, exactPosition.y, speed};
    // When replicateFinite returns false the fields stay as they were. An accepted read resets z
    // to 0.
    if (!bullets::replicateFinite(packet, values))
        return;
    exactPosition = Vector3(values[0], values[1], 0.0f);
    speed = values[2];
}
