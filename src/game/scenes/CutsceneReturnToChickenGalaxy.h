#pragma once
// The last scene before the ninth planet: the hero tumbles out of the black
// hole beside a planet, talks while the captions answer, and a swarm of
// chickens rises from the planet towards him. The chickens draw over the
// planet and under the ship.
#include "engine/present/Math3D.h"
#include "game/scenes/ChickenSwarm.h"
#include "game/scenes/Scene.h"

class CutsceneReturnToChickenGalaxy : public Scene {
    OVX_DECLARE_CLASS();

public:
    static constexpr int CHICKENS_PER_BATCH = 2;
    static constexpr float BATCH_RADIUS = 50.0f; // units round the planet's centre

    CutsceneReturnToChickenGalaxy();

    void tickContents(double time, double dt) override;

    // Where a batch of the swarm is born: a point within BATCH_RADIUS of the
    // planet's centre, from two private values (angle, then distance).
    Vector3 batchPoint() const;

    ChickenSwarm swarm; // its node is linked to backgroundLayer after the planet
};
