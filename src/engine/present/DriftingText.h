#pragma once
// A fading text that moves at a constant velocity from its first tick on
// (during its delay too): the short texts that rise from where something
// happened. No shadow, a quarter-second fade-out, centred and raised by the
// font's baseline.
#include "engine/present/FadingText.h"

class DriftingText : public FadingText {
public:
    DriftingText(FontQuad* font, const Vector3& position, const std::wstring& text, uint32_t color,
                 const Vector3& velocity, double life);
    ~DriftingText() override;

    void tick(double time, double dt) override;

    Vector3 velocity; // logical units per second
};
