#pragma once
// Barrier kind 5 (see the kinds' table in Barrier.cpp).
#include "game/enemies/barriers/Barrier.h"

class Barrier5 : public Barrier {
    OVX_DECLARE_CLASS();

public:
    Barrier5();
};
