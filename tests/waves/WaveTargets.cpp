/*
 * Lists the live, tangible chickens, chicks and egg shells under a layer in depth-first tree
 * order, or sets every enemy's attack interval bounds to zero, both through one shared walk that
 * skips dead nodes.
 */
#include "waves/WaveTargets.h"

#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/shells/EggShell.h"
#include "game/objects/Enemy.h"

namespace {

template <class Visit>
void walk(OvxBase* node, const Visit& visit)
{
    if (!node)
        return;
    for (BasicLink* c = node->firstChild; c; c = c->next) {
        auto* o = static_cast<OvxBase*>(c);
        // A dead node's whole subtree is skipped, not just the node itself.
        if (o->bDead)
            continue;
        visit(o);
        // Visiting before recursing puts each group ahead of its members in the output.
        walk(o, visit);
    }
}

} // namespace

std::vector<Enemy*> targetsUnder(OvxBase* layer)
{
    std::vector<Enemy*> out;
    walk(layer, [&](OvxBase* o) {
        auto* e = dynamic_cast<Enemy*>(o);
        if (e && (dynamic_cast<Chicken*>(e) || dynamic_cast<Chick*>(e) || dynamic_cast<EggShell*>(e)) &&
            !e->bIntangible && e->health > 0)
            out.push_back(e);
    });
    return out;
}

void holdAttacksUnder(OvxBase* layer)
{
    walk(layer, [](OvxBase* o) {
        if (auto* e = dynamic_cast<Enemy*>(o))
            e->attackIntervalMin = e->attackIntervalMax = 0.0;
    });
}
