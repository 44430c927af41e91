/*
 * Builds each Utensil Poker volley from a level-dependent pattern: a centre fork plus mirrored
 * side pairs, whose angles are scaled by the shot counter's sweep. It launches one fork per entry,
 * kicks the ship back, then advances the counter. The counter is replicated after the weapon
 * fields so other machines read the same value.
 */
#include "game/player/weapons/UtensilPoker.h"

#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "game/objects/ObjectSounds.h"
#include "game/player/PlayerInfo.h"
#include "game/player/weapons/BulletFork1.h"
#include "game/player/weapons/BulletRules.h"

#include <numbers>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(UtensilPoker, Weapon, 0x91f7945cu)

namespace {

// Registered (a place in the class indexes), never sent.
class UtensilPokerFireCall : public RPC {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(UtensilPokerFireCall, RPC, 0x80fe2205u)

constexpr float PI_64 = std::numbers::pi_v<float> / 64.0f;
constexpr float PI_32 = std::numbers::pi_v<float> / 32.0f;
constexpr float PI_16 = std::numbers::pi_v<float> / 16.0f;

} // namespace

UtensilPoker::UtensilPoker()
{
    weaponType = TYPE;
    fireInterval = 0.3;
    heatCost = 0.125f;
}

volley::Pattern UtensilPoker::pattern(int level, int32_t counter)
{
    volley::Pattern out;
    if (level < 0)
        return out;
    // The side pairs open by (1 + sweep): parallel, base, twice, base.
    const float open = 1.0f + static_cast<float>(volley::counterSweep(counter));
    auto pair = [&](int kind, float forward, float side, float angle) {
        volley::addPairMinusFirst(out, kind, forward, side, open * angle);
    };
    if (level == 0) {
        // Level 0 fires a single small fork turned by the sweep itself: -π/64, 0, +π/64, 0 over
        // four volleys.
        out.push_back({SMALL, 0.0f, 0.0f, static_cast<float>(volley::counterSweep(counter)) * PI_64});
        return out;
    }
    if (level == 1) {
        // Level 1 fires one small pair at ±7 sideways and no centre fork.
        pair(SMALL, 0.0f, 7.0f, PI_64);
        return out;
    }
    // Kinds of the centre, inner pair and outer pair (-1: none).
    int centre = LARGE, inner = LARGE, outer = LARGE;
    float innerAngle = PI_32;
    switch (level) {
    // Level 2 has the narrowest inner pair; levels 2 to 4 have no outer pair.
    case 2: centre = SMALL; inner = SMALL; outer = -1; innerAngle = PI_64; break;
    case 3: centre = SMALL; inner = SMALL; outer = -1; break;
    case 4: inner = SMALL; outer = -1; break;
    case 5: centre = SMALL; inner = SMALL; outer = SMALL; break;
    case 6: inner = SMALL; outer = SMALL; break;
    case 7: centre = SMALL; outer = SMALL; break;
    case 8: outer = SMALL; break;
    case 9: centre = SMALL; break;
    default: break;
    }
    // The centre fork never turns with the sweep.
    out.push_back({centre, 0.0f, 0.0f, 0.0f});
    pair(inner, -5.0f, 10.0f, innerAngle);
    if (outer >= 0)
        pair(outer, -10.0f, 20.0f, PI_16);
    // From level 20, a third small pair at ±30 sideways and 3π/32 is added, making seven forks.
    if (level >= 20)
        pair(SMALL, -15.0f, 30.0f, 3.0f * PI_32);
    return out;
}

void UtensilPoker::local_fire(const Vector3& position, float heading_)
{
    const int level = powerLevel;
    PlayerInfo* owner = getPlayer();
    // The pattern uses the counter's current value; it is advanced only after the volley.
    volley::fireShots(pattern(level, shotCounter), position, heading_,
                      volley::makeKind<StraightShot, BulletFork, BulletFork1>,
                      [&](StraightShot& b, const Vector3& at, float angle) { b.launch(owner, at, angle); });
    volley::recoilShip(*this, -16.0f, 4.0f);
    shotCounter = volley::nextCounter(shotCounter);
    // The pitch rises from -0.25 at level 0 to 0.25 from level 10 on; level 5 gives 0.
    const float pitch = 0.5f * volley::levelRamp(level, 10.0f) - 0.25f;
    playNamedSoundAt(L"forkWeaponSound", position, pitch, pitch);
}

void UtensilPoker::netReplicate(Packet& packet)
{
    // Writes or reads the Weapon fields, then the shot counter.
    volley::replicateWithCounter(*this, packet, shotCounter);
}
