/*
 * Builds the neutron gun's volley for each power level and fires it. pattern lists the shots as a
 * kind plus offsets, using three helpers for a centre shot and an inner or outer side pair.
 * local_fire passes that list to the volley helpers, with a factory that maps N0, N1 and N2 to the
 * three bullet classes and a launcher that sets each bullet's owner, position and angle. It then
 * recoils the ship and plays a sound whose pitch rises with the level.
 */
#include "game/player/weapons/NeutronGun.h"

#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "game/objects/ObjectSounds.h"
#include "game/player/PlayerInfo.h"
#include "game/player/weapons/BulletNeutron1.h"
#include "game/player/weapons/BulletNeutron2.h"
#include "game/player/weapons/BulletRules.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(NeutronGun, Weapon, 0x04ad0335u)

namespace {

// Registered (a place in the class indexes), never sent.
class NeutronGunFireCall : public RPC {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(NeutronGunFireCall, RPC, 0x996465feu)

} // namespace

NeutronGun::NeutronGun()
{
    weaponType = TYPE;
    fireInterval = 0.35;
    heatCost = 0.15f;
}

volley::Pattern NeutronGun::pattern(int level)
{
    volley::Pattern out;
    auto centre = [&](int kind, float forward = 0.0f) { out.push_back({kind, forward, 0.0f, 0.0f}); };
    // inner and outer add a pair of shots at ±side through the volley helper, set back 5 or 10
    // units. Only level 2 and level 20 and above change the default side.
    auto inner = [&](int kind, float side = 14.0f) { volley::addPairMinusFirst(out, kind, -5.0f, side); };
    auto outer = [&](int kind, float side = 24.0f) { volley::addPairMinusFirst(out, kind, -10.0f, side); };
    if (level < 0)
        return out;
    switch (level) {
    case 0: centre(N0); break;
    case 1: centre(N1); break;
    // Level 2 has no centre bolt, only two N0 bolts at side 10 instead of 14.
    case 2: inner(N0, 10.0f); break;
    case 3: centre(N1); inner(N0); break;
    case 4: centre(N0); inner(N1); break;
    case 5: centre(N1); inner(N1); break;
    case 6: centre(N2); inner(N1); break;
    case 7: centre(N1); inner(N2); break;
    case 8: centre(N2, 5.0f); inner(N1); outer(N0); break;
    case 9: centre(N2, 5.0f); inner(N1); outer(N1); break;
    // Every level from 10 up fires five bolts: an N2 centre shot moved 5 forward, an N2 inner
    // pair, and an outer pair. The outer pair is N1 up to level 19, and N2 at side 26 from level
    // 20.
    default:
        centre(N2, 5.0f);
        inner(N2);
        if (level >= 20)
            outer(N2, 26.0f);
        else
            outer(N1);
        break;
    }
    return out;
}

void NeutronGun::local_fire(const Vector3& position, float heading_)
{
    const int level = powerLevel;
    PlayerInfo* owner = getPlayer();
    // (The bolts fly along the heading: the pattern has no angles.)
    volley::fireShots(pattern(level), position, heading_,
                      volley::makeKind<StraightShot, BulletNeutron, BulletNeutron1, BulletNeutron2>,
                      [&](StraightShot& b, const Vector3& at, float angle) { b.launch(owner, at, angle); });
    volley::recoilShip(*this, -16.0f, 4.0f);
    // The pitch is half the ramp minus 0.25, so a ramp of 0 gives -0.25 and a ramp of 1 gives
    // 0.25. The same value is passed for both pitch arguments.
    const float pitch = 0.5f * volley::levelRamp(level, 10.0f) - 0.25f;
    playNamedSoundAt(L"greenWeaponSound", position, pitch, pitch);
}
