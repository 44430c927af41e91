#pragma once
// Waves 45 and 106, "Enemy Queue": five rows of sixteen queue up on
// straight paths hung from an anchor that sways on a small figure of eight.
// At most seven members of a row are out at once; each enters just beyond
// its side edge, waits 2 s, then glides into its place, and a death moves
// those behind one place forward and lets the next in. Rows 1 and 3 enter
// from the right, the others from the left.
#include "game/flow/Wave.h"

class WaveVendingRows : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveVendingRows();
    void local_createWave() override;
};
