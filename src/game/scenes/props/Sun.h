#pragma once
// A sun of the story scenes: its sprite over a corona that pulses and never
// turns. The corona is placed once, where the sun stood when it was made; a
// scene that moves the sun afterwards leaves the corona behind.
#include "engine/present/Renderable.h"
#include "game/objects/glow/CoronaGlow.h"

#include <cstdint>
#include <string>

class Sun : public Renderable {
public:
    // `glowSprite`: "godcorona1:0" or "godcorona2:0"; `scale` is the sun's
    // uniform scale in x and y.
    Sun(const Vector3& position, uint32_t tint, const std::wstring& glowSprite, float glowScale, uint32_t glowColour,
        float scale);
    ~Sun() override;

    // The corona only (its rim at phase 1.0 x time); the sun itself is still.
    void tick(double time, double dt) override;
    // The corona, then the sun over it.
    void render() override;

    CoronaGlow glow;
};
