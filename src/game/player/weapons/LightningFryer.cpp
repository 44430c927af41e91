/*
 * Supplies the lightning weapon's beam layout for each power level and the kind of emitter that
 * carries each beam. row turns a level into one, two or three entries of offsets, angle, damage
 * and intensity, for the BeamWeapon base to use. makeOutlet gives a new OutletLightning for each
 * such beam.
 */
#include "game/player/weapons/LightningFryer.h"

#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "game/player/weapons/OutletLightning.h"

#include <algorithm>
#include <numbers>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(LightningFryer, BeamWeapon, 0x5a7f79ceu)

namespace {

// Registered (a place in the class indexes), never sent.
class LightningFryerPowerCall : public RPC {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(LightningFryerPowerCall, RPC, 0xa4a7d3c2u)

constexpr float PI = std::numbers::pi_v<float>;
constexpr float PI_32 = PI / 32.0f;
// Levels 0 to 9, then 10 to 19.
constexpr int DAMAGE[11] = {40, 90, 150, 220, 300, 390, 245, 300, 360, 425, 495};
constexpr float INTENSITY[11] = {0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};

} // namespace

LightningFryer::LightningFryer()
{
    weaponType = TYPE;
    fireInterval = 0.17;
    heatCost = 0.085f;
    // spread is the full opening, in radians, of the wedge each beam searches for its target:
    // PI/16, about 11.25 degrees.
    spread = PI / 16.0f;
}

BeamWeapon::Row LightningFryer::row(int level) const
{
    if (level < 0)
        return {};
    // From level 20 on there are three beams of 500 damage at full intensity: one straight ahead,
    // and two set back and out to the sides at ±PI_32.
    if (level >= 20)
        return {{20.0f, 0.0f, 0.0f, 500, 1.0f}, {-15.0f, -18.0f, -PI_32, 500, 1.0f}, {-15.0f, 18.0f, PI_32, 500, 1.0f}};
    // Levels 11 to 19 clamp to index 10, so each of them fires the same pair as level 10: 495
    // damage per beam at intensity 1.0.
    const int i = std::min(level, 10);
    // Indexes 0 to 5 give one straight beam. For example, level 3 gives 220 damage at intensity
    // 0.8. At level 6 the damage per beam drops to 245, but there are two beams.
    if (i <= 5)
        return {{20.0f, 0.0f, 0.0f, DAMAGE[i], INTENSITY[i]}};
    return {{10.0f, -10.0f, -PI_32, DAMAGE[i], INTENSITY[i]}, {10.0f, 10.0f, PI_32, DAMAGE[i], INTENSITY[i]}};
}

OutletContinuous* LightningFryer::makeOutlet() const
{
    return new OutletLightning;
}
