#pragma once
// A flare ("flareBig:0") that shrinks to nothing in a quarter of a second,
// with sparks (BurstSpark children) shooting out of it as stretched streaks.
// It ends itself once the flare is gone and no spark is left; it draws its
// sparks first and the flare over them.
#include "engine/present/Renderable.h"

class SparkBurst : public Renderable {
public:
    // `count` sparks into the cone of `direction` and `spread` (radians),
    // their heads travelling minLength to maxLength units, living 0.75 /
    // rate seconds. Colour 0 means an orange flare with white sparks
    // ("spark:1"); any other colour tints both ("spark:0"). The spark sprite
    // must have a width: one without is a resource error.
    SparkBurst(int count, const Vector3& position, float minLength, float maxLength, float direction, float spread,
               uint32_t colour, float flareScale, double rate);
    ~SparkBurst() override;

    void tick(double time, double dt) override;
    void render() override;

    float flareScale = 0.0f; // the flare's scale at the start

    static constexpr uint32_t DEFAULT_FLARE_COLOUR = 0xFFFF4000;
};
