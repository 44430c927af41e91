#pragma once
// One of the play field's object layers: a plain registered node whose
// children are ticked and drawn in order. It travels to joining clients.
#include "engine/core/OvxBase.h"

class PlayfieldLayer : public OvxBase {
    OVX_DECLARE_CLASS();
};
