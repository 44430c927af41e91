#pragma once
// The base of the weapons' beam emitters: a source that stays through its
// hits and whose launch is no shot (the outlets count their own shots).
#include "game/player/DamageSource.h"

class Outlet : public DamageSource {
    OVX_DECLARE_CLASS();

public:
    Outlet();
};
