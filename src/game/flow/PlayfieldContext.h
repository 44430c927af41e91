#pragma once
// The context whose blending camera shows the play field: the parent of the
// game controller's eleven layers. It travels to joining clients.
#include "engine/present/ContextBlender.h"

class PlayfieldContext : public ContextBlender {
    OVX_DECLARE_CLASS();
};
