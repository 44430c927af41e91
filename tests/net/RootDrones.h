#pragma once
// The drones of the net suite's worlds as they stand under a role's root.
#include "engine/net/NetRole.h"
#include "support/NetTestWorld.h"

// The drone at `index` among the drones right under the role's root, in
// list order; null past the last.
inline Drone* droneUnderRoot(NetRole& role, int index)
{
    int n = 0;
    for (BasicLink* c = role.root->firstChild; c; c = c->next)
        if (auto* d = dynamic_cast<Drone*>(c); d && n++ == index)
            return d;
    return nullptr;
}
