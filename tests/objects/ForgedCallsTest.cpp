// Calls that reach a client with object references of the wrong class are
// refused (and end the session: the client's world can no longer be the
// server's), never run.
#include "ObjectsWorld.h"
#include "engine/core/Ovx.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/MoverController.h"
#include "support/Lockstep.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct ForgedCallFixture : LockstepFixture {
    Ovx engine;
    RootObject* makeRoot() override { return new TestGameRoot; }
    void SetUp() override
    {
        ovx = &engine;
        LockstepFixture::SetUp();
    }
    void TearDown() override { ovx = nullptr; }
};

} // namespace

TEST_F(ForgedCallFixture, ReferencesOfTheWrongClassAreRefused)
{
    TestPlane* plane = nullptr;
    TestEnemy* enemy = nullptr;
    onServer([&] {
        plane = new TestPlane;
        server.registerObject(plane, 0);
        plane->init(1, 10);
        server.root->netAddChild(plane);
        enemy = new TestEnemy;
        server.registerObject(enemy, 0);
        enemy->init();
        server.root->netAddChild(enemy);
    });
    const int planeId = plane->objectUID;
    const int shapeId = shapeAt(*plane, 0)->objectUID;
    const int enemyId = enemy->objectUID;
    const int controllerId = enemy->getMoverController()->objectUID;
    struct Case {
        const char* what;
        uint32_t messageId;
        int target;
        std::vector<int> references;
    };
    const Case cases[] = {
        {"a player owner that is no player", 0x921a1238u, planeId, {planeId}},
        {"a crash whose own shape is not the target's", 0x3f1ccb1cu, enemyId, {shapeId, shapeId}},
        {"a crash with a plane for a shape", 0x3f1ccb1cu, planeId, {planeId, shapeId}},
        {"queueing nothing", 0xf5ee1196u, controllerId, {0}},
        {"queueing an enemy", 0xf5ee1196u, controllerId, {enemyId}},
        {"a controller owned by a plane", 0x98e01313u, controllerId, {planeId}},
        {"a shape owned by a controller", 0x37802968u, shapeId, {controllerId}},
        {"holding nothing", classIdOf(L"HoldFinishedCall"), controllerId, {0}},
        {"holding an enemy", classIdOf(L"HoldFinishedCall"), controllerId, {enemyId}},
        {"activating an enemy", classIdOf(L"ActivateCall"), controllerId, {enemyId}},
        {"starting nothing", classIdOf(L"ActivateCall"), controllerId, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto client = std::make_unique<PipeClient>();
        server.connect(*client);
        server.tick(0, 0);
        client->tick(0, 0);
        ASSERT_FALSE(client->bFirstPayload);
        Packet p(Packet::NETWORK, 32);
        writeCode(p, NetRole::RPCCALL);
        const RuntimeClass* cls = RuntimeClassManager::getInstance()->findById(c.messageId);
        ASSERT_NE(cls, nullptr);
        p.doClassID(cls);
        int target = c.target;
        p.doUInt(target);
        for (int id : c.references) {
            int ref = id;
            p.doUInt(ref);
        }
        // The setup call's offset and radius.
        float zero = 0.0f;
        if (c.messageId == 0x37802968u)
            for (int i = 0; i < 3; ++i)
                p.doFloat(zero);
        // The activation's start: its point, angle and no target.
        if (c.messageId == classIdOf(L"ActivateCall")) {
            bool bStart = true;
            p.doBool(bStart);
            for (int i = 0; i < 3; ++i)
                p.doFloat(zero);
            int none = 0;
            p.doUInt(none);
        }
        client->link->toClient.push_back(contentOf(p));
        client->tick(0, 0);
        EXPECT_EQ(client->link->state, PipeLink::DROPPED);
        TestPlane* copy = dynamic_cast<TestPlane*>(client->lookupObject(planeId));
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(copy->crashes.empty());
        EXPECT_EQ(copy->getPlayerOwnerObject(), nullptr);
        EXPECT_EQ(dynamic_cast<MoverController*>(client->lookupObject(controllerId))->firstChild, nullptr);
        deleteOrphans(*client);
    }
}
