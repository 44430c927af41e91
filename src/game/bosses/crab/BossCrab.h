#pragma once
// The crab boss's body, common to the three crab bosses: a large armoured
// crab hanging at the top of the play field, an enemy group whose members
// are its tentacles (built by the kinds). Only the body can be hurt: one
// shape, five damage stages that break its four plates one by one, a
// power-up atom or a gift thrown out at each new stage, an engine sound and
// a death in glass and sparks that empties the bullet layer on every
// machine. The kinds set its health, tentacles and attack cycle.
#include "engine/present/Renderable.h"
#include "game/objects/EnemyGroupDamageStage.h"
#include "game/objects/SoundEmitter.h"

class BossCrab : public EnemyGroupDamageStage {
    OVX_DECLARE_CLASS();

public:
    static constexpr int NUM_STAGES = 5;
    static constexpr int NUM_PARTS = 5; // the shell, then the four plates
    static constexpr float SHAPE_Y = 20.0f, SHAPE_RADIUS = 100.0f;

    BossCrab();
    // The parts, then the sound (fading out), then the group.
    ~BossCrab() override;

    // The tentacles hang from the crab's world matrix; the group's tick;
    // clients: the body follows, the engine sound pans.
    void tick(double time, double dt) override;
    // The crab's node and its tentacles, then the body over them.
    void render() override;
    void appendTextures(std::vector<Texture*>& out) override;
    // The crash targets, the stage and its look; clients: the engine sound.
    void netPostReplicate() override;
    // Enemy::local_init, then the body's shape.
    void local_init() override;
    // The stage (not on the killing hit); clients: a ricochet unless killed.
    void local_onHit(GameObject* source, const Vector3& position, bool bKilled) override;
    // Enemy's death; every machine empties its bullet layer; clients: glass,
    // sparks and a jolt.
    void local_onKilled(GameObject* killer) override;
    // Plates 1 to 4 broken up to the current stage.
    void updateDamageStageSkin() override;
    // Server: an atom at odd stages, a gift at even ones; clients: the
    // plate's burst and a small jolt.
    void onDamageStageChanged() override;

    // The frames of parts 1 to 4 at `stage`.
    struct PartFrames {
        int frame[NUM_PARTS - 1];
    };
    static PartFrames partFramesFor(int stage);
    // Where stage 1 to 4's plate breaks off, from the crab's position (not
    // turned with it); (0, 0, 0) for another stage.
    static Vector3 plateOffset(int stage);

    SoundEmitter engineSound;
    Renderable parts[NUM_PARTS];
};
