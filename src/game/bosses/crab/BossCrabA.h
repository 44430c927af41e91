#pragma once
// The chick-throwing crab: four launch tentacles. A cycle of 18 s: every
// tentacle throws three slow chicks over 12 s, staggered a quarter second
// apart, then all four throw one fast chicken while the engine howls at
// double pitch.
#include "game/bosses/crab/BossCrab.h"

class BossCrabA : public BossCrab {
    OVX_DECLARE_CLASS();

public:
    static constexpr int NUM_TENTACLES = 4;
    static constexpr int HEALTH = 50000;
    static constexpr int LAST_STATE = 2;

    BossCrabA();

    // The body's part, then the cycle and the tentacles.
    void netReplicate(Packet& packet) override;
    void local_onStateChange() override;
    // The body, health, tentacles and movement; state 1 after 2 s.
    void local_init() override;

    ObjectRef tentacles[NUM_TENTACLES]{ObjectRef{this}, ObjectRef{this}, ObjectRef{this}, ObjectRef{this}};
};
