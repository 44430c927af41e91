#pragma once
// The planet that explodes in the story: "supernovaPlanet:0" on a wobbling
// 8 x 8 grid over a fast-pulsing orange corona, throwing light shards that
// the scene adds. The corona is placed once, where the planet was made.
#include "engine/present/Renderable.h"

class CoronaGlow;
class GridSkin;

class SupernovaPlanet : public Renderable {
public:
    explicit SupernovaPlanet(const Vector3& position);

    // The wobble at phase 4 x time, then the base tick (corona, shards).
    void tick(double time, double dt) override;
    // The children (corona, shards), then the planet over them.
    void render() override;

    // One ray of final scale `finalScale` at the planet's present position,
    // turned by one private draw.
    void addLightShard(float finalScale);

    GridSkin* grid() const;

    CoronaGlow* glow = nullptr; // the first child
};
