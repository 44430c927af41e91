#include "game/scenes/HeroShip.h"

#include "game/scenes/SceneResource.h"

#include <cmath>

namespace {
constexpr double TWO_PI_D = 6.283185307179586;
} // namespace

HeroShip::HeroShip()
{
    frameSet = findSceneSpriteSheet(L"spaceship360");
    checkFlame(0);
}

HeroShip::~HeroShip() = default;

void HeroShip::tick(double time_, double dt_)
{
    shipTick(time_, dt_, FLAME_BASE);
}

int HeroShip::pickFrame(float h, int n, bool& bMirrored) const
{
    // The turn measured from straight up, as a fraction: (h - pi/2) / 2pi,
    // written so that the quarter turns come out exact.
    double f = h / TWO_PI_D - 0.25;
    if (f < 0.0)
        f += 1.0;
    f = f < 0.0 ? 0.0 : (f > 1.0 ? 1.0 : f);
    const int i = static_cast<int>((2 * n - 2) * f);
    bMirrored = i < n;
    return bMirrored ? n - 1 - i : i + 1 - n;
}
