#include "game/scenes/props/SpaceBurgerProp.h"

#include "game/scenes/props/PropSprites.h"

#include <cmath>

SpaceBurgerProp::SpaceBurgerProp()
    : frames(findPropFrames(L"spaceBurger"))
{
}

void SpaceBurgerProp::tick(double time, double)
{
    const double frame = std::fmod(std::trunc(time * 16.0), 3.0);
    if (!(frame >= 0.0)) // before the scene's start, or no time at all
        return;
    if (Skin* skin = propFrame(frames, static_cast<int>(frame)))
        setQuad(skin);
}
