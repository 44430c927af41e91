#pragma once
// The ring that protects a warping-in ship for its first seconds. The server
// decides when it ends; clients draw it: a ring in the player's colour that
// pulses about the ship with a glow behind it, and in its last moments
// bursts outwards and fades.
#include "game/player/ShipAttachment.h"

#include <memory>

class CoronaGlow;

class WarpInRing : public ShipAttachment {
    OVX_DECLARE_CLASS();

public:
    static constexpr float DURATION = 3.0f; // seconds
    // The last stretch in which the ring bursts outwards and fades: pi/8 s.
    static constexpr double BURST = 0.39269908169872414;
    static constexpr float RING_REPEATS = 6.0f; // the texture runs six times around
    static constexpr double GLOW_PULSE = 4.0;
    static constexpr float GLOW_TURN = 0.69813170f; // 40 degrees

    // The ring skin (64 segments at High detail, 32 at Low) textured from
    // "ringB:0" and the glow from "godcorona2:0", where this machine has
    // them; a role without resources makes neither.
    WarpInRing();
    ~WarpInRing() override;
    void tick(double time, double dt) override;
    // The ring, then the glow at High detail. Nothing while hidden.
    void render() override;
    // GameObject's part, then the time left as a 16-bit float.
    void netReplicate(Packet& packet) override;
    // The ring takes the player's own frame of "ringA" at half alpha, the
    // glow the player's colour.
    void netPostReplicate() override;

    // Every machine: the player, the time left (seconds). The server hides
    // the ring.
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
    std::unique_ptr<CoronaGlow> glow;
};
