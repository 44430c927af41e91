/*
 * Sets the FadingText defaults a drifting text uses; each tick then moves it by velocity times dt
 * after FadingText's own tick.
 */
#include "engine/present/DriftingText.h"

DriftingText::DriftingText(FontQuad* font_, const Vector3& position_, const std::wstring& text_, uint32_t color_,
                           const Vector3& velocity_, double life_)
    : FadingText(position_, text_, font_, color_), velocity(velocity_)
{
    life = life_;
    bShadow = 0;
    fadeOut = 0.25;
    textFlags = 0x84;
}

DriftingText::~DriftingText() = default;

void DriftingText::tick(double time, double dt)
{
    FadingText::tick(time, dt);
    const auto step = static_cast<float>(dt);
    // Velocity (0, 20, 0) with dt 0.5 moves it 10 units along y.
    position = position + Vector3{velocity.x * step, velocity.y * step, velocity.z * step};
    update();
}
