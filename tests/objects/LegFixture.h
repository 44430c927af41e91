#pragma once
// The leg suites' world: a server role and two clients with the objects
// suite's game root, enemies that fly their programs, and helpers to make
// registered legs and path objects on the server.
#include "ObjectsWorld.h"
#include "engine/core/Ovx.h"
#include "engine/net/NetRole.h"
#include "game/objects/MoverController.h"
#include "game/objects/PathObject.h"
#include "support/Lockstep.h"

#include <gtest/gtest.h>

struct LegFixture : ObjectsLockstep {
    void SetUp() override
    {
        ObjectsLockstep::SetUp();
        server.connect(first);
        frame();
    }

    // An enemy linked under `parent` (the root by default) on every machine.
    TestEnemy* makeEnemy(OvxBase* parent = nullptr)
    {
        TestEnemy* e = nullptr;
        onServer([&] {
            e = new TestEnemy;
            server.registerObject(e, 0);
            e->init();
            e->netPostReplicateAll();
            (parent ? parent : server.root)->netAddChild(e);
        });
        return e;
    }

    // A leg of kind T, registered on every machine; configure it, then queue.
    template <class T>
    T* makeLeg()
    {
        auto* leg = new T;
        server.registerObject(leg, 0);
        leg->netPostReplicateAll();
        leg->netPostSpawnAll();
        return leg;
    }

    // A path object under the root: knots along +x every 100 units from
    // (0, 0), `count` of them, with handles a third of a segment long along
    // +x (straight segments of length 100, evenly parametrised, symmetric
    // about their middles).
    PathObject* makeStraightPath(int count, float speed, bool bLoop)
    {
        PathObject* p = nullptr;
        onServer([&] {
            p = new PathObject;
            server.registerObject(p, 0);
            p->setMotion(0, speed, 0.0f);
            p->setLoop(bLoop);
            for (int i = 0; i < count; ++i)
                p->addKnot({100.0f * i, 0, 0}, {100.0f / 3.0f, 0, 0});
            p->netPostReplicateAll();
            p->netPostSpawnAll();
            server.root->netAddChild(p);
        });
        return p;
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            frame();
            if (HasFailure())
                return;
        }
    }

    template <class T>
    T* on(NetRole& role, T* object)
    {
        return dynamic_cast<T*>(role.lookupObject(object->objectUID));
    }
};
