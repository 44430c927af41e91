#pragma once
// The laser crab: four laser tentacles sweeping golden beams. A cycle of
// 18 s in nine states: short shots from each pair, then each upper tentacle
// in turn sweeps a 4 s beam while the other swings back, then short shots
// again from a second aim.
#include "game/bosses/crab/BossCrab.h"

class BossCrabB : public BossCrab {
    OVX_DECLARE_CLASS();

public:
    static constexpr int NUM_TENTACLES = 4;
    static constexpr int HEALTH = 175000;
    static constexpr int LAST_STATE = 9;

    BossCrabB();

    // The body's part, then the cycle and the tentacles.
    void netReplicate(Packet& packet) override;
    void local_onStateChange() override;
    // The body, health, tentacles and movement; state 1 after 1 s.
    void local_init() override;

    ObjectRef tentacles[NUM_TENTACLES]{ObjectRef{this}, ObjectRef{this}, ObjectRef{this}, ObjectRef{this}};
};
