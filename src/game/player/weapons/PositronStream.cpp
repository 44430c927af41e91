/*
 * Defines the Positron Stream: a fast, cheap beam with interval 0.1 seconds, heat 0.055 per shot
 * and a spread of π/8. It uses one beam place per level, whose damage and intensity come from the
 * tables. The OutletCrazyBeam outlet draws it.
 */
#include "game/player/weapons/PositronStream.h"

#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "game/player/weapons/OutletCrazyBeam.h"

#include <algorithm>
#include <numbers>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(PositronStream, BeamWeapon, 0xd0b53593u)

namespace {

// Registered (a place in the class indexes), never sent.
class PositronStreamPowerCall : public RPC {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(PositronStreamPowerCall, RPC, 0x5a1c7247u)

constexpr float PI = std::numbers::pi_v<float>;
// Levels 0 to 9, then 10 to 19, then 20 and above.
constexpr int DAMAGE[12] = {200, 240, 280, 320, 360, 400, 440, 480, 520, 560, 600, 650};
constexpr float INTENSITY[12] = {0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f, 0.95f, 1.0f, 1.1f};

} // namespace

PositronStream::PositronStream()
{
    weaponType = TYPE;
    fireInterval = 0.1;
    heatCost = 0.055f;
    spread = PI / 8.0f;
}

BeamWeapon::Row PositronStream::row(int level) const
{
    // A negative level fires nothing: the row is empty.
    if (level < 0)
        return {};
    // Levels 11 to 19 reuse index 10, and 20 and above use index 11. For example, level 15 gives
    // 600 damage and intensity 1.0, while level 25 gives 650 and 1.1.
    const int i = level >= 20 ? 11 : std::min(level, 10);
    return {Place{20.0f, 0.0f, 0.0f, DAMAGE[i], INTENSITY[i]}};
}

OutletContinuous* PositronStream::makeOutlet() const
{
    return new OutletCrazyBeam;
}
