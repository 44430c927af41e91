#pragma once
// Barrier kind 2 (see the kinds' table in Barrier.cpp).
#include "game/enemies/barriers/Barrier.h"

class Barrier2 : public Barrier {
    OVX_DECLARE_CLASS();

public:
    Barrier2();
};
