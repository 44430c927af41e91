/*
 * Registers Barrier6 under its class id; its constructor uses row KIND_6.
 */
#include "game/enemies/barriers/Barrier6.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_ID(Barrier6, Barrier, classIdOf(L"Barrier6"))

Barrier6::Barrier6() : Barrier(KIND_6) {}
