#pragma once
// Wave 4, "Omnidirectional Onslaught": 128 chicks stream in one every 0.2 s
// from just outside the play field, the entry point sweeping twice around
// it, each flying straight across; meanwhile the server turns the scroll
// direction at the same angular rate, so the scene seems to rotate.
#include "game/flow/Wave.h"
#include "game/waves/streams/ScrollTurns.h"

class WaveOnslaught360 : public Wave, public ScrollTurns {
    OVX_DECLARE_CLASS();

public:
    WaveOnslaught360();
    // The wave's own tick, then (server only) the scroll steering.
    void tick(double time, double dt) override;
    void local_createWave() override;
};
