#pragma once
// The puff trail behind a rocket or missile: a fixed pool of 20 puffs that
// leave an emission line across the heading and fade as they age, each
// respawned when its age reaches 1. A member of its host, which writes the
// public fields and calls tick and render every frame; nothing is allocated
// after construction.
#include "engine/core/OvxBase.h"
#include "game/objects/effects/ExhaustParticle.h"

#include <array>
#include <cstdint>
#include <vector>

class Texture;

class ExhaustEmitter : public OvxBase {
public:
    static constexpr int NUM_PARTICLES = 20;

    ExhaustEmitter();

    // Appends what the puffs draw from, for a host that makes its emitter
    // only in a later frame (see Renderable::appendTextures).
    static void appendTextures(std::vector<Texture*>& out);

    // Moves and ages the puffs; the base tick is not run.
    void tick(double time, double dt) override;
    void render() override;

    void respawnParticle(ExhaustParticle& p);
    // Hides every puff with a random age: each reappears at its first respawn.
    void resetParticles();

    Vector3 position;       // emission point; puffs start at z 0
    float heading = 0.0f;   // direction the puffs travel, radians
    float width = 8.0f;     // of the emission line, units
    float speed = 100.0f;   // units per second
    uint32_t colour = 0xFFFFFFFF;
    std::array<ExhaustParticle, NUM_PARTICLES> particles;
    int count = NUM_PARTICLES;
};
