// Calls that reach a client with object references of the wrong class are
// refused (and end the session: the client's world can no longer be the
// server's), never run.
#include "ObjectsWorld.h"
#include "engine/core/Ovx.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "engine/core/SystemUtils.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/MoverController.h"
#include "game/objects/movers/MoverToPoint.h"
#include "support/Lockstep.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <vector>

namespace {

struct ForgedCallFixture : ObjectsLockstep {};

constexpr uint32_t NET_REMOVE_CHILD_CALL = 0x98af025cu;

} // namespace

TEST_F(ForgedCallFixture, ReferencesOfTheWrongClassAreRefused)
{
    TestPlane* plane = nullptr;
    TestEnemy* enemy = nullptr;
    onServer([&] {
        plane = linkNew<TestPlane>(1, 10.0f);
        enemy = linkNew<TestEnemy>();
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
        {"taking an enemy out of the queue", NET_REMOVE_CHILD_CALL, controllerId, {enemyId}},
        {"holding an enemy", 0x25ac1621u, controllerId, {enemyId}},
        {"making an enemy the active leg", 0x789b7b31u, controllerId, {enemyId}},
        {"starting a controller as a leg", 0xf0b53558u, controllerId, {}},
        {"a leg's controller that is an enemy", 0xe9e22dbeu, enemyId, {enemyId}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto client = joinNewClient();
        ASSERT_FALSE(client->bFirstPayload);
        ASSERT_NE(RuntimeClassManager::getInstance()->findById(c.messageId), nullptr);
        const Bytes call = callWithReferences(c.messageId, c.target, c.references, [&](Packet& p) {
            // The setup call's offset and radius.
            float zero = 0.0f;
            if (c.messageId == 0x37802968u)
                for (int i = 0; i < 3; ++i)
                    p.doFloat(zero);
            // A leg's start: its point, angle and no frame.
            if (c.messageId == 0xf0b53558u) {
                for (int i = 0; i < 3; ++i)
                    p.doFloat(zero);
                int none = 0;
                p.doUInt(none);
            }
        });
        client->link->toClient.push_back(call);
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

// What a client takes from its server (or a recording) in copies and calls
// is range-checked on arrival: a flight program's loop, a leg's progress. Each forged value ends the session with a line naming the
// value and the sender; the client's objects keep what they had.
namespace {

constexpr uint32_t SET_LOOP_CALL = 0xb32cc7d9u;
constexpr uint32_t SET_ROTATION_MODE_CALL = 0x1378ca46u;

} // namespace

TEST_F(ForgedCallFixture, OutOfRangeProgramValuesFromTheServerAreRefused)
{
    TestEnemy* enemy = nullptr;
    MoverToPoint* leg = nullptr;
    onServer([&] {
        enemy = linkNew<TestEnemy>();
        leg = new MoverToPoint;
        server.registerObject(leg, 0);
        leg->netPostReplicateAll();
        leg->netPostSpawnAll();
        enemy->getMoverController()->queueMover(leg);
    });
    MoverController* controller = enemy->getMoverController();
    const int controllerId = controller->objectUID;
    auto intCall = [&](uint32_t classId, int value) {
        return callCommand(classId, controllerId, [value](Packet& p) {
            int v = value;
            p.doInt(v);
        });
    };
    // A copy of the controller or the leg while the server's value is
    // changed around the writing.
    auto controllerCopy = [&](int loop, int mode) {
        return forgedCopy(server, *controller, {{&controller->loop, loop}, {&controller->rotationMode, mode}});
    };
    auto legCopy = [&](float progress) {
        const float saved = leg->progress;
        leg->progress = progress;
        Bytes b = copyCommand(server, *leg);
        leg->progress = saved;
        return b;
    };
    struct Case {
        const char* what;
        std::function<Bytes()> payload;
        const wchar_t* logged; // a part of the refusal line
    };
    const Case cases[] = {
        {"a copy with the loop at INT_MIN", [&] { return controllerCopy(INT_MIN, 5); }, L"loop -2147483648"},
        {"a copy with a negative loop", [&] { return controllerCopy(-1, 5); }, L"loop -1"},
        {"a loop call of INT_MIN", [&] { return intCall(SET_LOOP_CALL, INT_MIN); }, L"not acceptable"},
        {"a loop call of -1", [&] { return intCall(SET_LOOP_CALL, -1); }, L"not acceptable"},
        {"a leg copy with progress 2", [&] { return legCopy(2.0f); }, L"progress"},
        {"a leg copy with progress -1", [&] { return legCopy(-1.0f); }, L"progress"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log(engine);
        auto client = joinNewClient(L"Q");
        ASSERT_FALSE(client->bFirstPayload);
        EXPECT_TRUE(clientRefuses(*client, c.payload()));
        EXPECT_EQ(client->quitReason, NetRole::QUIT_DISCONNECTED);
        EXPECT_EQ(log.count(c.logged), 1) << wideToUtf8(log.text());
        EXPECT_EQ(log.count(L"(from "), 2) << "the command's line and the payload's name the server";
        auto* copy = dynamic_cast<MoverController*>(client->lookupObject(controllerId));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->loop, 0);
        EXPECT_EQ(copy->rotationMode, 5);
        auto* legCopyOnClient = dynamic_cast<MoverToPoint*>(client->lookupObject(leg->objectUID));
        ASSERT_NE(legCopyOnClient, nullptr);
        EXPECT_GE(legCopyOnClient->progress, 0.0f);
        EXPECT_LE(legCopyOnClient->progress, 1.0f);
    }
    // The edges of the ranges still travel, and a rotation mode of any
    // value (one outside 0 to 6 leaves the rotation as it was).
    auto client = joinNewClient();
    for (const Bytes& good : {intCall(SET_LOOP_CALL, INT_MAX), intCall(SET_ROTATION_MODE_CALL, INT_MIN),
                              controllerCopy(0, INT_MAX), controllerCopy(3, 6), legCopy(1.0f), legCopy(0.0f)})
        EXPECT_FALSE(clientRefuses(*client, good));
    auto* copy = dynamic_cast<MoverController*>(client->lookupObject(controllerId));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->loop, 3);
    EXPECT_EQ(copy->rotationMode, 6);
    NetRole::Scope scope(client.get());
    copy->local_setRotationMode(INT_MIN);
    copy->tick(0.0, 0.1);
}
