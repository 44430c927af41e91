// Droids and the anchor on a server and two clients: health and heads, the
// bob in step everywhere, DroidB's timer and aim, DroidC firing only when
// made to, and the unseen anchor that others' legs follow.
#include "EnemiesWorld.h"

#include "game/enemies/chicks/Chick.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/enemies/droids/DroidA.h"
#include "game/enemies/droids/DroidB.h"
#include "game/enemies/droids/DroidC.h"
#include "game/player/PlayerObject.h"
#include "game/player/hostile/BulletBolt3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

struct DroidTest : EnemiesWorld {
    template <class Kind>
    int place(float x, float y)
    {
        int id = 0;
        // The id kept is the last role's, but every test looks it up on every role, so placing
        // must hand out the same id on the server and both clients.
        everywhere([&](GameController& gc) { id = placeEnemy<Kind>(gc, x, y)->objectUID; });
        return id;
    }
    // Returns null when the looked-up object is not a Droid.
    Droid* at(NetRole& role, int id) { return dynamic_cast<Droid*>(role.lookupObject(id)); }
    void shoot(int id, int damage)
    {
        everywhere([&](GameController&) {
            Droid* d = at(*THEROLE, id);
            // Each role deals the hit itself with its own ship 0, at the droid's centre, so every
            // copy loses the same health without waiting for replication.
            d->takeDamage(ship(*THEROLE, 0), damage, 0, d->position, nullptr);
        });
    }
    std::set<uint32_t> bolts()
    {
        std::set<uint32_t> ids;
        // Only the server's bullet layer is read; returning ids in a set lets callers spot bolts
        // they have not seen before.
        for (BulletBolt3* b : inLayer<BulletBolt3>(server, GameControllerFace::LAYER_BULLET))
            ids.insert(b->objectUID);
        return ids;
    }
};

} // namespace

TEST(DroidRulesTest, TheBobRunsFromZeroToSixUnitsAside)
{
    struct Case {
        float phase, want;
    };
    // The cases trace one cycle: zero at phase 0, its extreme of six units at half phase, and back
    // through three on either side.
    for (const Case& c : {Case{0.0f, 0.0f}, Case{0.25f, -3.0f}, Case{0.5f, -6.0f}, Case{0.75f, -3.0f}})
        EXPECT_NEAR(Droid::bobOffset(c.phase), c.want, 1e-4f) << c.phase;
}

TEST_F(DroidTest, DroidATakesTwoThousandAndShowsItsSecondHeadFromAThousand)
{
    // The wave is set on the server only; the following frame carries it to the clients before any
    // droid is placed.
    onServer([&] { controllerOf(server).setWave(70); }); // planet 7: no bonus
    frame();
    const int id = place<DroidA>(0.0f, 300.0f);
    Texture* heads = sheetNamed(L"droidHead");
    for (NetRole* r : roles) {
        EXPECT_EQ(at(*r, id)->health, 2000);
        EXPECT_EQ(at(*r, id)->pSkin, heads->skins[0]);
        EXPECT_EQ(at(*r, id)->shapes.countChildren(), 1);
    }
    // Two players: the damage counts in full.
    // Down to 1001, then to 1000 (two players: a hit takes amount / 1.3).
    while (at(server, id)->health > 1001)
        shoot(id, std::max(2, at(server, id)->health - 1001));
    // Pinning health at exactly 1001, with the first head still showing, proves the second head
    // appears at 1000 and not earlier.
    ASSERT_EQ(at(server, id)->health, 1001);
    for (NetRole* r : roles)
        EXPECT_EQ(at(*r, id)->pSkin, heads->skins[0]) << "1001 left";
    shoot(id, 2); // 1 of two players' damage
    ASSERT_EQ(at(server, id)->health, 1000);
    for (NetRole* r : roles)
        EXPECT_EQ(at(*r, id)->pSkin, heads->skins[1]);
    frames(5);
}

TEST_F(DroidTest, TheBobIsInStepOnEveryMachine)
{
    const int id = place<DroidA>(0.0f, 300.0f);
    // Six checks, ten frames apart, cover sixty frames of bobbing.
    for (int f = 0; f < 60; f += 10) {
        frames(10);
        for (NetRole* r : clients) {
            // Exact equality: clients must compute the same phase and position bit for bit, not
            // merely close ones.
            EXPECT_EQ(at(*r, id)->bobPhase, at(server, id)->bobPhase);
            EXPECT_EQ(at(*r, id)->position.x, at(server, id)->position.x);
        }
        // Heading up (pi/2): the bob is along +x, 0 to 6 units.
        EXPECT_GE(at(server, id)->position.x, -0.01f);
        EXPECT_LE(at(server, id)->position.x, 6.01f);
    }
}

TEST_F(DroidTest, DroidBFiresAtThreeSecondsThenEveryOneAndAHalfAtAShip)
{
    // Both ships sit straight below the droid, so any aimed bolt must head at minus pi/2.
    placeShip(0, 0.0f, -300.0f);
    placeShip(1, 0.0f, -300.0f);
    place<DroidB>(0.0f, 300.0f);
    std::vector<int> fired;
    std::set<uint32_t> seen;
    // With the first shot near frame 181 and then 90 apart, 400 frames hold shots at about 181,
    // 271 and 361, enough for the three the test needs.
    for (int f = 1; f <= 400; ++f) {
        frame();
        for (uint32_t b : bolts())
            if (seen.insert(b).second) {
                fired.push_back(f);
                auto* bolt = dynamic_cast<GameObject*>(server.lookupObject(b));
                EXPECT_NEAR(bolt->heading, -1.5707964f, 0.02f) << "aimed down at the ships";
                for (NetRole* r : clients)
                    EXPECT_NE(r->lookupObject(b), nullptr);
            }
    }
    ASSERT_GE(fired.size(), 3u);
    // 1.5 s being 90 frames means 60 frames a second, so 3 s is 180 frames, plus the frame the
    // timer starts on.
    EXPECT_NEAR(fired[0], 181, 2) << "3.0 s after its timer starts";
    EXPECT_NEAR(fired[1] - fired[0], 90, 1) << "then every 1.5 s";
    EXPECT_NEAR(fired[2] - fired[1], 90, 1);
}

TEST_F(DroidTest, DroidCFiresOnlyWhenAnAttackLegMakesIt)
{
    placeShip(0, 0.0f, -300.0f);
    const int id = place<DroidC>(0.0f, 300.0f);
    EXPECT_EQ(server.lookupObject(id)->getClass()->getName(), L"_9ac61769");
    // 400 frames run well past the frame 181 where DroidB fires first, so an empty bullet layer
    // shows DroidC has no timer.
    frames(400);
    EXPECT_TRUE(bolts().empty()) << "no timer";
    // What an attack leg does when it starts.
    serverCode([&](GameController&) { at(server, id)->attack(at(server, id)->position, 0); });
    frame();
    EXPECT_EQ(bolts().size(), 1u);
    for (uint32_t b : bolts())
        for (NetRole* r : clients)
            EXPECT_NE(r->lookupObject(b), nullptr);
}

TEST_F(DroidTest, AnAttackWithoutAShipFiresNothing)
{
    const int id = place<DroidC>(0.0f, 300.0f);
    // Every ship gone: the chosen player has none.
    serverCode([&](GameController&) {
        // ship may return null for a player with no ship, hence the guard before marking it dead.
        for (int i = 0; i < 2; ++i)
            if (PlayerObject* s = ship(server, i))
                s->bDead = true;
    });
    // Two frames let the dead ships be removed before the attack looks for a target.
    frames(2);
    serverCode([&](GameController&) { at(server, id)->attack(at(server, id)->position, 0); });
    frame();
    EXPECT_TRUE(bolts().empty());
}

TEST_F(DroidTest, TheAnchorIsUnseenCountsNowhereAndIsFollowed)
{
    int anchor = 0, chick = 0;
    everywhere([&](GameController& gc) {
        // Placing the anchor first lets the chick be attached to it within the same callback on
        // each role.
        anchor = placeEnemy<AnchorEnemy>(gc, 100.0f, 200.0f)->objectUID;
        auto* c = placeEnemy<Chick>(gc, 0.0f, 0.0f);
        c->getMoverController()->placeAt(30.0f, 40.0f, 0.0f, 0.0f, static_cast<Enemy*>(THEROLE->lookupObject(anchor)));
        chick = c->objectUID;
    });
    frames(2);
    for (NetRole* r : roles) {
        auto* a = dynamic_cast<AnchorEnemy*>(r->lookupObject(anchor));
        EXPECT_EQ(a->pSkin, nullptr);
        EXPECT_EQ(a->shapes.countChildren(), 0);
        EXPECT_EQ(a->basePoints, 0);
        EXPECT_FALSE(a->bEssential);
        EXPECT_FALSE(a->bNonEssential);
        // One spawn counted means the anchor adds nothing to the wave's spawn count.
        EXPECT_EQ(controllerOf(*r).waveStats.enemiesSpawned, 1) << "the chick only";
    }
    // Move the anchor: the chick keeps its place relative to it.
    serverCode([&](GameController&) {
        auto* a = dynamic_cast<Enemy*>(server.lookupObject(anchor));
        // Only the server moves the anchor; the clients must match it through replication.
        a->getMoverController()->placeAt(-200.0f, 100.0f, 0.0f, 1.5707964f, nullptr);
    });
    frames(3);
    for (NetRole* r : roles) {
        auto* a = dynamic_cast<GameObject*>(r->lookupObject(anchor));
        auto* c = dynamic_cast<GameObject*>(r->lookupObject(chick));
        EXPECT_NEAR(a->position.x, -200.0f, 0.01f);
        EXPECT_EQ(c->position.x, dynamic_cast<GameObject*>(server.lookupObject(chick))->position.x);
        // The chick started 30 units right of an anchor at x 100; ending left of minus 100 shows
        // it moved with the anchor to minus 200.
        EXPECT_LT(c->position.x, -100.0f) << "followed the anchor";
    }
    // Only the chick is essential: killing it leaves nothing holding the
    // wave open.
    serverCode([&](GameController&) { dynamic_cast<Enemy*>(server.lookupObject(chick))->kill(nullptr); });
    frames(2);
    for (NetRole* r : roles)
        EXPECT_EQ(controllerOf(*r).numEssential, 0);
}
