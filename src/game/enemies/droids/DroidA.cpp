/*
 * The first droid kind: 2000 base health and head frames 0 and 1.
 */
#include "game/enemies/droids/DroidA.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_ID(DroidA, Droid, classIdOf(L"DroidA"))

DroidA::DroidA()
{
    baseHealth = 2000;
    setHeads(0, 1);
}
