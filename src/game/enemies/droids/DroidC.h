#pragma once
// A DroidB whose attack timer is off (interval minimum 0): it fires only
// when an attack leg of its flight program makes it.
#include "game/enemies/droids/DroidB.h"

class DroidC : public DroidB {
    OVX_DECLARE_CLASS();

public:
    DroidC();
};
