/*
 * Runs the networked vulcan weapon: pattern() turns a power level and a shot count into the
 * ordered list of shots, and local_fire passes that list to volley::fireMachineGun. fireMachineGun
 * makes the bullets through makeBullet, pushes the ship back and advances shotCounter. Every
 * machine therefore derives the same shots from the same replicated count. netReplicate carries
 * shotCounter after the weapon's own fields, and that count is the state this pattern depends on.
 */
#include "game/player/weapons/VulcanChaingun.h"

#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "game/objects/ObjectSounds.h"
#include "game/player/weapons/BulletGatling0.h"
#include "game/player/weapons/BulletGatling1.h"
#include "game/player/weapons/BulletGatling2.h"
#include "game/player/weapons/BulletRules.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(VulcanChaingun, Weapon, 0xe06a1570u)

namespace {

// Registered (a place in the class indexes), never sent.
class VulcanChaingunFireCall : public RPC {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(VulcanChaingunFireCall, RPC, 0xd9bd1519u)

BulletFast* makeBullet(int kind)
{
    // Kinds 0, 1 and 2 give BulletGatling0, 1 and 2; any index outside that range gives
    // BulletGatling2.
    return volley::makeKind<BulletFast, BulletGatling0, BulletGatling1, BulletGatling2>(kind);
}

} // namespace

VulcanChaingun::VulcanChaingun()
{
    weaponType = TYPE;
    fireInterval = 0.095;
    heatCost = 0.05f;
}

volley::Pattern VulcanChaingun::pattern(int level, int32_t counter)
{
    // side is -1 after an even count and +1 after an odd one, so the barrels swap sides from
    // volley to volley.
    const float side = static_cast<float>(volley::counterSide(counter));
    const float sweep = static_cast<float>(volley::counterSweep(counter));
    volley::Pattern out;
    const volley::BarrelPairs barrels{out, side};
    // Count 0 gives side -1, so this shot sits at side +10; count 1 moves it to -10.
    auto single = [&](int kind) { out.push_back({kind, 10.0f, -10.0f * side, 0.0f}); };
    // The sweep for counts 0 to 3 is -1, 0, +1, 0, so this shot steps through sides +2, 0, -2, 0.
    auto centre = [&](int kind) { out.push_back({kind, 10.0f, -2.0f * sweep, 0.0f}); };
    if (level < 0)
        return out;
    switch (level) {
    case 0: single(G0); break;
    case 1: barrels.front(G0, G0); break;
    case 2: centre(G0); barrels.front(G0, G0); break;
    default:
        // Level 3 fires kind 0 from all four barrels; by level 10 every barrel fires kind 2.
        barrels.rising(level, 10);
        // From level 20 a fifth shot, the heavy centre one, is added.
        if (level >= 20)
            centre(G2);
        break;
    }
    return out;
}

void VulcanChaingun::local_fire(const Vector3& position, float heading_)
{
    const int level = powerLevel;
    // The pattern is built from the count before fireMachineGun advances it.
    volley::fireMachineGun(*this, pattern(level, shotCounter), position, heading_, makeBullet, BULLET_SPEED,
                           shotCounter);
    // Example: level 2 gives 0.5 × 0.4 = 0.2; level 5 and above give 0.5.
    const float pitch = 0.5f * volley::levelRamp(level, 5.0f);
    playNamedSoundAt(L"gatlingSound", position, pitch, pitch);
    volley::addMuzzleFlare(position, 0xFF0080FFu, 12.0, 2.0f);
}

void VulcanChaingun::netReplicate(Packet& packet)
{
    volley::replicateWithCounter(*this, packet, shotCounter);
}
