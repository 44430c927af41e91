#pragma once
// The ring that protects a warping-in ship for its first seconds. The server
// decides when it ends; clients draw it.
#include "game/player/ShipAttachment.h"

class WarpInRing : public ShipAttachment {
    OVX_DECLARE_CLASS();

public:
    static constexpr float DURATION = 3.0f; // seconds
    // The last stretch in which the ring bursts outwards and fades: pi/8 s.
    static constexpr double BURST = 0.39269908169872414;

    WarpInRing();
    void tick(double time, double dt) override;
    void render() override;
    // GameObject's part, then the time left as a 16-bit float.
    void netReplicate(Packet& packet) override;

    // Every machine: the player, the time left (seconds).
    void setup(OvxBase* player, float duration);
    void local_setup(OvxBase* player, float duration);

    // The ring's outer and inner radii and alpha byte for a time left.
    struct Look {
        float outer;
        float inner;
        int alpha;
    };
    static Look lookAt(double remaining);

    double remaining = 0.0; // seconds
};
