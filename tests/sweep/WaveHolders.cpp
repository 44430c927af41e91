/*
 * Walks child links depth-first to find what keeps a wave open; firstHolder uses holdsEssential to
 * accept a killable enemy that is essential or has essential parts.
 */
#include "sweep/WaveHolders.h"

#include "engine/core/BasicLink.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/objects/Enemy.h"
#include "support/KindOf.h"

bool holdsEssential(OvxBase* node)
{
    for (BasicLink* c = node->firstChild; c; c = c->next) {
        auto* o = static_cast<OvxBase*>(c);
        auto* e = kindOf<Enemy>(o);
        // A dead child's whole subtree is skipped.
        if (!o->bDead && ((e && e->bEssential) || holdsEssential(o)))
            return true;
    }
    return false;
}

Enemy* firstHolder(OvxBase* node)
{
    for (BasicLink* c = node ? node->firstChild : nullptr; c; c = c->next) {
        auto* o = static_cast<OvxBase*>(c);
        if (o->bDead)
            continue;
        auto* e = kindOf<Enemy>(o);
        if (e && !e->bIntangible && e->health > 0 && !kindOf<AnchorEnemy>(e) &&
            (e->bEssential || holdsEssential(e)))
            return e;
        // Anchors and rejected enemies are still searched inside.
        if (Enemy* inside = firstHolder(o))
            return inside;
    }
    return nullptr;
}
