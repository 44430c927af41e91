/*
 * The laser primary weapon. Setting the power level deletes the old outlets and builds the new
 * ones as networked children from row(level). A server shot then fires every live outlet in child
 * order and recoils the ship, and every machine's local_fire only plays the sound.
 */
#include "game/player/weapons/LaserCannon.h"

#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "game/objects/ObjectSounds.h"
#include "game/player/PlayerInfo.h"
#include "game/player/weapons/OutletLaser1.h"
#include "game/player/weapons/OutletLaser2.h"
#include "game/player/weapons/OutletLaser3.h"
#include "game/player/weapons/Volley.h"

#include <numbers>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(LaserCannon, Weapon, 0xd14f0981u)

namespace {

// Registered (a place in the class indexes), never sent.
class LaserCannonPowerCall : public RPC {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(LaserCannonPowerCall, RPC, 0x9e538eb5u)

class LaserCannonFireCall : public RPC {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(LaserCannonFireCall, RPC, 0xa46992cau)

constexpr float PI = std::numbers::pi_v<float>;

// Strengths of the outer pair, the inner pair and the centre per level 0 to
// 10 (-1: none); 10 stands for 10 to 19.
struct Strengths {
    int outer, inner, centre;
};
// Indexed by level 0 to 10. For example, level 4 is {-1, 0, 3}: no outer pair, a strength-0 inner
// pair and a strength-3 centre.
constexpr Strengths STRENGTHS[11] = {{-1, -1, 0}, {-1, -1, 1}, {-1, -1, 2}, {-1, -1, 3}, {-1, 0, 3}, {-1, 1, 3},
                                     {-1, 2, 3},  {-1, 3, 3},  {0, 3, 3},   {1, 3, 3},   {2, 3, 3}};

} // namespace

LaserCannon::LaserCannon()
{
    weaponType = TYPE;
    fireInterval = 0.35;
    heatCost = 0.175f;
}

LaserCannon::Row LaserCannon::row(int level)
{
    Row out;
    if (level < 0)
        return out;
    // Level 20 and up uses all strength 3. Levels 10 to 19 share entry 10, so level 15 gives {2,
    // 3, 3}.
    const Strengths s = level >= 20 ? Strengths{3, 3, 3} : STRENGTHS[level < 10 ? level : 10];
    if (s.outer >= 0) {
        // The outer pair sits 10 behind and 20 to each side, turned outward by pi/64, minus side
        // first.
        out.push_back({s.outer, -10.0f, -20.0f, -PI / 64.0f});
        out.push_back({s.outer, -10.0f, 20.0f, PI / 64.0f});
    }
    if (s.inner >= 0) {
        // The inner pair sits 5 forward and 10 to each side, turned outward by pi/128.
        out.push_back({s.inner, 5.0f, -10.0f, -PI / 128.0f});
        out.push_back({s.inner, 5.0f, 10.0f, PI / 128.0f});
    }
    // Every level has the centre outlet, 12 forward on the axis.
    out.push_back({s.centre, 12.0f, 0.0f, 0.0f});
    return out;
}

OutletLaser* LaserCannon::makeOutlet(int strength)
{
    // Any strength outside 1 to 3, 0 included, gives the base OutletLaser.
    switch (strength) {
    case 1: return new OutletLaser1;
    case 2: return new OutletLaser2;
    case 3: return new OutletLaser3;
    default: return new OutletLaser;
    }
}

std::vector<OutletLaser*> LaserCannon::outlets() const
{
    std::vector<OutletLaser*> out;
    // Children that are not outlets, or are dead, are left out, so outlets deleted but still
    // linked do not fire.
    for (BasicLink* c = firstChild; c; c = c->next)
        if (auto* o = dynamic_cast<OutletLaser*>(static_cast<OvxBase*>(c)); o && !o->bDead)
            out.push_back(o);
    return out;
}

void LaserCannon::shoot()
{
    // The base shot goes first; the outlets' beams follow.
    Weapon::shoot();
    for (OutletLaser* o : outlets())
        o->server_onFire();
    volley::recoilShip(*this, -8.0f, 4.0f);
}

void LaserCannon::local_fire(const Vector3& position, float)
{
    // The same pitch rule as the ion gun: the ramp over 10, halved, minus 0.25.
    const float pitch = 0.5f * volley::levelRamp(powerLevel, 10.0f) - 0.25f;
    playNamedSoundAt(L"laserWeaponSound", position, pitch, pitch);
}

void LaserCannon::local_setPowerLevel(int level)
{
    // The base call sets powerLevel, and the row below reads that value rather than the raw
    // argument.
    Weapon::local_setPowerLevel(level);
    // The old outlets go before the new ones are made, so there is never one set on top of
    // another.
    netDeleteChildren();
    PlayerInfo* owner = getPlayer();
    for (const Place& p : row(powerLevel)) {
        OutletLaser* outlet = makeOutlet(p.strength);
        // Each outlet follows the bullets' firing sequence: register with no preset id, launch,
        // post-replicate, post-spawn, then link.
        NetRole::getCurrent()->registerObject(outlet, 0);
        // The place's forward and side become the outlet's position in the ship's frame, with its
        // angle offset.
        outlet->launch(owner, Vector3(p.forward, p.side, 0.0f), p.angle);
        outlet->netPostReplicateAll();
        outlet->netPostSpawnAll();
        // The children are linked in row order, so shoot fires the outer pair, then the inner
        // pair, then the centre.
        netAddChild(outlet);
    }
}
