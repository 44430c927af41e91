/*
 * Animates a droid and its flame from two phases, each wrapped into [0, 1). The bob phase sets the
 * droid's offset below home. The flame phase advances at twice the rate and picks the flame's
 * frame. After the droid's update, the flame is placed at the droid's position and takes its
 * colour each tick, and render draws it after the droid.
 */
#include "game/scenes/props/DroidEngineProp.h"

#include "engine/present/EffectSupport.h"
#include "game/scenes/props/PropSprites.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// `phase` in [0, 1); NaN stays NaN.
float wrapUnit(double phase)
{
    // fmod keeps the sign of its argument, so a negative result is shifted up by one: -0.25
    // becomes 0.75.
    double wrapped = std::fmod(phase, 1.0);
    if (wrapped < 0.0)
        wrapped += 1.0;
    return static_cast<float>(wrapped);
}

} // namespace

DroidEngineProp::DroidEngineProp()
    : flameFrames(findPropFrames(L"droidEngine"))
{
    flamePhase = static_cast<float>(effectRandomFraction());
    bobPhase = static_cast<float>(effectRandomFraction());
    setQuad(findEffectSkin(L"droidCutscene:0"));
    setScaleUniform(1.0f);
    flame.setScaleUniform(1.0f);
}

// The flame, held by value, ends with the droid.
DroidEngineProp::~DroidEngineProp() = default;

void DroidEngineProp::tick(double, double dt)
{
    bobPhase = wrapUnit(bobPhase + dt);
    // The cosine runs from 1 to -1, so the offset is 0 at phase 0 and -6 at phase 0.5, before
    // scaleFactor.
    const double bob = 3.0 * std::cos(2.0 * std::numbers::pi * bobPhase) - 3.0;
    position = home + Vector3(0.0f, static_cast<float>(bob * scaleFactor), 0.0f);
    update();

    flamePhase = wrapUnit(flamePhase + 2.0 * dt);
    const int count = propFrameCount(flameFrames);
    if (std::isfinite(flamePhase) && count > 0) {
        // With 8 frames, phase 0.6 gives trunc(4.8) = 4. The min keeps a phase that rounds to 1
        // from indexing past the last frame.
        const int frame =
            std::min(static_cast<int>(std::trunc(count * std::clamp(flamePhase, 0.0f, 1.0f))), count - 1);
        if (Skin* skin = propFrame(flameFrames, frame))
            flame.setQuad(skin);
    }
    flame.position = position;
    flame.update();
    flame.color = color;
}

void DroidEngineProp::render()
{
    Renderable::render();
    flame.render();
}
