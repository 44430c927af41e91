#pragma once
// A big, slowly spinning armoured box worth 10000 points: one image per
// damage stage, sparks and shell debris as each stage breaks, and one
// satellite for every player in the game when it is cracked.
#include "game/objects/EnemyDamageStage.h"

#include <cstdint>

class Texture;

class Safebox : public EnemyDamageStage {
    OVX_DECLARE_CLASS();

public:
    Safebox();

    void tick(double time, double dt) override;
    // The stage part, then spin (16-bit float); a spin that is not finite
    // fails the packet.
    void netReplicate(Packet& packet) override;
    // Health planet x 500 + 5000, the spin from the replicated generator,
    // one circle.
    void local_init() override;
    void local_onHit(GameObject* source, const Vector3& hitPosition, bool bKilled) override;
    void local_onKilled(GameObject* killer) override;
    void updateDamageStageSkin() override;
    void onDamageStageChanged() override;

    static int32_t healthFor(int planet) { return planet * 500 + 5000; }
    // The satellite type a box gives on `planet` for the private draw `r`.
    static int satelliteType(int planet, bool bAllTypes, uint32_t r);

    Texture* stageSprites = nullptr;
    float spin = 0.0f; // radians per second
};
