#pragma once
// Before the sixth planet: the hero crosses the galactic core beside a black
// hole under a fading rumble, looks back, and finds a huge city bobbing
// there; a swarm of chickens streams out of the city towards him. The city
// and the swarm are linked to the scene after its caption layer, so they
// draw over the caption (with the scene's camera).
#include "engine/present/Math3D.h"
#include "game/objects/SoundEmitter.h"
#include "game/scenes/ChickenSwarm.h"
#include "game/scenes/Scene.h"

class Renderable;

class CutsceneEggCity : public Scene {
    OVX_DECLARE_CLASS();

public:
    static constexpr int CHICKENS_PER_BATCH = 3;
    static constexpr float BOB = 4.0f; // units up and down, a period of 2 pi s

    CutsceneEggCity();
    // The rumble, if it still plays, fades out over 0.25 s.
    ~CutsceneEggCity() override;

    void tickContents(double time, double dt) override;

    // Where a batch of the swarm is born: one point inside the city's
    // ellipse (its picture's half extents at its scale, its roll ignored),
    // drawn from three private values.
    Vector3 batchPoint() const;

    ChickenSwarm swarm;              // its node is linked after citySprite
    Renderable* citySprite = nullptr; // linked to the scene after the caption layer
    Vector3 cityBase;                 // where the city bobs
    SoundEmitter rumble;
};
