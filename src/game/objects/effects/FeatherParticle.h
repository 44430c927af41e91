#pragma once
// A feather that glides out, sways ever wider while it sinks, turns through
// its sheet's frames ever slower and shrinks away over the last 15 % of its
// life (1 to 3 s; kind 2 twice as long and large, kind 6 pale and small).
#include "engine/present/Renderable.h"

class Texture;

class FeatherParticle : public Renderable {
public:
    FeatherParticle(int kind, const Vector3& position, float speed, float angle);

    void tick(double time, double dt) override;

    Vector3 startPosition;
    Vector3 endPosition;
    double life = 1.0;           // seconds
    double swayFrequency = 2.0;  // radians per second
    double swayPhase = 0.0;
    float baseScale = 1.0f;
    Texture* sheet = nullptr;
    float frameSpeed = 0.0f; // cycles per second, signed
    float framePhase = 0.0f;
};
