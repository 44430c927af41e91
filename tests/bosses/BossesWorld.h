#pragma once
// The bosses suite's world: the enemies suite's game (a server and two
// clients with the real root, every frame compared), with helpers to place
// a boss as a wave script does.
#include "enemies/EnemiesWorld.h"
#include "game/objects/Enemy.h"
#include "game/objects/EnemyGroupSplitting.h"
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

    int id = 0; // of the boss placeBoss made last
    // As the boss wave does it, on every machine: made, registered, its init
    // call, replicated, spawned, into the play layer.
    template <class Kind>
    void placeBoss()
    {
        everywhere([&](GameController& gc) {
            auto* c = new Kind;
            THEROLE->registerObject(c, 0);
            c->init();
            c->netPostReplicateAll();
            c->netPostSpawnAll();
            gc.getLayer(GameControllerFace::LAYER_PLAY)->netAddChild(c);
            id = static_cast<int>(c->objectUID);
        });
    }
    // The ships let every shot pass (a long fight would end them); with
    // bNoContact their shapes are off as well, so nothing crashes into them.
    void shipsOutOfPlay(bool bNoContact = false)
    {
        everywhere([&](GameController&) {
            for (int i = 0; i < 2; ++i)
                if (PlayerObject* s = ship(*THEROLE, i)) {
                    s->bIntangible = true;
                    if (bNoContact)
                        for (BasicLink* c = s->shapes.firstChild; c; c = c->next)
                            static_cast<OvxBase*>(c)->bInactive = true;
                }
        });
    }
    // Frames until `there()` holds (checked before each frame and after the
    // last), at most `limit`.
    template <class Test>
    bool runFramesUntil(Test there, int limit)
    {
        for (int f = 0; f < limit; ++f) {
            if (there())
                return true;
            frame();
        }
        return there();
    }
    // Frames until the server's boss is in `state` (at most `limit`).
    template <class Kind = Enemy>
    bool runUntil(int state, int limit)
    {
        return runFramesUntil([&] { return at<Kind>(server, id)->state == state; }, limit);
    }
    // In a server frame, as the boss wave makes them: a splitting group in
    // the play layer with a split-spawned `Kind` in it; returns the member
    // and sets `groupId`.
    template <class Kind>
    Kind* splittingGroupWith(GameController& gc, int& groupId)
    {
        auto* g = new EnemyGroupSplitting;
        server.registerObject(g, 0);
        g->init();
        g->netPostReplicateAll();
        g->netPostSpawnAll();
        gc.getLayer(GameControllerFace::LAYER_PLAY)->netAddChild(g);
        auto* e = new Kind;
        server.registerObject(e, 0);
        e->initSplitSpawn(-1);
        e->netPostReplicateAll();
        e->netPostSpawnAll();
        g->addMember(e);
        groupId = static_cast<int>(g->objectUID);
        return e;
    }
};

// The fight `World` with the second client joining later, by `join`.
template <class World>
struct JoiningLater : World {
    void SetUp() override
    {
        this->bSecondJoinsLater = true;
        World::SetUp();
    }
};
