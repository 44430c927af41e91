/*
 * Registers PlayerList as a networked class under a fixed id, with OvxBase as its parent.
 */
#include "game/flow/PlayerList.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_ID(PlayerList, OvxBase, 0x42d8d2e9u)
