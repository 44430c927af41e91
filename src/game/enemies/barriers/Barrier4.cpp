/*
 * Registers Barrier4 under its class id; its constructor uses row KIND_4.
 */
#include "game/enemies/barriers/Barrier4.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_ID(Barrier4, Barrier, classIdOf(L"Barrier4"))

Barrier4::Barrier4() : Barrier(KIND_4) {}
