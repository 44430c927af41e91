/*
 * Drives the railgun's volley. Setting the power level sets the fire interval and heat cost along
 * a linear ramp. pattern() lays out the shots for a level and the current shot counter, and
 * local_fire spawns those bullets through volley helpers, then plays the sound and flash picked by
 * the ship look. The shot counter is replicated after the weapon's fields.
 */
#include "game/player/weapons/BoronRailgun.h"

#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "game/objects/ObjectSounds.h"
#include "game/player/weapons/BulletMachineGun0.h"
#include "game/player/weapons/BulletMachineGun1.h"
#include "game/player/weapons/BulletMachineGun2.h"
#include "game/player/weapons/BulletRules.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BoronRailgun, Weapon, 0x3fe2d509u)

namespace {

// The gun's own message classes: registered (they take their places in the
// class indexes) and never sent; the weapon's messages are.
class BoronRailgunFireCall : public RPC {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(BoronRailgunFireCall, RPC, 0x309731d2u)

class BoronRailgunPowerCall : public RPC {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(BoronRailgunPowerCall, RPC, 0xdd9896bdu)

BulletFast* makeBullet(int kind)
{
    return volley::makeKind<BulletFast, BulletMachineGun0, BulletMachineGun1, BulletMachineGun2>(kind);
}

} // namespace

BoronRailgun::BoronRailgun()
{
    weaponType = TYPE;
}

// A linear blend from 0.145 s at ramp 0 down to 0.095 s at ramp 1; a ramp t of 0.5 gives 0.145 -
// 0.05 * 0.5 = 0.12 s between shots.
double BoronRailgun::intervalAt(int level)
{
    const float t = volley::levelRamp(level, 10.0f);
    return static_cast<double>(0.145f - (0.145f - 0.095f) * t);
}

// The same blend for heat: 0.07 at ramp 0 down to 0.05 at ramp 1, so t 0.5 gives 0.06 per shot.
float BoronRailgun::heatCostAt(int level)
{
    const float t = volley::levelRamp(level, 10.0f);
    return 0.07f - (0.07f - 0.05f) * t;
}

// Negative levels fire nothing. Levels 0 to 2 are fixed layouts of kind M0, and from level 3 the
// rising barrel layout takes over with 11 as its second argument, plus an M2 nose shot from level
// 20. The barrel side is taken from the counter, so calls with different counters can pick
// different barrels.
volley::Pattern BoronRailgun::pattern(int level, int32_t counter)
{
    volley::Pattern out;
    const volley::BarrelPairs barrels{out, static_cast<float>(volley::counterSide(counter))};
    auto nose = [&](int kind) { out.push_back({kind, 15.0f, 0.0f, 0.0f}); };
    if (level < 0)
        return out;
    switch (level) {
    case 0: nose(M0); break;
    case 1: barrels.front(M0, M0); break;
    case 2: nose(M0); barrels.rear(M0, M0); break;
    default:
        if (level >= 20)
            nose(M2);
        barrels.rising(level, 11);
        break;
    }
    return out;
}

void BoronRailgun::local_setPowerLevel(int level)
{
    Weapon::local_setPowerLevel(level);
    fireInterval = intervalAt(level);
    heatCost = heatCostAt(level);
}

// The pattern is built from the counter before fireMachineGun gets the counter as well. Pitch is
// 0.5t in the alternative look and 0.25 lower in the classic one, so t 1 gives 0.5 or 0.25.
void BoronRailgun::local_fire(const Vector3& position, float heading_)
{
    const int level = powerLevel;
    volley::fireMachineGun(*this, pattern(level, shotCounter), position, heading_, makeBullet, BULLET_SPEED,
                           shotCounter);
    const bool alt = volley::alternativeShipLook();
    const float t = volley::levelRamp(level, 10.0f);
    const float pitch = alt ? 0.5f * t : 0.5f * t - 0.25f;
    playNamedSoundAt(alt ? L"bulletHenSoloSound" : L"machinegunSound", position, pitch, pitch);
    volley::addMuzzleFlash(L"flareMy:0", volley::muzzlePoint(position, heading_, 10.0f, 0.0f),
                           alt ? 0xFFFF4000u : 0xFFFFFF80u, alt ? 2.0f : 1.0f, 12.0);
}

void BoronRailgun::netReplicate(Packet& packet)
{
    volley::replicateWithCounter(*this, packet, shotCounter);
}
