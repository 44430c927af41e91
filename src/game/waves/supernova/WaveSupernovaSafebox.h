#pragma once
// Wave 78, "Supernova... no, wait!": the supernova's view, a safebox crossing
// once from right to left in 8 s (removed there, shot or not) and a lighter
// stream of ten chunks at 1000 units a second, one every 0.7 s.
#include "game/flow/Wave.h"

class WaveSupernovaSafebox : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveSupernovaSafebox();
    void start() override;
    void local_createWave() override;
};
