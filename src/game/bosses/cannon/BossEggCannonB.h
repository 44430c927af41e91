#pragma once
// The fighting egg cannon: a million health in five damage stages. It
// slides in from the right and, 4 s later, starts a cycle that grows with
// the stage: chicken waves (stage 0), warning beams then electric arcs (1),
// aimed bolts (2), an egg white (3), fifteen thick lasers (4). Each new
// stage showers three atoms and three gifts from above the top edge.
//
// The cycle's decisions are the server's; every attack runs on every
// machine through Enemy's attack call, its draws from the shared generator,
// except the aimed bolts (server only, the private generator).
#include "game/bosses/BossSupport.h"
#include "game/bosses/cannon/BossEggCannon.h"

class BossEggCannonB : public BossEggCannon {
    OVX_DECLARE_CLASS();

public:
    enum : int32_t {
        STATE_REARM = 0,
        STATE_CHICKENS = 1,
        STATE_WARNING = 2,
        STATE_ARCS = 3,
        STATE_BOLTS = 4,
        STATE_EGG_WHITE = 5,
        STATE_LASERS = 6,
    };
    enum : int {
        ATTACK_CHICKENS = 0,
        ATTACK_BOLTS = 1,
        ATTACK_LASER = 2,
        ATTACK_EGG_WHITE = 3,
        ATTACK_WARNING = 4,
        ATTACK_ARCS = 5,
        NUM_ATTACKS = 6,
    };
    static constexpr int HEALTH = 1000000;
    static constexpr int FIGHT_POINTS = 100000;
    static constexpr int NUM_LASER_ROWS = 8;
    static constexpr int NUM_MUZZLES = 4;
    static const Vector3 MUZZLES[NUM_MUZZLES]; // local units, before the scale
    static constexpr int SHOWER_SIZE = 3;      // atoms, and as many gifts

    using Step = bosses::CycleStep;
    static Step afterEntering(int32_t state, int32_t repeatCount, int32_t stage);
    static bool isState(int32_t s) { return s >= STATE_REARM && s <= STATE_LASERS; }

    BossEggCannonB();

    // The cannon's part, then state (varint), time in state (float),
    // lastLaserRow, repeatCount; a state outside 0..6, a row outside -1..7
    // or a count outside 0..14 fails the copy.
    void netReplicate(Packet& packet) override;
    void local_onStateChange() override;
    void local_init() override;
    // Kinds 0 to 5; any other does nothing.
    void local_attack(const Vector3& at, int kind) override;
    // Every machine, inside the hit: the shower, the show, the jolt.
    void onDamageStageChanged() override;

    int32_t lastLaserRow = -1;
    int32_t repeatCount = 0;

private:
    struct Shake {
        float radius, rate, scaleRate;
    };
    static const Shake SHUDDER, TREMBLE, QUIVER;
    void queueShake(const Shake& s);
    void chickenWave(const Vector3& at);
    void aimedBolts(const Vector3& at);
    void thickLaser();
    void eggWhite();
    void warningBeams(const Vector3& at);
    void electricArcs(const Vector3& at);

};
