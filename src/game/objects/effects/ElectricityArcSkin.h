#pragma once
// A jagged, wobbling arc through 2 to 32 knots, drawn as one triangle strip
// of two vertices per knot (upper edge V0, lower edge V1). Its knots keep
// their phases across setShape, so an arc that changes length every frame
// goes on wobbling smoothly. Its holder ticks it.
#include "engine/present/Quad.h"

#include <array>
#include <cstdint>

class ElectricityArcSkin : public Quad {
public:
    static constexpr int MAXKNOTS = 32;
    static constexpr int JITTER_RANDOM = 0;  // knots wander in x and y
    static constexpr int JITTER_REGULAR = 1; // phases spread evenly, y only
    static constexpr int JITTER_STILL = 2;   // a smooth bow

    struct Knot {
        float centreY = 0.0f;
        float posX = 0.0f;
        float texU = 0.0f;
        float amplitude = 0.0f;
        float phase = 0.0f;      // radians
        float phaseSpeed = 0.0f; // radians per second
    };

    // Fewer than 2 or more than MAXKNOTS knots is a failed check.
    ElectricityArcSkin(int32_t jitterMode, int32_t numKnots);

    // The source's texture and frame; new phases.
    void setSource(Quad* source);
    // Lays the knots from +length/2 to -length/2 (a length below 0 is 0),
    // bowing by length/8 x bow towards -y. Uploads at the next tick.
    void setShape(float length, float amplitudeScale, float bow);
    // The geometry rebuild: the vertices reset and new phases drawn.
    void resetKnots();
    void updateGeometry() override;

    void tick(double time, double dt) override;

    float taper = 0.0f; // 0 constant width, 1 none at both ends
    float widthScale = 1.0f;
    float offsetU = 0.0f;
    int32_t jitterMode = 0;
    Quad* source = nullptr; // not owned
    int32_t numKnots = 0;
    std::array<Knot, MAXKNOTS> knots{};
};
