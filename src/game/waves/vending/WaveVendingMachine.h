#pragma once
// Waves 17 and 115, "Turkey Vending Machine": an anchor glides in from
// above and sways on a figure of eight; five columns of twelve goods hang
// from it with columns of armoured barriers between them. A column's place
// k stands 20 + 60 k above the anchor, and when a member dies those above
// it drop one place, so the upper places come into view only as the lower
// ones empty. Variant 0 stacks chickens; any other variant egg shells, each
// carrying a chicken shooter that comes out roaming when its shell breaks.
#include "game/flow/Wave.h"

class WaveVendingMachine : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveVendingMachine();
    void local_createWave() override;
};
