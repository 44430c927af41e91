// What rides on the ships in a game session - the six mounts, the warp-in
// ring, orbiters - while their owners steer them round: every frame each
// client's drawing is compared with the server's (DrawnShips, the session's
// own check), the owner's ship a frame ahead of the server.
#include "engine/net/NetRole.h"
#include "game/flow/MyRootObject.h"
#include "game/player/EnergyPullOrbiter.h"
#include "game/player/FryingPan.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "support/DrawnShips.h"
#include "support/GameSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

struct ShipRidersTest : GameSessionFixture {
    void SetUp() override
    {
        GameSessionFixture::SetUp();
        join(first, 0x101, L"Ann");
        join(second, 0x102, L"Bob");
    }

    PlayerInfo* playerOf(NetRole& role, uint32_t owner)
    {
        for (BasicLink* c = rootOf(role).getPlayerInfoList()->firstChild; c; c = c->next)
            if (auto* p = static_cast<PlayerInfo*>(static_cast<OvxBase*>(c)); p->ownerId == owner)
                return p;
        return nullptr;
    }

    // Each owner's machine steers its ship round a circle of its own.
    void beforeTurn(NetRole& role) override
    {
        if (role.isServer)
            return;
        auto& client = static_cast<PipeClient&>(role);
        if (client.bFirstPayload)
            return;
        if (PlayerInfo* p = playerOf(client, client.hostUID)) {
            const float a = 2.0f * static_cast<float>(frameNumber) * static_cast<float>(testFrameStep);
            const float r = client.hostUID == 0x101 ? 150.0f : 90.0f;
            p->localTarget = Vector3(r * std::cos(a), r * std::sin(a) - 40.0f, 0.0f);
        }
    }

    // The riders each client sees on each ship, by kind.
    std::map<int, std::map<int, int>> ridersOn(PipeClient& client)
    {
        std::map<int, std::map<int, int>> out;
        for (const RiderSight& r : drawnSightsOf(client, testFrameStep).riders)
            ++out[r.shipId][r.kind];
        return out;
    }

    template <class Orbiter>
    void equip(PlayerInfo* player, float radius, float speed, float phase)
    {
        onServer([&] {
            auto* orbiter = new Orbiter;
            server.registerObject(orbiter, 0);
            orbiter->equip(player, radius, speed, phase);
            orbiter->netPostReplicateAll();
            orbiter->netPostSpawnAll();
            player->getShip()->getItems()->netAddChild(orbiter);
        });
    }
};

} // namespace

TEST_F(ShipRidersTest, TheMountsTheRingAndOrbitersRideTheShipsAsEachMachineDrawsThem)
{
    PlayerInfo* ann = playerOf(server, 0x101);
    PlayerInfo* bob = playerOf(server, 0x102);
    ASSERT_TRUE(ann && bob);
    for (int i = 0; i < 600 && ann->getShip()->state != PlayerObject::WARP_IN; ++i)
        frame();
    frames(10);
    const int annShip = ann->getShip()->objectUID, bobShip = bob->getShip()->objectUID;
    for (PipeClient* client : {&first, &second}) {
        auto riders = ridersOn(*client);
        EXPECT_EQ(riders[annShip][RiderSight::DOCK], 6);
        EXPECT_EQ(riders[annShip][RiderSight::ATTACHMENT], 1) << "the ring";
        EXPECT_EQ(riders[bobShip][RiderSight::DOCK], 6);
    }
    equip<FryingPan>(ann, 80.0f, 3.0f, 0.0f);
    equip<EnergyPullOrbiter>(ann, 120.0f, -2.0f, 1.0f);
    frames(240); // the ring ends; the orbiters circle the moving ship
    ASSERT_EQ(ann->getShip()->state, PlayerObject::ALIVE);
    for (PipeClient* client : {&first, &second})
        EXPECT_EQ(ridersOn(*client)[annShip][RiderSight::ATTACHMENT], 2) << "the two orbiters";
}
