/*
 * Registers ObjectHolder as a networked class with OvxBase as its parent class.
 */
#include "game/objects/ObjectHolder.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS(ObjectHolder, OvxBase)
