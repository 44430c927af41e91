#pragma once
// Waves 53 and 85, "Electrifying Descent": ten rows of chickens (three a
// row; wave 85 five metal shooting chickens a row on a field 1.5 times as
// large) enter above the top edge every 2 s and fall straight through the
// field, each row joined by fences and most chickens joined to the one of
// their column in the row below. A chicken reaching the bottom leaves
// without a kill.
#include "game/flow/Wave.h"

class WaveFenceGrid : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveFenceGrid();
    void start() override;
    void local_createWave() override;
};
