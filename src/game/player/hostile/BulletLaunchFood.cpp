/*
 * A thrown food shot whose picture is an index into a sprite sheet. launch sends that index with
 * the start, and local_launch stores it, shows its picture, places the shot with its sprite turned
 * along the heading and keeps the speed. A received kind is taken raw and only clamped and shown
 * in netPostReplicate, after the whole copy has been read.
 */
#include "game/player/hostile/BulletLaunchFood.h"

#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "engine/present/Texture.h"
#include "game/player/hostile/HostileLaunchCall.h"
#include "game/player/hostile/HostileShot.h"
#include "game/player/hostile/ThrownShot.h"

#include <numbers>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletLaunchFood, DamageSource, classIdOf(L"BulletLaunchFood"))

namespace {
class BulletLaunchFoodLaunchCall : public HostileLaunchCall<BulletLaunchFood, true> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(BulletLaunchFoodLaunchCall, RPC, classIdOf(L"BulletLaunchFoodLaunchCall"))
} // namespace

BulletLaunchFood::BulletLaunchFood()
{
    damageKind = 0;
    damage = 1;
    bDiesOnHit = true;
    bCountsAsShot = true;
    spin = hostile::drawSpin(4.0f * std::numbers::pi_v<float>);
}

void BulletLaunchFood::showKind()
{
    Texture* sheet = hostile::sheetNamed(L"ironchefProjectiles");
    // An out-of-range kind is rewritten to the clamped one: 9 on a four-picture sheet becomes 3.
    // On an empty sheet it becomes 0 and nothing is shown.
    kind = hostile::clampIntoSheet(sheet, kind, L"food kind");
    if (hostile::skinCount(sheet) == 0)
        return;
    Skin* skin = sheet->skins[static_cast<size_t>(kind)];
    // Only a changed picture costs a quad swap and a transform refresh.
    if (skin != pSkin) {
        setQuad(skin);
        update();
    }
}

void BulletLaunchFood::launch(int32_t kind_, const Vector3& at, float heading_, float speed_)
{
    BulletLaunchFoodLaunchCall m;
    m.index = kind_;
    m.fill(at, heading_, speed_);
    m.call(this);
}

void BulletLaunchFood::local_launch(int32_t kind_, const Vector3& at, float heading_, float speed_)
{
    kind = kind_;
    showKind();
    hostile::launchStraight(*this, at, heading_, true);
    speed = speed_;
}

void BulletLaunchFood::netPostReplicate()
{
    DamageSource::netPostReplicate();
    showKind();
}

void BulletLaunchFood::tick(double time, double dt)
{
    hostile::tickThrown(*this, speed, RADIUS, spin, true, dt);
    DamageSource::tick(time, dt);
}

void BulletLaunchFood::netReplicate(Packet& packet)
{
    DamageSource::netReplicate(packet);
    int k = kind;
    packet.doInt(k);
    if (!packet.bWriting)
        kind = k; // clamped into the sheet when the copy is finished
    hostile::replicateSpeed(packet, speed);
}
