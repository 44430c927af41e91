/*
 * Registers PlayfieldLayer as a networked class under a fixed id, with OvxBase as parent.
 */
#include "game/flow/PlayfieldLayer.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_ID(PlayfieldLayer, OvxBase, 0x96d74317u)
