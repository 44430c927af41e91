#pragma once
// Wave 41, "Bullet Spray": 64 chickens, one every 0.4 s, come in from just
// outside the field and fly straight across it, their entry point sweeping
// to and fro around the top like a swinging hose, wider and wider; the
// server swings the scroll direction with the spray.
#include "game/flow/Wave.h"
#include "game/waves/streams/ScrollTurns.h"

class WaveBulletSpray : public Wave, public ScrollTurns {
    OVX_DECLARE_CLASS();

public:
    WaveBulletSpray();
    // The wave's own tick, then (server only) the scroll swing.
    void tick(double time, double dt) override;
    void local_createWave() override;

    // The swing's angle p of the way through the spray (p = 1 after 25.6 s;
    // beyond it the swing keeps widening), without jitter.
    static float sprayAngle(float p);
};
