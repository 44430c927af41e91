/*
 * Defines the Plasma Rifle: a fixed fire interval of 0.2 seconds, heat 0.13 per shot and a spread
 * of π/8. Each level gives one beam place whose damage and intensity are read from the tables
 * below. The plasma outlet draws that beam.
 */
#include "game/player/weapons/PlasmaRifle.h"

#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "game/player/weapons/OutletPlasma.h"

#include <algorithm>
#include <numbers>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(PlasmaRifle, BeamWeapon, 0x05424628u)

namespace {

// Registered (a place in the class indexes), never sent.
class PlasmaRiflePowerCall : public RPC {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(PlasmaRiflePowerCall, RPC, 0x0932001cu)

constexpr float PI = std::numbers::pi_v<float>;
// Levels 0 to 9, then 10 to 19, then 20 and above.
constexpr int DAMAGE[12] = {200, 400, 550, 700, 800, 900, 1000, 1100, 1200, 1300, 1400, 1600};
constexpr float INTENSITY[12] = {0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f, 0.95f, 1.0f, 1.25f};

} // namespace

PlasmaRifle::PlasmaRifle()
{
    weaponType = TYPE;
    fireInterval = 0.2;
    heatCost = 0.13f;
    spread = PI / 8.0f;
}

BeamWeapon::Row PlasmaRifle::row(int level) const
{
    // A negative level fires nothing: the row is empty.
    if (level < 0)
        return {};
    // Levels 0 to 10 index the table directly, 11 to 19 stay at index 10, and 20 and above use
    // index 11. For example, level 15 gives damage 1400 and intensity 1.0.
    const int i = level >= 20 ? 11 : std::min(level, 10);
    return {Place{20.0f, 0.0f, 0.0f, DAMAGE[i], INTENSITY[i]}};
}

OutletContinuous* PlasmaRifle::makeOutlet() const
{
    return new OutletPlasma;
}
