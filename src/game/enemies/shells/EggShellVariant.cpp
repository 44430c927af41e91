/*
 * Registers the variant under its own network class id and makes one drop of kind 7 certain.
 */
#include "game/enemies/shells/EggShellVariant.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_ID(EggShellVariant, EggShell, classIdOf(L"EggShellVariant"))

EggShellVariant::EggShellVariant()
{
    dropChance[7] = 1.0f;
    dropCount[7] = 1;
}
