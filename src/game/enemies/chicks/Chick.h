#pragma once
// The chicken's small, weak, fast-flapping cousin: one flapping sprite, a
// small circle, droppings let fall straight down instead of eggs. Waves fly
// it in swarms; a splitting group turns killed chickens into chicks.
#include "engine/present/InterpolatedVector.h"
#include "game/objects/Enemy.h"
#include "game/objects/SplitSpawnEntry.h"

class Texture;

class Chick : public Enemy, public SplitSpawnEntry {
    OVX_DECLARE_CLASS();

public:
    Chick();

    // The flight program, the flap and squash, the pose from the controller
    // (the picture and shape also moved by the flinch, the place not), then
    // Enemy's tick.
    void tick(double time, double dt) override;
    // Crash targets, points for the planet, the drop chances.
    void netPostReplicate() override;
    // Enemy's init, health for the planet, the collision circle.
    void local_init() override;
    // A survivable hit pushes it 10 units away; a fatal one does not.
    void local_onHit(GameObject* source, const Vector3& hitPoint, bool bKilled) override;
    void local_onKilled(GameObject* killer) override;
    // Droppings straight down from the given position.
    void local_attack(const Vector3& at, int param) override;

    void initSplitSpawn(int colourIndex) override;

    float bodyScale = 1.0f;
    float flapRate = 3.0f; // cycles per second
    Texture* sequence = nullptr;
    InterpolatedVector flinch{2, 4.0f};
    float flapPhase = 0.0f; // [0, 1), private generator: each machine its own

protected:
};
