#pragma once
// Waves 23 and 81, "Bundle o' Poults": a ball of nested spinning rings
// swings left and right across the top of the field. A core sits in the
// middle of a ring of satellites turning one way; round each satellite a
// smaller ring turns the other way, and round each of those pieces a ring
// of three chicks turns again. Every ring is an enemy group spinning on its
// parent group, so a chick flies the sum of four motions. Variant 1 widens
// the field by 1.5 (and the ball with it) and swaps the pieces: an
// astronaut core, barrier arcs for the gunners, bombers for the chickens.
#include "game/flow/Wave.h"

class WaveRecursiveBall : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveRecursiveBall();
    void start() override;
    void local_createWave() override;

    // Satellites in the first ring and sub-satellites round each of them.
    static int satellites(int variant) { return variant == 1 ? 5 : 4; }
    static int subSatellites(int variant) { return variant == 1 ? 4 : 3; }
    static constexpr int CHICKS = 3; // round each sub-satellite

    // Ring radii at scale 1 (units) and spin speeds (radians a second, each
    // relative to the ring it rides on).
    static constexpr float SATELLITE_RADIUS = 150.0f;
    static constexpr float SUB_RADIUS = 75.0f;
    static constexpr float CHICK_RADIUS = 45.0f;
    static constexpr float FIRST_SPIN = 0.5f;
    static constexpr float SECOND_SPIN = -1.0f;
    static constexpr float CHICK_SPIN = 1.5f;
    // The swing: laps a second, and its knots' x at scale 1.
    static constexpr float SWING_RATE = 0.0625f;
    static constexpr float SWING_X = 100.0f;
    static constexpr float SWING_TANGENT = 25.0f;
    static constexpr float BLEND_RATE = 0.5f; // weight a second: on the loop in 2 s
    static constexpr float BOMB_BLAST = 300.0f; // the core bomb's shockwave size
};
