#pragma once
// An armoured robot head with a flickering engine flame, bobbing gently
// (0 to 6 units to one side of its path, once a second, in step on every
// machine) as it flies its wave's path. The kinds set the head frames, the
// health and the attack timer.
#include "engine/present/Renderable.h"
#include "game/objects/EnemyDamageStage.h"

#include <cstdint>

class Skin;
class Texture;

class Droid : public EnemyDamageStage {
    OVX_DECLARE_CLASS();

public:
    Droid();

    // The path, the bob, the clients' flame, then Enemy's tick.
    void tick(double time, double dt) override;
    // The head, then the flame over it.
    void render() override;
    // The sheet its frames come from beside the skin, and the engine flame's (its first frame picks the flame's picture).
    void appendTextures(std::vector<Texture*>& out) override;
    // EnemyDamageStage's part, then the bob's phase (a 32-bit float in
    // [0, 1)): the bob moves the droid off its path, and a joiner bobs in
    // step.
    void netReplicate(Packet& packet) override;
    // Health baseHealth (no planet bonus), the bob's phase, one circle.
    void local_init() override;
    void local_onHit(GameObject* source, const Vector3& hitPosition, bool bKilled) override;
    void local_onKilled(GameObject* killer) override;
    void updateDamageStageSkin() override;
    void onDamageStageChanged() override;

    // The sideways offset of the bob at `phase`: 0 down to -6 units.
    static float bobOffset(float phase);

    Skin* headFrames[2] = {nullptr, nullptr};
    int32_t baseHealth = 0;
    Renderable engineFlame;
    Texture* engineSheet = nullptr;
    float enginePhase = 0.0f;
    float bobPhase = 0.0f;
    float pathAngle = 0.0f; // radians, the controller's this frame

protected:
    // The kinds' constructors: the head frames of the sheet "droidHead".
    void setHeads(int first, int second);
    // The debris of a stage change or a death (clients).
    void burstDebris();
};
