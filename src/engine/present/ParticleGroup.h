#pragma once
// A burst of particles spawned at once into a cone; the particles are its
// children, in the order they were made, and live in world coordinates (the
// group has no position of its own). The group ends itself once its last
// particle is gone.
#include "engine/core/OvxBase.h"
#include "engine/present/Math3D.h"

#include <cstdint>

class Texture;

class ParticleGroup : public OvxBase {
public:
    // An empty group, to be filled by createGlints.
    ParticleGroup();
    // `count` FrameParticles playing `spriteSheet`. Directions and spread in
    // radians, speeds in units over a particle's life, rates in life per
    // second. A count of 0 or less makes none.
    ParticleGroup(int count, const Vector3& position, float minSpeed, float maxSpeed, float direction, float spread,
                  float minSize, float maxSize, uint32_t colour, Texture* spriteSheet, double minRate,
                  double maxRate);
    ~ParticleGroup() override;

    // Appends `count` GlintParticles (with "glint:0").
    void createGlints(int count, const Vector3& position, float minSpeed, float maxSpeed, float direction,
                      float spread, uint32_t colour, double rate);

    // Ticks the particles (dead ones are destroyed on the way), then ends the
    // group when none is left.
    void tick(double time, double dt) override;
};

// A group with the sprite sheet "explosion" or "smoke"; a missing sheet, or
// one without frames, is fatal.
ParticleGroup* spawnExplosion(int count, const Vector3& position, float minSpeed, float maxSpeed, float direction,
                              float spread, float minSize, float maxSize, uint32_t colour, double minRate,
                              double maxRate);
ParticleGroup* spawnSmoke(int count, const Vector3& position, float minSpeed, float maxSpeed, float direction,
                          float spread, float minSize, float maxSize, uint32_t colour, double minRate, double maxRate);
