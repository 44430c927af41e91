#pragma once
// A gunner without an attack timer: it fires only when an attack leg
// makes it.
#include "game/enemies/ufos/UfoGunner.h"

class UfoGunnerIdle : public UfoGunner {
    OVX_DECLARE_CLASS();

public:
    UfoGunnerIdle();
};
