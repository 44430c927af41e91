#pragma once
// Barrier kind 4 (see the kinds' table in Barrier.cpp).
#include "game/enemies/barriers/Barrier.h"

class Barrier4 : public Barrier {
    OVX_DECLARE_CLASS();

public:
    Barrier4();
};
