#pragma once
// Barrier kind 3 (see the kinds' table in Barrier.cpp).
#include "game/enemies/barriers/Barrier.h"

class Barrier3 : public Barrier {
    OVX_DECLARE_CLASS();

public:
    Barrier3();
};
