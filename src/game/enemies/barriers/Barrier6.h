#pragma once
// The strongest barrier, worth 100000, that always drops an atom.
#include "game/enemies/barriers/Barrier.h"

class Barrier6 : public Barrier {
    OVX_DECLARE_CLASS();

public:
    Barrier6();
};
