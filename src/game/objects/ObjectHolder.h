#pragma once
// A plain node that holds objects outside the play field: an enemy's carried
// pick-ups, a group's waiting members. Registered with the network role but
// never linked into the object tree, so neither it nor its children are
// ticked or drawn; its owner destroys it.
#include "engine/core/OvxBase.h"

class ObjectHolder : public OvxBase {
    OVX_DECLARE_CLASS();
};
