#pragma once
// The chicken's small, weak, fast-flapping cousin: one flapping sprite, a
// small circle, droppings let fall straight down instead of eggs. Waves fly
// it in swarms; a splitting group turns killed chickens into chicks.
#include "game/objects/Enemy.h"
#include "game/objects/HitKick.h"
#include "game/objects/MoverController.h"
#include "game/objects/SplitSpawnEntry.h"

class Texture;

class Chick : public Enemy, public SplitSpawnEntry {
    OVX_DECLARE_CLASS();

public:
    Chick();

    // The flight program, the flap and squash, the pose from the controller
    // plus the flinch, the flinch (a hit's kick starts where this turn
    // ends), then Enemy's tick.
    void tick(double time, double dt) override;
    // The sheet its frames come from beside the skin: its first frame picks its picture.
    void appendTextures(std::vector<Texture*>& out) override;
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

    // Where the chick stands with `push` added to its flight (no bob): the
    // tick stands it with the flinch; with no push this is where a machine
    // that missed the hit shows it.
    static Vector3 standingWith(const MoverController& mc, const Vector3& push) { return mc.position + push; }

    float bodyScale = 1.0f;
    float flapRate = 3.0f; // cycles per second
    Texture* sequence = nullptr;
    // The push away from a survivable hit, added to the position: 10 units,
    // eased back.
    HitKick flinch{4.0f};
    float flapPhase = 0.0f; // [0, 1), private generator: each machine its own

private:
    // The flinch's push from where the chick stands.
    Vector3 flinchFrom(const Vector3& hitPoint) const;
};
