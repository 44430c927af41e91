#pragma once
// Shared by the tests of waves 10, 25, 40, 50, 80, 100 and 110: server code
// that keeps long runs comparable (no enemy attacks, the ships' shapes take
// part in no crash: both are decided on the server alone and a ship's death
// lands a frame later on the clients in this harness), a killer that shoots
// the first live, tangible target of the chosen kinds (groups searched), the
// players' summed score, and an enemy's place in another's frame.
#include "waves/WaveWorld.h"

#include "game/enemies/barriers/Barrier5.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/ufos/UfoGunner.h"
#include "game/objects/CollisionShape.h"
#include "game/flow/MyRootObject.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/GameObject.h"
#include "game/objects/MoverController.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "waves/WaveTargets.h"

#include <cmath>
#include <cstdint>

namespace classic_blocks {

// Server code, every frame of a long run.
inline void keepShipsAlive(WaveWorld& w, GameController& gc)
{
    holdAttacksUnder(gc.getLayer(GameControllerFace::LAYER_PLAY));
    for (BasicLink* c = w.rootOf(w.server).getPlayerInfoList()->firstChild; c; c = c->next)
        if (PlayerObject* ship = static_cast<PlayerInfo*>(static_cast<OvxBase*>(c))->getShip())
            for (BasicLink* s = ship->shapes.firstChild; s; s = s->next)
                static_cast<CollisionShape*>(s)->bActive = false;
}

inline bool isBird(const Enemy* e)
{
    return dynamic_cast<const Chicken*>(e) || dynamic_cast<const Chick*>(e) || dynamic_cast<const UfoGunner*>(e);
}

inline Enemy* firstTarget(OvxBase& list, bool bBarriers)
{
    for (BasicLink* c = list.firstChild; c; c = c->next) {
        auto* o = static_cast<OvxBase*>(c);
        if (o->bDead)
            continue;
        if (auto* g = dynamic_cast<EnemyGroup*>(o)) {
            if (Enemy* e = firstTarget(*g, bBarriers))
                return e;
            continue;
        }
        auto* e = dynamic_cast<Enemy*>(o);
        if (e && (isBird(e) || (bBarriers && dynamic_cast<Barrier5*>(e))) && !e->bIntangible && e->health > 0)
            return e;
    }
    return nullptr;
}

inline int64_t scoreOf(WaveWorld& w)
{
    int64_t total = 0;
    for (BasicLink* p = w.rootOf(w.server).getPlayerInfoList()->firstChild; p; p = p->next)
        total += static_cast<PlayerInfo*>(static_cast<OvxBase*>(p))->score;
    return total;
}

// The role's object of that id while it lives (killed objects are deleted
// a few frames on: tests keep ids, not pointers, of what they shoot).
template <class T = Enemy>
T* alive(NetRole& role, int id)
{
    auto* o = dynamic_cast<T*>(role.lookupObject(id));
    return o && !o->bDead ? o : nullptr;
}

// A world point in `frame`'s frame (its position and heading).
inline Vector3 inFrameOf(const Vector3& p, const GameObject& frame)
{
    const float a = -frame.rotation.z;
    const float dx = p.x - frame.position.x, dy = p.y - frame.position.y;
    return {dx * std::cos(a) - dy * std::sin(a), dx * std::sin(a) + dy * std::cos(a), 0.0f};
}

// Where the enemy's program has it (a chicken's body bobs about that).
inline Vector3 flownAt(Enemy& e)
{
    MoverController* mc = e.getMoverController();
    return mc ? mc->position : e.position;
}

} // namespace classic_blocks
