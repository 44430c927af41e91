#pragma once
// Waves 55 and 111, "Let the Games Begin!": a ring of 32 chickens rides a
// slowly turning closed path round the play field, a ring of 16
// non-essential barriers turns inside it, and a football is kicked across
// the ring from chicken to chicken, working its way round; wave 111 adds a
// second ball a quarter of the ring on, stronger barriers and four colour
// bands. The centre is marked safe.
#include "game/flow/Wave.h"

class WaveSurroundFootball : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveSurroundFootball();
    void start() override;
    void local_createWave() override;

    // The chicken each pass of a ball starting at chicken `first` goes to,
    // in order: across the ring, then one on from where it started.
    static int passTarget(int first, int pass);
};
