// What a client takes from its server (or a recording) is range-checked on
// arrival, what a server takes from a client is clamped with a line naming
// the sender, and the ship's parts are weak references that a delete
// arriving over the wire clears.
#include "SatelliteWorld.h"
#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "engine/net/Node.h"
#include "engine/net/RootObject.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/ShipWeapon.h"
#include "game/player/satellites/Dock.h"
#include "game/player/satellites/Satellite.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

namespace {

struct ServerValuesTest : SatelliteFixture {
    // A client that has just taken the world.
    std::unique_ptr<PipeClient> freshClient()
    {
        auto client = std::make_unique<PipeClient>();
        server.connect(*client);
        server.tick(0, 0);
        client->tick(0, 0);
        EXPECT_FALSE(client->bFirstPayload);
        return client;
    }
};

} // namespace

TEST_F(ServerValuesTest, OutOfRangeShipAndScoreValuesFromTheServerAreRefusedOrHeld)
{
    PlayerInfo* p = pilot();
    PlayerObject* ship = p->getShip();
    ASSERT_NE(ship, nullptr);
    auto shipCopy = [&](int heat, int rate) {
        return forgedCopy(server, *ship, {{&ship->heat, heat}, {&ship->heatRefillRate, rate}});
    };
    struct Case {
        const char* what;
        std::function<Bytes()> payload;
    };
    const Case cases[] = {
        {"a refill rate of INT_MIN", [&] { return shipCopy(PlayerObject::FULL_HEAT, INT_MIN); }},
        {"a negative refill rate", [&] { return shipCopy(PlayerObject::FULL_HEAT, -1); }},
        {"a heat of INT_MIN", [&] { return shipCopy(INT_MIN, PlayerObject::HEAT_REFILL_RATE); }},
        {"a heat above a full gauge", [&] { return shipCopy(PlayerObject::FULL_HEAT + 1, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log(engine);
        auto client = freshClient();
        EXPECT_TRUE(clientRefuses(*client, c.payload()));
        EXPECT_EQ(log.count(L"a ship's heat"), 1) << wideToUtf8(log.text());
        PlayerObject* copy = shipOn(*client, p);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->heatRefillRate, PlayerObject::HEAT_REFILL_RATE);
        EXPECT_GE(copy->heat, 0);
        EXPECT_LE(copy->heat, PlayerObject::FULL_HEAT);
        // It ticks on without leaving int32.
        NetRole::Scope scope(client.get());
        copy->tick(0.0, 10.0);
        EXPECT_EQ(copy->heat, PlayerObject::FULL_HEAT);
    }
    // The edges still travel: an empty gauge, no refill, a rate of INT_MAX.
    auto client = freshClient();
    for (const Bytes& good : {shipCopy(0, 0), shipCopy(PlayerObject::FULL_HEAT, INT_MAX)})
        EXPECT_FALSE(clientRefuses(*client, good));
    {
        NetRole::Scope scope(client.get());
        shipOn(*client, p)->tick(0.0, 10.0);
        EXPECT_EQ(shipOn(*client, p)->heat, PlayerObject::FULL_HEAT);
    }

    // Points past the ends of int32 hold the score and the wave's count at
    // the end instead of wrapping, on every machine.
    auto addPoints = [&](int points) {
        return callCommand(classIdOf(L"PlayerAddPointsCall"), p->objectUID, [points](Packet& w) {
            int v = points;
            w.doInt(v);
        });
    };
    LogCapture log(engine);
    for (int points : {INT_MAX, INT_MAX, 5})
        EXPECT_FALSE(clientRefuses(*client, addPoints(points)));
    EXPECT_EQ(on(*client, p)->score, INT_MAX);
    EXPECT_EQ(controllerOf(*client).waveStats.score, INT_MAX);
    EXPECT_GE(log.count(L"the counter stays at its limit"), 2);
    for (int points : {INT_MIN, INT_MIN, INT_MIN})
        EXPECT_FALSE(clientRefuses(*client, addPoints(points)));
    EXPECT_EQ(on(*client, p)->score, INT_MIN);
}

// A control or character out of range from the owner's machine is taken as
// none, with a line that names the sender.
TEST_F(ServerValuesTest, AnInputOutOfRangeIsTakenAsNoneAndLogged)
{
    PlayerInfo* p = pilot();
    auto* peer = dynamic_cast<Node*>(server.links[0]->serverEnd.get());
    ASSERT_NE(peer, nullptr);
    peer->address = NetAddress(0x0A000003u, 23100);
    peer->name = L"Ace";
    struct Case {
        int code;
        int character;
        bool bLogged;
    };
    const Case cases[] = {{999, 0, true}, {-1, 65, true}, {0, INT_MAX, true}, {3, 65, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.character);
        LogCapture log(engine);
        first.link->toServer.push_back(
            callCommand(classIdOf(L"PlayerInputCall"), p->objectUID, [&](Packet& w) {
                float f = 0.0f;
                for (int i = 0; i < 4; ++i)
                    w.doFloat(f);
                bool b = false;
                for (int i = 0; i < 3; ++i)
                    w.doBool(b);
                int code = c.code, character = c.character;
                w.doInt(code);
                w.doInt(character);
            }));
        server.tick(0, 0);
        EXPECT_EQ(server.links[0]->state, PipeLink::CONNECTED) << "clamped, not refused";
        EXPECT_EQ(log.count(L"out of range taken as none. (from 10.0.0.3:23100 (player Ace))"), c.bLogged ? 1 : 0)
            << wideToUtf8(log.text());
        EXPECT_GE(p->controlCode, 0);
        EXPECT_LE(p->typedChar, 0xFFFF);
        first.tick(0, 0);
        second.tick(0, 0);
    }
}

// A delete that reaches the ship's parts another way than through the ship
// (a networked delete of a docked satellite's mount and of the weapon)
// leaves the ship without them on every machine: it flies, is re-armed,
// dies and is deleted without touching what is gone.
TEST_F(ServerValuesTest, AShipGoesOnWhenItsMountAndWeaponAreDeletedOverTheWire)
{
    PlayerInfo* p = pilot();
    Satellite* satellite = dockOnto(p, 1, 0);
    ASSERT_NE(satellite, nullptr);
    Dock* mount = mountOn(server, p, 1);
    ASSERT_NE(mount, nullptr);
    ASSERT_EQ(mount->getSatellite(), satellite);
    ShipWeapon* weapon = p->getShip()->getWeapon();
    ASSERT_NE(weapon, nullptr);
    const int mountId = mount->objectUID;
    const int weaponId = weapon->asGameObject()->objectUID;
    const int weaponType = weapon->getType(); // the weapon is gone after the next frame
    inNextFrame([&] {
        server.root->netDelete(mount);
        server.root->netDelete(weapon->asGameObject());
    });
    forEachRole([&](NetRole& r) {
        EXPECT_EQ(r.lookupObject(mountId), nullptr);
        EXPECT_EQ(r.lookupObject(weaponId), nullptr);
        PlayerObject* s = shipOn(r, p);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getWeapon(), nullptr);
        EXPECT_EQ(s->getDocks().size(), 5u);
        EXPECT_EQ(s->getWeaponType(), weaponType) << "the slot keeps its numbers";
    });
    frames(0.5);
    inNextFrame([&] { p->getShip()->setWeapon(3, 2); });
    forEachRole([&](NetRole& r) {
        PlayerObject* s = shipOn(r, p);
        ASSERT_NE(s->getWeapon(), nullptr);
        EXPECT_EQ(s->getPowerLevel(), 2);
        EXPECT_EQ(s->state, PlayerObject::ALIVE);
    });
    forEachRole([&](NetRole& r) { controllerOf(r).effectsLayer = nullptr; });
    inNextFrame([&] { p->getShip()->takeDamage(nullptr, 1, 0, Vector3(), nullptr); });
    frames(0.5);
    forEachRole([&](NetRole& r) { EXPECT_NE(shipOn(r, p)->state, PlayerObject::ALIVE); });
}
