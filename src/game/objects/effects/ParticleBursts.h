#pragma once
// The game's particle bursts. Each fills a freshly made ParticleGroup (the
// particles become its children in creation order) and returns it; the
// caller adds the group to the layer that draws it. Presentation only: the
// private generator, no network id, made only where a client shows it.
// Angles and spreads in radians; positions, speeds and sizes in units.
#include "engine/present/Math3D.h"

#include <cstdint>

class ParticleGroup;
class Skin;
class Texture;

// Debris of `type` (0 to 9): the fastest pieces are the smallest. Types 7
// to 9 pick a sheet per piece; type 6 is orange eggshell.
ParticleGroup* createDebris(ParticleGroup* group, int type, int count, const Vector3& position, float angle,
                            float spread, float speedA, float speedB, float scaleA, float scaleB, bool bFade,
                            double rate, double timeOffset);
// Burning sparks in colour `scheme` (0 to 6; another value is taken as 0);
// with a debris sheet each spark carries a fading piece along its path.
ParticleGroup* createSparks(ParticleGroup* group, Texture* debrisSheet, int count, const Vector3& position,
                            float angle, float spread, float speedA, float speedB, float sizeA, float sizeB, int scheme,
                            double life, double timeOffset);
// Streaks of `sprite`; inside a fan narrower than a full circle a notch
// opens around straight down.
ParticleGroup* createSpriteBurst(ParticleGroup* group, Skin* sprite, int count, const Vector3& position, float angle,
                                 float spread, float speedA, float speedB, float thicknessA, float thicknessB,
                                 double life);
ParticleGroup* createVentBurst(ParticleGroup* group, int count, const Vector3& position, float minSpeed,
                               float maxSpeed, float angle, float spread, uint32_t colour, double life);
// Exactly one flame streak of the "smoke" sheet.
ParticleGroup* createSmoke(ParticleGroup* group, const Vector3& position, float minSpeed, float maxSpeed, float angle,
                           float spread, float sizeMin, float sizeMax, double lifeMin, double lifeMax);

// The debris sheet of `type`; null outside 0 to 9. Types 7 to 9 draw once.
Texture* pickDebrisSkin(int type);
