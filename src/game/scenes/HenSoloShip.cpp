#include "game/scenes/HenSoloShip.h"

#include "game/scenes/SceneResource.h"

namespace {
constexpr double TWO_PI_D = 6.283185307179586;
} // namespace

HenSoloShip::HenSoloShip()
{
    frameSet = findSceneSpriteSheet(L"spaceshipHensolo360");
    exhaust.colorizeExhaust(FLAME_INDEX, FLAME_COLOUR);
    checkFlame(FLAME_INDEX);
}

HenSoloShip::~HenSoloShip() = default;

void HenSoloShip::tick(double time_, double dt_)
{
    shipTick(time_, dt_, FLAME_BASE);
}

int HenSoloShip::pickFrame(float h, int n, bool& bMirrored) const
{
    bMirrored = false;
    // The turn measured from straight down, as a fraction: (h + pi/2) / 2pi
    // brought into [0, 1), written so that the quarter turns come out exact.
    double f = h / TWO_PI_D + 0.25;
    if (f >= 1.0)
        f -= 1.0;
    f = f < 0.0 ? 0.0 : (f > 1.0 ? 1.0 : f);
    const int frame = static_cast<int>(n * f);
    return frame > n - 1 ? n - 1 : frame;
}
