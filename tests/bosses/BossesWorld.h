#pragma once
// The bosses suite's world: the enemies suite's game (a server and two
// clients with the real root, every frame compared), with helpers to place
// a boss as a wave script does.
#include "enemies/EnemiesWorld.h"
#include "game/objects/Enemy.h"
#include "game/player/PlayerObject.h"

struct BossesWorld : EnemiesWorld {
    template <class T>
    T* at(NetRole& role, int id)
    {
        return dynamic_cast<T*>(role.lookupObject(static_cast<uint32_t>(id)));
    }
    void shoot(int id, int damage)
    {
        everywhere([&](GameController&) {
            auto* e = dynamic_cast<Enemy*>(THEROLE->lookupObject(static_cast<uint32_t>(id)));
            e->takeDamage(ship(*THEROLE, 0), damage, 0, e->position, nullptr);
        });
    }
};
