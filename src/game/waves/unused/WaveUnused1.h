#pragma once
// A block of 32 chickens that no wave number makes (only its class record
// can): eight columns of four swoop down from above the top edge into their
// slots around eight column anchors, and the whole block swings on a closed
// loop of one main anchor, 100 units either side of the centre. No banner
// texts; the script draws nothing itself (each chicken's set-up draws two).
#include "game/flow/Wave.h"

class WaveUnused1 : public Wave {
    OVX_DECLARE_CLASS();

public:
    // Wave::start, then scale 1.
    void start() override;
    void local_createWave() override;
};
