/*
 * The default primary weapon. Each fire builds a volley from pattern(level), spawns one ion shot
 * per entry through volley::fireShots, recoils the ship and plays the default weapon sound,
 * pitched by level. pattern is static and pure, so any machine computes the same volley for a
 * level.
 */
#include "game/player/weapons/IonBlaster.h"

#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "game/objects/ObjectSounds.h"
#include "game/player/PlayerInfo.h"
#include "game/player/weapons/BulletIon1.h"
#include "game/player/weapons/BulletRules.h"

#include <numbers>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(IonBlaster, Weapon, 0x046c6690u)

namespace {

// Registered (a place in the class indexes), never sent.
class IonBlasterFireCall : public RPC {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(IonBlasterFireCall, RPC, 0xdd8c0839u)

constexpr float PI_32 = std::numbers::pi_v<float> / 32.0f;
constexpr float PI_16 = std::numbers::pi_v<float> / 16.0f;
// Three single-precision pi/32, rounded once.
const float PI_3_32 = static_cast<float>(3.0 * static_cast<double>(PI_32));

} // namespace

IonBlaster::IonBlaster()
{
    weaponType = TYPE;
    fireInterval = 0.25;
    heatCost = 0.125f;
}

volley::Pattern IonBlaster::pattern(int level)
{
    volley::Pattern out;
    // A negative level gives an empty volley, so nothing is fired.
    if (level < 0)
        return out;
    // Kinds of the centre, inner pair and outer pair (-1: none).
    int centre = LARGE, inner = LARGE, outer = LARGE;
    // Levels not changed in the switch keep an inner fan of pi/32; outer pairs always use pi/16.
    float innerAngle = PI_32;
    // Levels 10 to 19 fall to default: centre, inner and outer all LARGE, five shots. For example,
    // level 4 gives a large centre and a small inner pair, three shots.
    switch (level) {
    case 0: centre = SMALL; inner = outer = -1; break;
    // Level 1 alone has no centre shot, only one small pair.
    case 1: volley::addPairMinusFirst(out, SMALL, 0.0f, 7.0f); return out;
    // At level 2 the inner pair flies parallel to the centre (angle 0).
    case 2: centre = SMALL; inner = SMALL; outer = -1; innerAngle = 0.0f; break;
    case 3: centre = SMALL; inner = SMALL; outer = -1; break;
    case 4: inner = SMALL; outer = -1; break;
    case 5: centre = SMALL; inner = SMALL; outer = SMALL; break;
    case 6: inner = SMALL; outer = SMALL; break;
    case 7: centre = SMALL; outer = SMALL; break;
    case 8: outer = SMALL; break;
    case 9: centre = SMALL; break;
    default: break;
    }
    // From here on, every level has a centre shot at the origin.
    out.push_back({centre, 0, 0, 0});
    using volley::addPairMinusFirst;
    if (inner >= 0)
        addPairMinusFirst(out, inner, -5.0f, 10.0f, innerAngle);
    if (outer >= 0)
        addPairMinusFirst(out, outer, -10.0f, 20.0f, PI_16);
    // Level 20 and up adds a large pair at 3pi/32 to the default five, so level 25 fires seven
    // shots.
    if (level >= 20)
        addPairMinusFirst(out, LARGE, -10.0f, 20.0f, PI_3_32);
    return out;
}

void IonBlaster::local_fire(const Vector3& position, float heading_)
{
    // The level is read once, so the volley and the pitch agree.
    const int level = powerLevel;
    PlayerInfo* owner = getPlayer();
    volley::fireShots(pattern(level), position, heading_, volley::makeKind<StraightShot, BulletIon, BulletIon1>,
                      [&](StraightShot& b, const Vector3& at, float angle) { b.launch(owner, at, angle); });
    volley::recoilShip(*this, -16.0f, 4.0f);
    // The level ramp over 10 is halved and lowered by 0.25; a ramp of 0 gives pitch -0.25.
    const float pitch = 0.5f * volley::levelRamp(level, 10.0f) - 0.25f;
    playNamedSoundAt(L"defaultWeaponSound", position, pitch, pitch);
}
