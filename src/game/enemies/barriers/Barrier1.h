#pragma once
// Barrier kind 1 (see the kinds' table in Barrier.cpp).
#include "game/enemies/barriers/Barrier.h"

class Barrier1 : public Barrier {
    OVX_DECLARE_CLASS();

public:
    Barrier1();
};
