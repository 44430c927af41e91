#pragma once
// Wave 22, "Gyroscope Malfunction": 32 chickens come in from random points
// just outside the field, four at a time, and wander from point to point
// under a danger ring at the bottom centre, while the server swings the
// scroll direction to a random heading every 3 s.
#include "game/flow/Wave.h"
#include "game/waves/streams/ScrollTurns.h"

class WaveGyroscopeMalfunction : public Wave, public ScrollTurns {
    OVX_DECLARE_CLASS();

public:
    WaveGyroscopeMalfunction();
    // The wave's own tick, then (server only) the turn timer.
    void tick(double time, double dt) override;
    // Wave::start, then the danger ring (clients only).
    void start() override;
    void local_createWave() override;
};
