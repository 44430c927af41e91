/*
 * Drives a chicken's hop from its phase alone: each tick advances the phase by dt, folds it into a
 * triangle wave h, and takes both the frame and the height from h.
 */
#include "game/scenes/props/ChickenPuppet.h"

#include "engine/present/EffectSupport.h"
#include "game/scenes/props/PropSprites.h"

#include <cmath>

ChickenPuppet::ChickenPuppet(const Vector3& newPosition)
    : home(newPosition), basePosition(newPosition), frames(findPropFrames(L"chickenPuppet")),
      phase(static_cast<float>(effectRandomFraction()))
{
}

void ChickenPuppet::tick(double, double dt)
{
    phase = static_cast<float>(std::fmod(phase + dt, 1.0));
    // With 5 frames, phase 0.3 gives h = 0.3, frame trunc(4 x 0.6) = 2 and height 1.2.
    const float h = phase < 0.5f ? phase : 1.0f - phase;
    const float frame = std::trunc(static_cast<float>(propFrameCount(frames) - 1) * (2.0f * h));
    if (frame >= 0.0f) // a phase gone wrong (not finite) shows no new frame
        if (Skin* skin = propFrame(frames, static_cast<int>(frame)))
            setQuad(skin);
    position = basePosition + Vector3(0.0f, 2.0f * (2.0f * h), 0.0f);
    update();
}
