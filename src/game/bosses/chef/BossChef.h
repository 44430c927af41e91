#pragma once
// The flying chef's body: drawn body and animated apron, the engine hum,
// two hit circles, ten damage stages (a weapon gift at each new one) and
// the explosion. It is an enemy group: its two arms are its members, ride
// on it and go with it. The fighting kind (BossChefA) adds the arms and the
// attack cycle.
#include "engine/present/Renderable.h"
#include "game/objects/EnemyGroupDamageStage.h"
#include "game/objects/SoundEmitter.h"

class Texture;

class BossChef : public EnemyGroupDamageStage {
    OVX_DECLARE_CLASS();

public:
    static constexpr int NUM_STAGES = 10;
    static constexpr int NUM_FOOD_DROPS = 5;
    static constexpr int FOOD_DROP_TYPE = 1;

    BossChef();
    // The hum fades out over 0.25 s with the emitter.
    ~BossChef() override;

    // The group's tick (flight, arms), then the clients' body, apron and
    // hum.
    void tick(double time, double dt) override;
    // Apron, the arms, then the body.
    void render() override;
    void appendTextures(std::vector<Texture*>& out) override;
    // Two circles; the clients' engine hum.
    void local_init() override;
    // Unless the hit killed: the stage (a gift on a new one); the clients'
    // ricochet.
    void local_onHit(GameObject* source, const Vector3& hitPosition, bool bKilled) override;
    void local_onKilled(GameObject* killer) override;
    // The server's weapon gift; the clients' whistle.
    void onDamageStageChanged() override;

    // Every machine: a Bezier leg through two shared random points of the
    // upper play field, the whole of it taking 1 / rate seconds, queued.
    void wander(float rate);
    // The clients' hum slides to `ratio` of its rate over a second.
    void slideEngine(float ratio);

    Renderable body;
    Renderable apron;
    Texture* apronSprite = nullptr;
    float apronPhase = 0.0f; // [0, 1), one loop a second
    SoundEmitter engineSound;

protected:
};
