#pragma once
// A swarm of chickens streaming towards the hero in the story scenes. Each
// step inside the scene's swarm window counts the batch timer on; when it
// reaches the interval the timer starts again from 0 (the excess is dropped,
// so a tick makes at most one batch and the count depends on the step) and
// one batch is born: the scene's batch point (which may draw), then per
// chicken a puppet there (its phase), its travel rate and roll, and a pluck
// at the swarm's loudness. Then every chicken, new or old, travels on: its
// progress grows by its rate, it grows to the square of its progress and
// stands that squared share of the way from its birthplace to the target.
//
// The chickens are ChickenPuppets, children of `node`, each new one first
// (drawn under the older ones); the swarm never removes one.
#include "engine/present/Math3D.h"

#include <functional>

class OvxBase;

class ChickenSwarm {
public:
    static constexpr double SPAWN_INTERVAL = 0.1;   // seconds between batches
    static constexpr double SLOWEST_ARRIVAL = 20.0; // seconds of travel
    static constexpr double FASTEST_ARRIVAL = 15.0;

    // The scene makes `node` and links it where the chickens draw.
    ChickenSwarm(int chickensPerBatch, std::function<Vector3()> batchPoint);

    // One tick of `dt` seconds inside the swarm's window, pulling towards
    // `target`; `loudness` is the volume of this tick's plucks.
    void step(double dt, float loudness, const Vector3& target);
    int countChickens() const;

    OvxBase* node = nullptr; // holds the chickens; the scene owns it
    int chickensPerBatch;
    std::function<Vector3()> batchPoint;
    double spawnTimer = 0.0; // seconds since the last batch
    double spawnInterval = SPAWN_INTERVAL;
};
