// Safeboxes on a server and two clients: one stage per frame of its sheet,
// a spin drawn alike everywhere, and one satellite per player when it is
// cracked, of the planet's type, at the same drifting places everywhere.
#include "EnemiesWorld.h"

#include "game/enemies/safeboxes/Safebox.h"
#include "game/flow/MyRootObject.h"
#include "game/player/PlayerObject.h"
#include "game/player/satellites/Satellite.h"

#include <gtest/gtest.h>


namespace {

struct SafeboxTest : EnemiesWorld {
    int place(float x, float y)
    {
        int id = 0;
        everywhere([&](GameController& gc) { id = placeEnemy<Safebox>(gc, x, y)->objectUID; });
        return id;
    }
    Safebox* at(NetRole& role, int id) { return dynamic_cast<Safebox*>(role.lookupObject(id)); }
    void crack(int id)
    {
        // Where a player's shot would crack it: the satellites it drops hold
        // their first frame on every machine alike.
        duringServerFrame([this, id](GameController&) {
            hitEverywhere(*at(server, id), ship(server, 0), 1000000);
        });
    }
    std::vector<Satellite*> satellites(NetRole& role)
    {
        return inLayer<Satellite>(role, GameControllerFace::LAYER_SATELLITE);
    }
};

} // namespace

TEST(SafeboxRulesTest, TheSatelliteTypeFollowsThePlanet)
{
    struct Case {
        int planet;
        bool bAll;
        uint32_t r;
        int want;
    };
    const Case cases[] = {{0, false, 7, 0}, {1, false, 7, 1}, {2, false, 7, 1}, {2, false, 5, 2},
                          {3, false, 7, 3}, {11, false, 6, 2}, {0, true, 7, 3}, {1, true, 5, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(Safebox::satelliteType(c.planet, c.bAll, c.r), c.want) << c.planet << " " << c.r;
    EXPECT_EQ(Safebox::healthFor(0), 5000);
    EXPECT_EQ(Safebox::healthFor(11), 10500);
}

TEST_F(SafeboxTest, OneStagePerFrameAndTheSameSpinEverywhere)
{
    const int id = place(0.0f, 300.0f);
    Texture* sheet = sheetNamed(L"safebox");
    for (NetRole* r : roles) {
        EXPECT_EQ(at(*r, id)->classprop_numDamageStages, 4);
        EXPECT_EQ(at(*r, id)->health, 5000);
        EXPECT_EQ(at(*r, id)->basePoints, 10000);
        EXPECT_EQ(at(*r, id)->spin, at(server, id)->spin);
        EXPECT_LE(std::abs(at(*r, id)->spin), 1.5708f);
        EXPECT_EQ(at(*r, id)->pSkin, sheet->skins[0]);
    }
    frames(30);
    for (NetRole* r : clients)
        EXPECT_EQ(at(*r, id)->rotation.z, at(server, id)->rotation.z);
    // Two players: a hit of 2000 takes 1538, past the first step of 1250.
    everywhere([&](GameController&) {
        Safebox* s = at(*THEROLE, id);
        s->takeDamage(ship(*THEROLE, 0), 2000, 0, s->position, nullptr);
    });
    for (NetRole* r : roles) {
        EXPECT_EQ(at(*r, id)->damageStage, 1);
        EXPECT_EQ(at(*r, id)->pSkin, sheet->skins[1]);
    }
}

TEST_F(SafeboxTest, CrackedItGivesEveryPlayerASatelliteOfThePlanetsType)
{
    struct Case {
        int wave, type;
    };
    for (const Case& c : {Case{0, 0}, Case{10, 1}}) {
        SCOPED_TRACE(c.wave);
        onServer([&] { controllerOf(server).setWave(c.wave); });
        frame();
        const size_t before = satellites(server).size();
        const int id = place(0.0f, 300.0f);
        crack(id);
        for (NetRole* r : roles) {
            EXPECT_EQ(r->lookupObject(id), nullptr);
            const auto sats = satellites(*r);
            ASSERT_EQ(sats.size(), before + 2) << "one for each of the two players";
            for (size_t i = before; i < sats.size(); ++i)
                EXPECT_EQ(sats[i]->type, c.type);
        }
        frames(30);
        const auto mine = satellites(server);
        for (NetRole* r : clients) {
            const auto sats = satellites(*r);
            ASSERT_EQ(sats.size(), mine.size());
            for (size_t i = 0; i < sats.size(); ++i) {
                EXPECT_EQ(sats[i]->objectUID, mine[i]->objectUID);
                EXPECT_EQ(sats[i]->position.x, mine[i]->position.x) << "drifting alike";
                EXPECT_EQ(sats[i]->position.y, mine[i]->position.y);
            }
        }
    }
}

namespace {

// A third player on a client of its own, which the session's frame does
// not turn: the test turns it until the box is placed. From the crack on
// only the server and the two session clients are compared.
struct SafeboxThreePlayersTest : SafeboxTest {
    PipeClient third;
    void TearDown() override
    {
        leave(third);
        SafeboxTest::TearDown();
    }
};

} // namespace

TEST_F(SafeboxThreePlayersTest, ThreePlayersGetThreeSatellitesDriftingAlikeEverywhere)
{
    third.hostUID = 0x103;
    third.playerName = L"Cid";
    server.connect(third);
    for (int f = 0; f < 60; ++f) {
        frame();
        third.tick(0, 0);
        expectLockstep(third);
    }
    ASSERT_EQ(rootOf(server).countPlayers(), 3);
    const int id = place(0.0f, 300.0f);
    crack(id);
    for (NetRole* r : roles) {
        EXPECT_EQ(r->lookupObject(id), nullptr);
        EXPECT_EQ(satellites(*r).size(), 3u) << "one for each player";
    }
    frames(30);
    const auto mine = satellites(server);
    ASSERT_EQ(mine.size(), 3u);
    for (NetRole* r : clients) {
        const auto sats = satellites(*r);
        ASSERT_EQ(sats.size(), 3u);
        for (size_t i = 0; i < sats.size(); ++i) {
            EXPECT_EQ(sats[i]->objectUID, mine[i]->objectUID);
            EXPECT_EQ(sats[i]->position.x, mine[i]->position.x) << "drifting alike";
            EXPECT_EQ(sats[i]->position.y, mine[i]->position.y);
        }
    }
}
