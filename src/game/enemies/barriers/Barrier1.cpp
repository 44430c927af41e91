/*
 * Registers Barrier1 under its class id; its constructor uses row KIND_1.
 */
#include "game/enemies/barriers/Barrier1.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_ID(Barrier1, Barrier, classIdOf(L"Barrier1"))

Barrier1::Barrier1() : Barrier(KIND_1) {}
