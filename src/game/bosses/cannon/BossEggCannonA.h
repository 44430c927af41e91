#pragma once
// The egg cannon flying past in the mother hen's wave: it slides in from the
// right, waits 3 s, slides out and is removed without a kill. It has no
// health, so no hit can hurt it.
#include "game/bosses/cannon/BossEggCannon.h"

class BossEggCannonA : public BossEggCannon {
    OVX_DECLARE_CLASS();

public:
    static constexpr float STOP_INSET = 110.0f; // local units left of the right edge
    static constexpr double WAIT_SECONDS = 3.0;

    void local_init() override;
};
