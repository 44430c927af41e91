#pragma once
// The egg city: a flying structure that roams the left of the play field on
// a random path for ever, releases chick waves, fans out electric beams it
// announces one second ahead with red wedges, and fires aimed bolts. It has
// no damage stages; killed, it scatters five weapon gifts. Its chicks are
// its children, drawn behind it.
//
// The cycle's decisions are the server's; the chicks and the beams are made
// on every machine through Enemy's attack call (shared draws), the aimed
// bolt and the gifts by the server alone.
#include "game/bosses/BossSupport.h"
#include "game/objects/EnemyGroup.h"

class Texture;

class BossEggCity : public EnemyGroup {
    OVX_DECLARE_CLASS();

public:
    enum : int32_t {
        STATE_REARM = 0,
        STATE_CHICKS = 1,
        STATE_WARNING = 2,
        STATE_BEAMS = 3,
        STATE_BOLTS = 4,
    };
    enum : int {
        ATTACK_CHICKS = 0,
        ATTACK_WARNING = 1,
        ATTACK_BEAMS = 2,
        ATTACK_BOLT = 3,
        NUM_ATTACKS = 4,
    };
    static constexpr int HEALTH = 200000;
    static constexpr int BASE_POINTS = 150000;
    static constexpr int NUM_BEAMS = 8;
    static constexpr int BEAM_PHASE_EVERY = 4; // chick phases
    static constexpr int NUM_GIFTS = 5;

    // What entering a state leads to, with the cycles of chick phases so far.
    struct Step : bosses::CycleStep {
        int32_t cycleCount;
    };
    static Step afterEntering(int32_t state, int32_t repeatCount, int32_t cycleCount);
    static bool isState(int32_t s) { return s >= STATE_REARM && s <= STATE_BOLTS; }
    // Beam i of the fan (the wedges and the beams alike), radians.
    static float beamAngle(int i, float burstAngle);

    BossEggCity();

    // Enemy's part, state (varint), time in state (float), repeatCount,
    // cycleCount (varints), burstAngle (raw float). A state outside 0..4, a
    // count outside its range or an angle that is no number fails the copy.
    void netReplicate(Packet& packet) override;
    void local_onStateChange() override;
    void local_init() override;
    void local_onHit(GameObject* source, const Vector3& position, bool bKilled) override;
    void local_onKilled(GameObject* killer) override;
    // Kinds 0 to 3; any other does nothing.
    void local_attack(const Vector3& at, int kind) override;

    Texture* citySprite = nullptr;
    int32_t repeatCount = 0;
    int32_t cycleCount = 0;
    float burstAngle = 0.0f;    // radians
    Vector3 attackPosition;     // the server's; where the wedges were shown

private:
    void chickWave(const Vector3& at);
    void warningWedges(const Vector3& at);
    void beamFan(const Vector3& at);
    void aimedBolt(const Vector3& at);

};
