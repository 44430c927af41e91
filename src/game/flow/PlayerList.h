#pragma once
// The root's registered node whose children are the game's players, in
// joining order. It travels to joining clients.
#include "engine/core/OvxBase.h"

class PlayerList : public OvxBase {
    OVX_DECLARE_CLASS();
};
