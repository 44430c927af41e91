#pragma once
// A curtain of twelve chick columns that no wave number makes (only its
// class record can): the columns are let out one every tenth of a second,
// drop from above the middle of the top edge to their places, filling the
// width from both sides towards the middle, and their eight chicks each
// loop a small figure in step. No banner texts; nothing in it is random.
#include "game/flow/Wave.h"

class WaveUnused3 : public Wave {
    OVX_DECLARE_CLASS();

public:
    void local_createWave() override;
};
