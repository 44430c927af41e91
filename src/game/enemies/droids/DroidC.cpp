#include "game/enemies/droids/DroidC.h"

#include "engine/core/RuntimeClass.h"

// Registered under the id its waves name it by.
OVX_DEFINE_NETWORKED_CLASS_RAW_ID(DroidC, DroidB, 0x9ac61769u)

DroidC::DroidC()
{
    attackIntervalMin = 0.0;
}
