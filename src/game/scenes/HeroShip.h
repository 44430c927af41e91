#pragma once
// The hero's ship, the first speaker: "spaceship360" covers half a turn from
// pointing down through right to up; the left half is drawn mirrored, so
// frames 0 and n - 1 (straight down and up) serve both halves.
#include "game/scenes/CutsceneShip.h"

class HeroShip : public CutsceneShip {
public:
    static constexpr float FLAME_BASE = 16.0f; // units at scale 1

    HeroShip();
    ~HeroShip() override;
    void tick(double time, double dt) override;

protected:
    int pickFrame(float normalisedHeading, int frames, bool& bMirrored) const override;
};
