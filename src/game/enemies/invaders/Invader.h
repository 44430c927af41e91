#pragma once
// A retro pixel alien: whatever smooth path its legs give it, it is drawn
// on a grid of 10 units, flips between its two frames on whole seconds and
// now and then drops a slow bullet straight down.
#include "game/objects/Enemy.h"

#include <cstdint>

class Texture;

class Invader : public Enemy {
    OVX_DECLARE_CLASS();

public:
    static constexpr float GRID = 10.0f;       // units
    static constexpr float BULLET_SPEED = 100.0f; // units per second

    Invader();

    // The path snapped to the grid, the frame of the second, then Enemy's
    // tick.
    void tick(double time, double dt) override;
    // Crash targets, then the points for the wave within the planet.
    void netPostReplicate() override;
    void local_onKilled(GameObject* killer) override;
    // A slow bullet straight down from 20 below.
    void local_attack(const Vector3& at, int param) override;

    // Sender; every machine runs local_construct. A type without frames in
    // "invaderAliens" is refused by clients and fatal on the server ("Unknown
    // alien type.").
    void construct(int type);
    virtual void local_construct(int type);

    // The nearest multiple of GRID, halves away from zero.
    static float snap(float v);
    static int32_t healthFor(int waveInPlanet) { return 60 * waveInPlanet + 500; }
    static int32_t pointsFor(int waveInPlanet) { return 100 * waveInPlanet + 1000; }
    static bool isType(int type);

    Texture* alienSprites = nullptr;
    int32_t alienType = 0;

private:
};
