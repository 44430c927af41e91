#pragma once
// One streak of an energy pull: its head falls from `distance` into the
// centre in 0.25 s, speeding up, and its tail follows over the next 0.25 s;
// then it marks itself dead.
#include "engine/present/Renderable.h"

class Skin;

class EnergyPullParticle : public Renderable {
public:
    EnergyPullParticle(Skin* streak, const Vector3& centre, float angle, float distance);

    void tick(double time, double dt) override;

    Vector3 centre;
    float angle;    // radians, from the centre to the spawn point
    float distance; // world units
};
