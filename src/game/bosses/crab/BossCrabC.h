#pragma once
// The last crab: four launch tentacles and two laser tentacles. A cycle of
// 40 s in ten states: three passes of throws, each faster than the one
// before (speeds 0.5, 0.75, 1.0 over 12, 8 and 6 s), with the lasers
// sweeping crosswise between them and a long straight shot at the end.
#include "game/bosses/crab/BossCrab.h"

class BossCrabC : public BossCrab {
    OVX_DECLARE_CLASS();

public:
    static constexpr int NUM_TENTACLES = 6;
    static constexpr int HEALTH = 200000;
    static constexpr int LAST_STATE = 10;

    BossCrabC();

    // The body's part, then the cycle and the tentacles.
    void netReplicate(Packet& packet) override;
    void local_onStateChange() override;
    // The body, health, tentacles and movement; state 1 after 1 s.
    void local_init() override;

    ObjectRef tentacles[NUM_TENTACLES]{ObjectRef{this}, ObjectRef{this}, ObjectRef{this},
                                       ObjectRef{this}, ObjectRef{this}, ObjectRef{this}};
};
