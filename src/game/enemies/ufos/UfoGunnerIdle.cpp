/*
 * Registers the idle gunner and zeroes its minimum attack interval.
 */
#include "game/enemies/ufos/UfoGunnerIdle.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_ID(UfoGunnerIdle, UfoGunner, classIdOf(L"UfoGunnerIdle"))

UfoGunnerIdle::UfoGunnerIdle()
{
    attackIntervalMin = 0.0;
}
