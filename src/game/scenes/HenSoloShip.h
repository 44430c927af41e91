#pragma once
// The companion's ship, the second speaker: "spaceshipHensolo360" covers the
// whole turn counter-clockwise from pointing down, never mirrored; its flame
// and sparks are orange.
#include "game/scenes/CutsceneShip.h"

#include <cstdint>

class HenSoloShip : public CutsceneShip {
public:
    static constexpr float FLAME_BASE = 48.0f; // units at scale 1
    static constexpr int FLAME_INDEX = 2;
    // Alpha byte 0 on purpose: the sparks take their alpha from their own
    // start alpha each tick, so only red, green and blue reach the screen.
    static constexpr uint32_t FLAME_COLOUR = 0xff8000u;

    HenSoloShip();
    ~HenSoloShip() override;
    void tick(double time, double dt) override;

protected:
    int pickFrame(float normalisedHeading, int frames, bool& bMirrored) const override;
};
