#pragma once
// A charge-up: two counter-rotating flares at one point that grow to full
// size while ever more streaks (its children) rush into that point.
// Presentation only; its creator deletes it, and its streaks go with it.
#include "engine/present/Renderable.h"

class Skin;

class EnergyPull : public Renderable {
public:
    static constexpr int MAX_STREAKS = 50;

    // type 0 to 2 picks the streak sprite and the flare colours; any other
    // type draws flares without streaks.
    EnergyPull(const Vector3& position, int type, double countRate, double growRate, float size);

    // At most one new streak per tick, up to min((countRate x t + 1)^2, 50);
    // the streaks' ticks; the flares turn and grow.
    void tick(double time, double dt) override;
    // The second flare, the streaks, then the main flare on top.
    void render() override;
    void spawnParticle();
    // The number of streaks wanted now: trunc((countRate x t + 1)^2), at
    // most 50, t the time in state.
    int streakTarget() const;

    Renderable secondFlare;
    float size;
    double growRate;  // full size after 1 / growRate seconds
    double countRate;
    Skin* stream = nullptr; // the streak sprite; null for an unknown type
};
