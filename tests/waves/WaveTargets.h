#pragma once
// What a test shoots at in a running wave: the chickens, chicks and egg
// shells in play anywhere under a layer (inside groups too), alive and
// tangible, in tree order; and a server-side hold on every enemy's attack
// timer (attacks start only on the server), so that long runs keep the ships
// alive. Also the direct children of a node that are of one class.
#include "engine/core/OvxBase.h"

#include <vector>

class Enemy;

std::vector<Enemy*> targetsUnder(OvxBase* layer);
// Server code: no enemy under the layer starts an attack.
void holdAttacksUnder(OvxBase* layer);

// The children of `node` (none for null) that are T, in order.
template <class T>
std::vector<T*> childrenOf(const OvxBase* node)
{
    std::vector<T*> out;
    for (BasicLink* c = node ? node->firstChild : nullptr; c; c = c->next)
        if (auto* t = dynamic_cast<T*>(static_cast<OvxBase*>(c)))
            out.push_back(t);
    return out;
}
