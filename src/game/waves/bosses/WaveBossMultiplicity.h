#pragma once
// Wave 109, "Turkey Multiplicity": one super chick B inside a splitting
// group, so each death of a member brings smaller successors (two infinite
// chicks, four chick bosses, eight astronauts, 32 chickens, 128 chicks: 175
// in all) until the last chick; on a field of scale 2. The wave ends when no
// counted successor is left; at its clearing the ship sighs (a local game of
// one player).
#include "game/flow/Wave.h"

class WaveBossMultiplicity : public Wave {
    OVX_DECLARE_CLASS();

public:
    static constexpr int TEXT_HARD = 1580; // "Whew! That was hard!"

    WaveBossMultiplicity();
    void start() override;
    // The group, then the boss as its first member (not in the play layer
    // itself).
    void local_createWave() override;
    // Wave's clearing, then the ship's line.
    void local_clearPlayfield() override;
};
