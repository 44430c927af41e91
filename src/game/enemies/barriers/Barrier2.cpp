/*
 * Registers Barrier2 under its class id; its constructor uses row KIND_2.
 */
#include "game/enemies/barriers/Barrier2.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_ID(Barrier2, Barrier, classIdOf(L"Barrier2"))

Barrier2::Barrier2() : Barrier(KIND_2) {}
