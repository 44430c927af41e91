#pragma once
// The droid that only takes hits: 2000 health, the second head from 1000.
#include "game/enemies/droids/Droid.h"

class DroidA : public Droid {
    OVX_DECLARE_CLASS();

public:
    DroidA();
};
