#pragma once
// A slowly turning ring of a striped texture around a circle, with a caption
// in its middle; it fades in and out over half a second each and ends after
// `duration` (3 s). The zone labels of the waves are two of them.
#include "engine/present/Renderable.h"

#include <cstdint>
#include <string>

class FadingText;

class WarningStrip : public Renderable {
public:
    // The ring lies on `radius`, as wide as the sprite "warningStrip:0" is
    // tall, its texture repeated in quarters (k = trunc(circumference / 64)
    // / 4 times around). 64 segments at High detail, 32 at Low.
    WarningStrip(const Vector3& position, float radius, uint32_t colour, const std::wstring& caption);

    void tick(double time, double dt) override;
    // The ring, then the caption.
    void render() override;

    // The texture's repeats around a ring of `radius`.
    static float repeatsFor(float radius);

    double duration = 3.0; // seconds
    double elapsed = 0.0;  // seconds
    FadingText* caption = nullptr; // a child
};

// Green "SAFE ZONE" and orange "DANGER ZONE!" rings, in the current language.
WarningStrip* createSafeZoneLabel(const Vector3& position, float radius);
WarningStrip* createDangerZoneLabel(const Vector3& position, float radius);
