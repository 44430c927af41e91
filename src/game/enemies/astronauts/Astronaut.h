#pragma once
// A tough enemy in a space suit: a body with two bendable arms, two side
// pieces and a pulsing part behind, bobbing as it breathes. Hits knock it
// back and make its arms tremble; its suit breaks apart in four steps; it
// fires bursts of three yellow bolts in random directions.
#include "engine/present/Renderable.h"
#include "game/objects/EnemyDamageStage.h"
#include "game/objects/HitKick.h"
#include "game/objects/MoverController.h"
#include "game/objects/SplitSpawnEntry.h"

#include <cmath>

class Astronaut : public EnemyDamageStage, public SplitSpawnEntry {
    OVX_DECLARE_CLASS();

public:
    static constexpr int NUM_STAGES = 5;
    static constexpr int MAX_HIT = 1000;
    static constexpr float BOLT_SPEED = 256.0f; // units per second
    static constexpr float RECOIL = 8.0f;       // units

    Astronaut();

    // The breathing bob, the knock-back, the clients' arms and pieces, then
    // Enemy's tick (the attack timer).
    void tick(double time, double dt) override;
    // Rear part, arms, body, side pieces, then Enemy's look.
    void render() override;
    // The transform, then every part's post-matrix.
    void update() override;
    // EnemyDamageStage's part, then the breathing's phase (a 32-bit float in
    // [0, 1)): the bob moves the astronaut off its path, and a joiner
    // breathes in step. The knock-back is not carried: a joiner's astronaut
    // stands unkicked until its next hit.
    void netReplicate(Packet& packet) override;
    // Health (planet + 8) x 250, the bob's phase, two circles.
    void local_init() override;
    void local_onHit(GameObject* source, const Vector3& hitPosition, bool bKilled) override;
    void local_onKilled(GameObject* killer) override;
    // One yellow bolt at a direction from the replicated generator.
    void local_attack(const Vector3& at, int param) override;
    void updateDamageStageSkin() override;
    // Clients: debris and a sound for each piece that breaks away.
    void onDamageStageChanged() override;
    // A splitting group's set-up: the init call.
    void initSplitSpawn(int colourIndex) override;

    static int32_t healthFor(int planet) { return (planet + 8) * 250; }
    // The knock-back of a hit at `hitPosition` on an astronaut at `at`.
    static Vector3 recoilFor(const Vector3& at, const Vector3& hitPosition);
    // Where the astronaut stands with `push` added to its flight, at the
    // breathing phase it has: the controller's point plus the push, then the
    // bob along its up. The tick stands it with the knock-back; with no push
    // this is where a machine that missed the hit shows it.
    Vector3 standingWith(const MoverController& mc, const Vector3& push) const
    {
        const float c = std::cos(6.2831855f * phase);
        const float up = mc.bodyHeading() + 1.5707964f;
        return mc.position + push + Vector3(std::cos(up), std::sin(up), 0.0f) * (-4.0f * c);
    }

    Renderable bodyPart;
    Renderable arcParts[2];
    Renderable sideParts[2];
    Renderable rearPart;
    HitKick recoil{4.0f};
    float shake = 0.0f; // 0 to 1
    float phase = 0.0f; // 0 to 1
    float armBend = 0.0f;

private:
};
