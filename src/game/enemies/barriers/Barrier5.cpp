/*
 * Registers Barrier5 under its class id; its constructor uses row KIND_5.
 */
#include "game/enemies/barriers/Barrier5.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_ID(Barrier5, Barrier, classIdOf(L"Barrier5"))

Barrier5::Barrier5() : Barrier(KIND_5) {}
