#pragma once
// Server code for whole-wave runs: every `every` frames the first live
// enemy in play that counts (groups are searched; by default anchors are
// skipped) dies by a kill of no player. Waves whose enemies never leave end
// this way.
#include "engine/core/BasicLink.h"
#include "engine/core/OvxBase.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/flow/GameController.h"
#include "game/objects/Enemy.h"
#include "game/objects/EnemyGroup.h"

struct WaveKiller {
    static bool notAnAnchor(const Enemy& e) { return !dynamic_cast<const AnchorEnemy*>(&e); }

    int every = 4;
    int frames = 0;
    int kills = 0;
    // Which live enemies (health above 0) count.
    bool (*counts)(const Enemy&) = notAnAnchor;

    Enemy* firstTarget(OvxBase& list) const
    {
        for (BasicLink* c = list.firstChild; c; c = c->next) {
            auto* o = static_cast<OvxBase*>(c);
            if (o->bDead)
                continue;
            if (auto* g = dynamic_cast<EnemyGroup*>(o)) {
                if (Enemy* e = firstTarget(*g))
                    return e;
                continue;
            }
            auto* e = dynamic_cast<Enemy*>(o);
            if (e && counts(*e) && e->health > 0)
                return e;
        }
        return nullptr;
    }
    void operator()(GameController& gc)
    {
        if (++frames % every != 0)
            return;
        if (OvxBase* play = gc.getLayer(GameControllerFace::LAYER_PLAY))
            if (Enemy* e = firstTarget(*play)) {
                e->kill(nullptr);
                ++kills;
            }
    }
};
