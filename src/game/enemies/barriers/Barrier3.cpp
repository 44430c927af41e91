/*
 * Registers Barrier3 under its class id; its constructor uses row KIND_3.
 */
#include "game/enemies/barriers/Barrier3.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_ID(Barrier3, Barrier, classIdOf(L"Barrier3"))

Barrier3::Barrier3() : Barrier(KIND_3) {}
