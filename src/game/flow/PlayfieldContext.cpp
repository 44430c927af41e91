/*
 * Registers PlayfieldContext as a networked class under a fixed id, derived from ContextBlender.
 */
#include "game/flow/PlayfieldContext.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_ID(PlayfieldContext, ContextBlender, 0x14d17f9fu)
