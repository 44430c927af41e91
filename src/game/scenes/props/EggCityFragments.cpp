/*
 * Sets up a fragment with a random spin, frame and roll, then moves it along its velocity and
 * turns it by its spin, both scaled by dt, each tick.
 */
#include "game/scenes/props/EggCityFragments.h"

#include "engine/present/EffectSupport.h"
#include "engine/present/Texture.h"
#include "game/scenes/props/PropSprites.h"

#include <numbers>

EggCityFragments::EggCityFragments()
{
    constexpr double PI = std::numbers::pi;
    // A draw u in [0, 1) maps to u x pi/4 - pi/8, so u = 0.5 gives no spin.
    spin = static_cast<float>(effectRandomFraction() * (PI / 4) - PI / 8);
    const Texture* frames = findPropFrames(L"eggCityFrags");
    checkSpriteSheetHasFrames(frames);
    setQuad(propFrame(frames, static_cast<int>(propIndexDraw(static_cast<uint32_t>(propFrameCount(frames))))));
    rotation.z = static_cast<float>(effectRandomFraction() * (2 * PI));
    update();
}

void EggCityFragments::tick(double, double dt)
{
    const float step = static_cast<float>(dt);
    // The position and the roll change linearly with dt, and each change is followed by an update.
    position = position + velocity * step;
    update();
    rotation.z += spin * step;
    update();
}
