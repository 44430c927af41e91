// The apple core on a server and two clients, compared every frame: its
// burst timing, the bolt aimed at a ship (none without one), the cap on a
// hit, its points, and the satellites of its death by how many guards of
// its group still live (one killed in the same frame does not).
#include "BossesWorld.h"

#include "game/bosses/applecore/BossAppleCore.h"
#include "game/enemies/barriers/BarrierAppleCore.h"
#include "game/objects/EnemyGroup.h"
#include "game/player/PlayerInfo.h"
#include "game/player/hostile/BulletBolt2.h"
#include "game/player/satellites/Satellite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// Fixture for the core tests. Each machine's pass of placeCore overwrites coreId, groupId and
// guardIds, and the tests then look up the same ids on every role.
struct AppleCoreTest : BossesWorld {
    int coreId = 0;
    int groupId = 0;
    // Holds the UIDs in placement order. Guard i stands at x = -200 + 400·i, so with two guards
    // they sit at -200 and 200 on either side of the core.
    std::vector<int> guardIds;

    // As its wave builds it, on every machine: the group, the core placed
    // at (0, 300) and `guards` shooting barriers beside it, all members.
    void placeCore(int guards, bool bInGroup = true)
    {
        // Cleared first so the ids from a previous case never linger, even if a machine's pass
        // fails partway through.
        guardIds.clear();
        everywhere([&](GameController& gc) {
            NetRole* role = THEROLE;
            OvxBase* play = gc.getLayer(GameControllerFace::LAYER_PLAY);
            EnemyGroup* g = nullptr;
            // Without a group, the core goes straight into the play layer. The guard loop adds
            // every barrier to g, so callers pass zero guards when bInGroup is false.
            if (bInGroup) {
                g = new EnemyGroup;
                role->registerObject(g, 0);
                g->init();
                g->getMoverController()->placeAt(0.0f, 300.0f, 0.0f, 0.0f, nullptr);
                // Replicate, then spawn, then add to the play layer: the same order placeBoss in
                // BossesWorld uses for a single boss.
                g->netPostReplicateAll();
                g->netPostSpawnAll();
                play->netAddChild(g);
                groupId = static_cast<int>(g->objectUID);
            }
            auto* core = new BossAppleCore;
            role->registerObject(core, 0);
            core->init();
            core->getMoverController()->placeAt(0.0f, 300.0f, 0.0f, 0.0f, nullptr);
            core->netPostReplicateAll();
            core->netPostSpawnAll();
            // Inside a group the core joins as a member; only a lone core is added to the play
            // layer itself.
            if (g)
                g->addMember(core);
            else
                play->netAddChild(core);
            coreId = static_cast<int>(core->objectUID);
            std::vector<int> ids;
            for (int i = 0; i < guards; ++i) {
                auto* b = new BarrierAppleCore;
                role->registerObject(b, 0);
                b->construct(nullptr, 1.0f, 1.0f, 0.0f, 0.0f);
                // For i = 0 this gives -200 and for i = 1 it gives 200, both at the core's height
                // of 300.
                b->getMoverController()->placeAt(-200.0f + 400.0f * static_cast<float>(i), 300.0f, 0.0f, 0.0f,
                                                 nullptr);
                b->netPostReplicateAll();
                b->netPostSpawnAll();
                g->addMember(b);
                ids.push_back(static_cast<int>(b->objectUID));
            }
            guardIds = ids;
        });
    }
    std::vector<Satellite*> satellites(NetRole& role)
    {
        return inLayer<Satellite>(role, GameControllerFace::LAYER_SATELLITE);
    }
    // Frames (from now) at which new bolts of the core appear on the server.
    std::vector<int> boltFrames(int count)
    {
        std::vector<int> out;
        // Kept across every frame, so a bolt that stays in flight for many frames is counted only
        // in the frame it first appears.
        std::set<uint32_t> seen;
        for (int f = 0; f < count; ++f) {
            frame();
            for (BulletBolt2* b : inLayer<BulletBolt2>(server, GameControllerFace::LAYER_BULLET))
                if (seen.insert(b->objectUID).second)
                    out.push_back(f);
        }
        return out;
    }
};

} // namespace

TEST(AppleCoreRulesTest, ABoltIsAimedAlongTheLineAndStraightOnWithoutADistance)
{
    struct Case {
        Vector3 from, to;
        float angle;
    };
    const float pi = 3.1415927f;
    // Coinciding points, and a target straight along z (no x or y distance), both give 0. Going
    // from (10,10) to (10,-90) is d = (0,-100), which gives -π/2. Going to (-3,3,7) gives
    // atan2(3,-3) = 3π/4; the z of 7 plays no part. A target at (5,0) gives 0.
    for (const Case& c : {Case{{0, 0, 0}, {0, 0, 0}, 0.0f}, Case{{0, 0, 0}, {0, 0, 50}, 0.0f},
                          Case{{10, 10, 0}, {10, -90, 0}, -pi / 2}, Case{{0, 0, 0}, {-3, 3, 7}, 3 * pi / 4},
                          Case{{0, 0, 0}, {5, 0, 0}, 0.0f}})
        EXPECT_NEAR(BossAppleCore::aimAngle(c.from, c.to), c.angle, 1e-6f) << c.to.x << " " << c.to.y;
}

TEST_F(AppleCoreTest, FiresBurstsOfThree0_25sApart3sBetweenFrom20sOn)
{
    // The ships are made intangible so that 25 seconds of bolts cannot end them and skew the
    // counts.
    shipsOutOfPlay();
    placeCore(0, false);
    for (NetRole* r : roles) {
        auto* core = at<BossAppleCore>(*r, coreId);
        EXPECT_EQ(core->health, BossAppleCore::HEALTH);
        EXPECT_FLOAT_EQ(core->scale.x, controllerOf(*r).viewFactor);
    }
    // At 60 frames a second this is 25 seconds. Bursts fall at 20, 20.25 and 20.5 s and again at
    // 23.5, 23.75 and 24 s; the next would come at 27 s, past the end.
    const std::vector<int> f = boltFrames(60 * 25);
    ASSERT_EQ(f.size(), 6u) << "two bursts in 25 s";
    EXPECT_NEAR(f[0], 60 * 20, 2);
    // These are frame gaps at 60 per second: 15 frames is 0.25 s within a burst, and 180 frames is
    // the 3 s between bursts. Each may be off by one frame.
    const int gaps[5] = {15, 15, 180, 15, 15};
    for (size_t i = 1; i < f.size(); ++i)
        EXPECT_NEAR(f[i] - f[i - 1], gaps[i - 1], 1) << i;
    // Each aimed at one of the ships, flying 512 units a second at scale 3.
    for (BulletBolt2* b : inLayer<BulletBolt2>(server, GameControllerFace::LAYER_BULLET)) {
        bool bAtAShip = false;
        for (int i = 0; i < 2; ++i) {
            // The direction runs from the core's spawn point (0,300) to each ship. A bolt passes
            // if its heading is within 0.01 rad of either ship.
            const Vector3 d = ship(server, i)->position - Vector3(0.0f, 300.0f, 0.0f);
            bAtAShip = bAtAShip || std::fabs(std::atan2(d.y, d.x) - b->heading) < 0.01f;
        }
        EXPECT_TRUE(bAtAShip) << b->heading;
        // Every bolt the server made must also exist on both clients.
        for (NetRole* r : clients)
            ASSERT_NE(on<BulletBolt2>(*r, b), nullptr);
    }
}

TEST_F(AppleCoreTest, WithoutAShipNoBoltIsFired)
{
    shipsOutOfPlay();
    placeCore(0, false);
    frames(2);
    // The players' ships gone (between lives, on every machine); the aim is
    // chosen on the server.
    OvxBase* ships[2] = {ship(server, 0), ship(server, 1)};
    for (NetRole* r : roles)
        for (int i = 0; i < 2; ++i)
            player(*r, i)->ship.set(nullptr);
    // The attack is called directly on the server, so its outcome does not depend on where the
    // burst timer stands.
    serverCode([&](GameController&) {
        at<BossAppleCore>(server, coreId)->attack(Vector3(0.0f, 300.0f, 0.0f), 0);
    });
    // After one frame, the result must match on every role: no bolt anywhere while neither player
    // has a ship.
    frame();
    for (NetRole* r : roles)
        EXPECT_TRUE(inLayer<BulletBolt2>(*r, GameControllerFace::LAYER_BULLET).empty());
    // The ships are restored through on<>, which gives each role its own copy of the server's
    // ship.
    for (NetRole* r : roles)
        for (int i = 0; i < 2; ++i)
            player(*r, i)->ship.set(on<OvxBase>(*r, ships[i]));
    serverCode([&](GameController&) {
        at<BossAppleCore>(server, coreId)->attack(Vector3(0.0f, 300.0f, 0.0f), 0);
    });
    frame();
    // With the ships back, a single attack call yields exactly one bolt on every machine.
    for (NetRole* r : roles)
        EXPECT_EQ(inLayer<BulletBolt2>(*r, GameControllerFace::LAYER_BULLET).size(), 1u);
}

TEST_F(AppleCoreTest, NoHitTakesMoreThan5000AndThePointsScaleByDifficulty)
{
    shipsOutOfPlay();
    placeCore(1);
    // A single hit of 100000 must lower health by exactly 5000 on every role, so this checks the
    // cap.
    shoot(coreId, 100000);
    for (NetRole* r : roles)
        EXPECT_EQ(at<BossAppleCore>(*r, coreId)->health, BossAppleCore::HEALTH - 5000);
    // The points triple with each difficulty step: 100000, 300000, 900000.
    for (int difficulty : {0, 1, 2}) {
        static constexpr int POINTS[3] = {100000, 300000, 900000};
        // Difficulty is changed on the server alone and set back to 0 within the same call, so the
        // following steps and cases start from 0.
        onServer([&] {
            controllerOf(server).difficulty = difficulty;
            EXPECT_EQ(at<BossAppleCore>(server, coreId)->calcPoints(), POINTS[difficulty]);
            controllerOf(server).difficulty = 0;
        });
    }
}

TEST_F(AppleCoreTest, ThreeSatellitesOnlyWhileAGuardStillLives)
{
    struct Case {
        const char* name;
        int guards;
        bool bInGroup;
        int killedBefore;   // guards killed in earlier frames
        int killedTogether; // guards killed in the core's own frame, before it
        size_t satellites;
    };
    // Only the cases that leave a guard standing after the blast expect three satellites. With two
    // guards and one killed in the blast, one survives and three appear; with one guard killed in
    // the blast, none appear.
    const Case cases[] = {
        {"one guard standing", 1, true, 0, 0, 3},
        {"one of two standing", 2, true, 1, 0, 3},
        {"every guard gone", 2, true, 2, 0, 0},
        {"the last guard in the same blast", 1, true, 0, 1, 0},
        {"one of two in the same blast", 2, true, 0, 1, 3},
        {"no group", 0, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Satellites left from earlier cases are counted first, so each case checks only the ones
        // its own core releases.
        const size_t before = satellites(server).size();
        placeCore(c.guards, c.bInGroup);
        const std::vector<int> guards = guardIds;
        for (int i = 0; i < c.killedBefore; ++i)
            serverCode([&](GameController&) { at<Enemy>(server, guards[static_cast<size_t>(i)])->kill(nullptr); });
        frames(2);
        // A player's blast, run on every machine from the server's frame:
        // the guards first, then the core (hits of the most one takes).
        everywhereFromServerFrame([&](GameController&) {
            NetRole& role = *THEROLE;
            // This picks up right after the guards killed earlier. For example, with killedBefore
            // 1 and killedTogether 1, it kills guards[1].
            for (int i = 0; i < c.killedTogether; ++i)
                at<Enemy>(role, guards[static_cast<size_t>(c.killedBefore + i)])->kill(nullptr);
            auto* core = at<BossAppleCore>(role, coreId);
            // Hits are capped at 5000, so the core is hit repeatedly until its health reaches 0,
            // up to forty times.
            for (int k = 0; k < 40 && core->health > 0; ++k)
                core->takeDamage(ship(role, 0), 5000, 0, core->position, nullptr);
        });
        for (NetRole* r : roles) {
            // The core must be gone from every role, and the satellite count must match on each.
            EXPECT_EQ(r->lookupObject(static_cast<uint32_t>(coreId)), nullptr);
            EXPECT_EQ(satellites(*r).size(), before + c.satellites);
            EXPECT_TRUE(inLayer<BulletBolt2>(*r, GameControllerFace::LAYER_BULLET).empty());
        }
        // Clear the field for the next case.
        serverCode([&](GameController& gc) {
            // Cleanup runs on the server: satellites vanish and any guard still alive is killed.
            // The two frames afterwards let the next case start from an empty field on every
            // machine.
            for (Satellite* s : satellites(server))
                s->vanish();
            for (int id : guards)
                if (auto* e = at<Enemy>(server, id); e && !e->bDead)
                    e->kill(nullptr);
            (void)gc;
        });
        frames(2);
    }
}

TEST_F(AppleCoreTest, SatelliteTypesFollowThePlanetAndTheUnlockable)
{
    struct Case {
        int wave;
        bool bUnlocked;
        int only; // -1: any of the four
    };
    // Wave 0 allows only type 0 and wave 10 only type 1. Wave 70, or wave 0 with the unlockable
    // set, allows any of the four types.
    for (const Case& c : {Case{0, false, 0}, Case{10, false, 1}, Case{70, false, -1}, Case{0, true, -1}}) {
        SCOPED_TRACE(c.wave);
        // The wave is set on the server, and one frame passes before the core is placed.
        onServer([&] { controllerOf(server).setWave(c.wave); });
        frame();
        for (NetRole* r : roles)
            controllerOf(*r).unlockables[14] = c.bUnlocked;
        const size_t before = satellites(server).size();
        placeCore(1);
        // The core is killed outright while its single guard still lives, so three satellites must
        // appear.
        duringServerFrame([&](GameController&) { at<BossAppleCore>(server, coreId)->kill(ship(server, 0)); });
        const auto sats = satellites(server);
        ASSERT_EQ(sats.size(), before + 3);
        for (size_t i = before; i < sats.size(); ++i) {
            if (c.only >= 0) {
                EXPECT_EQ(sats[i]->type, c.only);
            } else {
                EXPECT_TRUE(Satellite::isType(sats[i]->type)) << sats[i]->type;
            }
            // Each client's copy must carry the type the server chose.
            for (NetRole* r : clients)
                EXPECT_EQ(on<Satellite>(*r, sats[i])->type, sats[i]->type);
        }
        serverCode([&](GameController&) {
            for (Satellite* s : satellites(server))
                s->vanish();
            // These are the fixture's guardIds from this case's placeCore.
            for (int id : guardIds)
                if (auto* e = at<Enemy>(server, id); e && !e->bDead)
                    e->kill(nullptr);
        });
        frames(2);
    }
}
