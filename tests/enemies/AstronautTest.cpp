// Astronauts on a server and two clients: health by planet and the cap on
// a hit, the four steps of the suit breaking, the knock-back and the arms'
// tremble, and the bursts of three yellow bolts at directions every machine
// draws alike.
#include "EnemiesWorld.h"

#include "game/enemies/astronauts/Astronaut.h"
#include "game/player/hostile/BulletBolt3Yellow.h"
#include "game/player/PlayerObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// Each helper works by object id, so the tests need every machine to give the same astronaut the
// same objectUID. place spawns the astronaut on each machine, and at looks it up on one role.
// shoot lands a hit from the server frame outward. setWaveEverywhere sets the wave on the server
// and then runs a frame.
struct AstronautTest : EnemiesWorld {
    int place(float x, float y)
    {
        int id = 0;
        // The lambda runs once per machine and overwrites id each time, so the id kept comes from
        // the last run. Using it on every role only works because the ids match.
        everywhere([&](GameController& gc) { id = placeEnemy<Astronaut>(gc, x, y)->objectUID; });
        return id;
    }
    Astronaut* at(NetRole& role, int id) { return dynamic_cast<Astronaut*>(role.lookupObject(id)); }
    void shoot(int id, int damage, const Vector3& offset)
    {
        everywhereFromServerFrame([&](GameController&) {
            Astronaut* s = at(*THEROLE, id);
            // The hit lands at the astronaut's position plus the offset and is credited to ship 0
            // of whichever role is running. The offset decides which way the recoil pushes.
            s->takeDamage(ship(*THEROLE, 0), damage, 0, s->position + offset, nullptr);
        });
    }
    void setWaveEverywhere(int wave)
    {
        onServer([&] { controllerOf(server).setWave(wave); });
        frame();
    }
};

} // namespace

TEST(AstronautRulesTest, HealthAndKnockBack)
{
    EXPECT_EQ(Astronaut::healthFor(0), 2000);
    EXPECT_EQ(Astronaut::healthFor(11), 4750);
    struct Case {
        Vector3 hit;
        Vector3 want;
    };
    // A hit at the centre gives no push. Otherwise the push has length 8, away from the hit. For
    // example, (3, 4) has length 5, so its unit vector is (0.6, 0.8), and negating and scaling by
    // 8 gives (-4.8, -6.4). A hit at (0, -30) gives (0, 8).
    for (const Case& c : {Case{{0, 0, 0}, {0, 0, 0}}, Case{{0, -30, 0}, {0, 8, 0}}, Case{{10, 0, 0}, {-8, 0, 0}},
                          Case{{3, 4, 0}, {-4.8f, -6.4f, 0}}}) {
        const Vector3 r = Astronaut::recoilFor(Vector3(), c.hit);
        EXPECT_NEAR(r.x, c.want.x, 1e-5f);
        EXPECT_NEAR(r.y, c.want.y, 1e-5f);
    }
}

TEST_F(AstronautTest, TheSuitBreaksInFourStepsAndNoHitTakesMoreThanAThousand)
{
    const int id = place(0.0f, 300.0f);
    for (NetRole* r : roles) {
        EXPECT_EQ(at(*r, id)->health, 2000);
        EXPECT_EQ(at(*r, id)->shapes.countChildren(), 2);
        EXPECT_EQ(at(*r, id)->bodyPart.pSkin, sheetNamed(L"astronaut")->skins[0]);
    }
    // Two players: damage counts in full against the cap of 1000.
    shoot(id, 5000, Vector3());
    EXPECT_EQ(at(server, id)->health, 1000) << "at most 1000 a hit";
    // The fresh astronaut below is placed at wave 0, where health is 2000, as the step table
    // assumes.
    setWaveEverywhere(0);
    struct Step {
        int health, stage, body, left, right;
    };
    // Each row holds a health, its stage, and the sheet's skin frames for the body, left arm and
    // right arm. The stage rises each time health falls another 400, a fifth of 2000. So 1601 is
    // stage 0, 1600 is stage 1, and both 400 and 1 are stage 4.
    const Step steps[] = {{1601, 0, 0, 3, 4}, {1600, 1, 1, 3, 4}, {1200, 2, 1, 5, 4},
                          {800, 3, 1, 5, 6},  {400, 4, 2, 5, 6},  {1, 4, 2, 5, 6}};
    Texture* sheet = sheetNamed(L"astronaut");
    for (const Step& s : steps) {
        SCOPED_TRACE(s.health);
        EXPECT_EQ(damageStageFor(s.health, 2000, Astronaut::NUM_STAGES), s.stage);
    }
    const int fresh = place(200.0f, 300.0f);
    int health = 2000;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.health);
        // The damage dealt to an astronaut of two players is what it takes.
        const int before = at(server, fresh)->health;
        // The damage is the gap to the row's health: 399, then 1, then 400, 400, 400 and 399.
        // Every hit is well under the 1000 cap, so health lands exactly on each row.
        shoot(fresh, before - s.health, Vector3(0.0f, -10.0f, 0.0f));
        health = at(server, fresh)->health;
        for (NetRole* r : roles) {
            Astronaut* e = at(*r, fresh);
            EXPECT_EQ(e->health, health);
            EXPECT_EQ(e->damageStage, damageStageFor(health, 2000, Astronaut::NUM_STAGES));
        }
        const int stage = at(server, fresh)->damageStage;
        // The skin row is the first row with the reached stage. Stage 4 appears twice, but both of
        // its rows show the same frames.
        const Step& look = *std::find_if(std::begin(steps), std::end(steps), [&](const Step& x) { return x.stage == stage; });
        for (NetRole* r : roles) {
            Astronaut* e = at(*r, fresh);
            EXPECT_EQ(e->bodyPart.pSkin, sheet->skins[look.body]);
            EXPECT_EQ(e->sideParts[0].pSkin, sheet->skins[look.left]);
            EXPECT_EQ(e->sideParts[1].pSkin, sheet->skins[look.right]);
        }
    }
    frames(5);
}

TEST_F(AstronautTest, HitsKnockItBackAndShakeItsArms)
{
    const int id = place(0.0f, 300.0f);
    frame();
    // The hit is 20 below the centre, so the recoil points up, in +y, on every role.
    shoot(id, 10, Vector3(0.0f, -20.0f, 0.0f));
    for (NetRole* r : roles)
        EXPECT_GT(at(*r, id)->recoil.value().y, 6.0f) << "pushed up, away from the shot";
    for (NetRole* r : clients)
        EXPECT_GT(at(*r, id)->shake, 0.9f);
    frames(10);
    shoot(id, 10, Vector3(0.0f, -20.0f, 0.0f));
    for (NetRole* r : clients)
        EXPECT_GT(at(*r, id)->shake, 0.9f) << "each hit shakes it afresh";
    // After 31 more frames following the second hit, the shake must be exactly zero and the recoil
    // eased to within 0.01 on every role.
    frames(31);
    for (NetRole* r : roles) {
        EXPECT_EQ(at(*r, id)->shake, 0.0f) << "gone after half a second";
        EXPECT_NEAR(at(*r, id)->recoil.value().y, 0.0f, 0.01f) << "eased back";
    }
    // A hit at its very centre (where it stands when the kick starts, after
    // its turn) pushes nothing.
    EXPECT_EQ(Astronaut::recoilFor(Vector3(3.0f, 4.0f, 0.0f), Vector3(3.0f, 4.0f, 0.0f)), Vector3());
}

TEST_F(AstronautTest, ItFiresBurstsOfThreeBoltsAQuarterSecondApartAlikeEverywhere)
{
    place(0.0f, 300.0f);
    std::map<uint32_t, int> firstSeen; // bolt id -> frame
    // The loop stops after 420 frames or once three bolt ids have been seen. For each bolt it
    // keeps the frame in which the server first showed it.
    for (int f = 0; f < 420 && firstSeen.size() < 3; ++f) {
        frame();
        for (BulletBolt3Yellow* bolt : inLayer<BulletBolt3Yellow>(server, GameControllerFace::LAYER_BULLET))
            firstSeen.emplace(bolt->objectUID, f);
    }
    ASSERT_GE(firstSeen.size(), 3u) << "a burst within 1.25 x 5 s";
    std::vector<int> when;
    // when follows the map's order of bolt ids, and the spacing checks treat that order as firing
    // order.
    for (auto& [boltId, f] : firstSeen) {
        when.push_back(f);
        for (NetRole* r : clients) {
            auto* copy = dynamic_cast<BulletBolt3Yellow*>(r->lookupObject(boltId));
            ASSERT_NE(copy, nullptr);
            // Each client's copy of a bolt must have exactly the server's heading, not just a
            // close one.
            EXPECT_EQ(copy->heading, dynamic_cast<GameObject*>(server.lookupObject(boltId))->heading);
        }
    }
    // Bolts within a burst come 15 frames apart, give or take one.
    EXPECT_NEAR(when[1] - when[0], 15, 1) << "0.25 s apart";
    EXPECT_NEAR(when[2] - when[1], 15, 1);
    frames(10);
}
