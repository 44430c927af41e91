// The infinite chicks on a server and two clients: the twins numbered 0 and
// 1 with a fence between them (their drop, the twelve turning volleys in
// opposite senses that never return, the stop when killed mid-volley, the
// fence that zaps a ship it sweeps over), and the small chicks a splitting
// super chick releases (three attacks 0.5 s apart, a wander, three more).
#include "BossesWorld.h"

#include "game/bosses/chicks/BossInfinichickA.h"
#include "game/bosses/chicks/BossInfinichickB.h"
#include "game/bosses/chicks/BossSuperchick.h"
#include "game/enemies/fences/Fence.h"
#include "game/objects/EnemyGroupSplitting.h"
#include "game/objects/MoverController.h"
#include "game/player/PlayerInfo.h"
#include "game/player/hostile/BulletBolt1Large.h"
#include "game/player/hostile/BulletBolt2.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

// A super chick of the suite for the splitting group to split.
class SplitSuperchick : public BossSuperchick, public SplitSpawnEntry {
    OVX_DECLARE_CLASS();

public:
    // The constructor sets maxHealth to 1000. initSplitSpawn ignores its argument and runs the
    // super chick's own init, so every entry the splitting group releases starts the same way.
    SplitSuperchick() { maxHealth = 1000; }
    void initSplitSpawn(int) override { init(); }
};
OVX_DEFINE_NETWORKED_CLASS(SplitSuperchick, BossSuperchick)

namespace {

constexpr float PI = 3.1415927f;

struct InfinichickTest : BossesWorld {
    // Object UIDs of chicks 0 and 1, written by placeTwins. Each test then looks the same id up on
    // the server and on both clients.
    int twins[2] = {0, 0};
    // UID of the fence between the twins; it stays 0 when placeTwins is called without one.
    int fence = 0;

    // The boss wave's set-up: two chicks numbered 0 and 1, a fence between.
    void placeTwins(bool bFence = true)
    {
        // The lambda runs once per machine and overwrites twins and fence each time. Later lookups
        // use one id on every role, so they depend on each machine handing out the same UIDs in
        // this order.
        everywhere([&](GameController& gc) {
            NetRole* role = THEROLE;
            OvxBase* play = gc.getLayer(GameControllerFace::LAYER_PLAY);
            BossInfinichickA* made[2] = {};
            for (int i = 0; i < 2; ++i) {
                auto* c = new BossInfinichickA;
                role->registerObject(c, 0);
                c->setIndex(i);
                c->netPostReplicateAll();
                c->netPostSpawnAll();
                play->netAddChild(c);
                made[i] = c;
                twins[i] = static_cast<int>(c->objectUID);
            }
            // Without a fence the twins are the only objects placed, and fence keeps its old
            // value.
            if (!bFence)
                return;
            auto* f = new Fence;
            role->registerObject(f, 0);
            f->construct(made[0], made[1], 60.0f, 2.0f, 1.0, 1.0, 5.0);
            f->netPostReplicateAll();
            f->netPostSpawnAll();
            play->netAddChild(f);
            fence = static_cast<int>(f->objectUID);
        });
    }
    BossInfinichickA* twin(NetRole& r, int i) { return at<BossInfinichickA>(r, twins[i]); }
    std::vector<BulletBolt1Large*> largeBolts(NetRole& r)
    {
        return inLayer<BulletBolt1Large>(r, GameControllerFace::LAYER_BULLET);
    }
};

} // namespace

TEST(InfinichickRulesTest, TheVolleysTurnByAnEighthAndTheLastFourBySixteenthMore)
{
    struct Case {
        int counter;
        float angle;
    };
    // The chick's counter k gives k·π/8, and from counter 8 on another π/16 is added. For example,
    // counter 8 gives π + π/16 and counter 11 gives 11π/8 + π/16. Chick 1 turns by the same
    // amounts in the opposite sense.
    for (const Case& c : {Case{0, 0.0f}, Case{1, PI / 8}, Case{7, 7 * PI / 8}, Case{8, PI + PI / 16},
                          Case{11, 11 * PI / 8 + PI / 16}}) {
        EXPECT_NEAR(BossInfinichickA::volleyAngle(c.counter, 0), c.angle, 1e-5f);
        EXPECT_NEAR(BossInfinichickA::volleyAngle(c.counter, 1), -c.angle, 1e-5f);
    }
}

TEST_F(InfinichickTest, TheTwinsDropInAtThreeQuartersEitherSideAndFireTwelveVolleysOnce)
{
    // No ship is in play, so nothing kills a chick and no bolt is spent on a ship during the
    // watch.
    shipsOutOfPlay();
    placeTwins(false);
    const PlayfieldRect r = controllerOf(server).getPlayfieldBounds();
    // With half width hw, chick 1 should land at +0.75·hw and chick 0 at −0.75·hw.
    const float hw = (r.right - r.left) / 2;
    for (NetRole* role : roles)
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(twin(*role, i)->chickIndex, i);
            EXPECT_EQ(twin(*role, i)->health, BossInfinichick::MAX_HEALTH);
            EXPECT_EQ(twin(*role, i)->state, BossInfinichickA::STATE_ENTRANCE);
        }
    // The drop: from twice the half height down to the middle line.
    bool bDropped[2] = {false, false};
    std::vector<float> aims[2];
    std::set<uint32_t> seen;
    // Watches 40 seconds at 60 frames a second, long enough for both chicks to drop in and finish
    // all their volleys.
    for (int f = 0; f < 60 * 40; ++f) {
        frame();
        for (int i = 0; i < 2; ++i) {
            BossInfinichickA* c = twin(server, i);
            const float x = i == 1 ? 0.75f * hw : -0.75f * hw;
            // The drop counts as done the first frame the chick is within 1 unit of the middle
            // line; its x is checked only then.
            if (!bDropped[i] && std::fabs(c->getMoverController()->position.y) < 1.0f) {
                EXPECT_NEAR(c->getMoverController()->position.x, x, 1.0f) << i;
                bDropped[i] = true;
            }
        }
        // Large bolts are gathered by UID into a set, so a bolt alive over many frames counts
        // once. The expected total is 2 chicks × 12 volleys × 2 bolts = 48.
        for (BulletBolt1Large* b : largeBolts(server))
            seen.insert(b->objectUID);
        for (int i = 0; i < 2; ++i) {
            BossInfinichickA* c = twin(server, i);
            // A new entry is kept only when the aim changes. A later return to 0 is dropped, so
            // the first entry, 0, stands for volley 0 and eleven turns follow it, twelve in all.
            if (aims[i].empty() || aims[i].back() != c->aimAngle)
                if (c->aimAngle != 0.0f || aims[i].empty())
                    aims[i].push_back(c->aimAngle);
            // Each client's aim must equal the server's exactly, every frame.
            for (NetRole* role : clients)
                EXPECT_EQ(twin(*role, i)->aimAngle, c->aimAngle);
        }
    }
    EXPECT_TRUE(bDropped[0] && bDropped[1]);
    EXPECT_EQ(seen.size(), 2u * 2u * 12u) << "twelve volleys of two bolts each, once per chick";
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(aims[i].size(), 12u);
        for (int k = 0; k < 12; ++k)
            EXPECT_NEAR(aims[i][static_cast<size_t>(k)], BossInfinichickA::volleyAngle(k, i), 1e-6f);
        EXPECT_NE(twin(server, i)->state, BossInfinichickA::STATE_VOLLEYS) << "never again";
    }
}

TEST_F(InfinichickTest, AChickKilledMidVolleyStopsFiring)
{
    shipsOutOfPlay();
    placeTwins(false);
    // Runs until chick 0 has fired at least three volleys, or for 30 s at most, so the kill lands
    // partway through its twelve.
    for (int f = 0; f < 60 * 30 && twin(server, 0)->attackCounter < 3; ++f)
        frame();
    ASSERT_GE(twin(server, 0)->attackCounter, 3) << "mid-volley";
    const Vector3 where = twin(server, 0)->position;
    shoot(twins[0], 1000000);
    for (NetRole* r : roles)
        EXPECT_EQ(r->lookupObject(static_cast<uint32_t>(twins[0])), nullptr);
    // No new bolt starts near the dead chick; its twin fires on.
    std::set<uint32_t> seen;
    // Bolts already in flight at the kill are marked as seen, so only bolts that appear afterwards
    // are checked against the dead chick's place.
    for (BulletBolt1Large* b : largeBolts(server))
        seen.insert(b->objectUID);
    int fromTwin = 0;
    for (int f = 0; f < 90; ++f) {
        frame();
        for (BulletBolt1Large* b : largeBolts(server))
            if (seen.insert(b->objectUID).second) {
                const float dx = b->position.x - where.x;
                const float dy = b->position.y - where.y;
                // A new bolt must start more than 400 units from where chick 0 died; any such bolt
                // is counted as its twin's.
                EXPECT_GT(dx * dx + dy * dy, 400.0f * 400.0f) << "a bolt from the dead chick";
                ++fromTwin;
            }
    }
    EXPECT_GT(fromTwin, 0);
}

TEST_F(InfinichickTest, TheFenceBetweenTheTwinsZapsAShipItSweepsOver)
{
    // The twins drop in together from above at 0.75 of the half width
    // either side: the fence between them sweeps down over the middle.
    placeShip(0, 0.0f, 150.0f);
    placeShip(1, 0.0f, 150.0f);
    placeTwins(true);
    for (NetRole* r : roles)
        ASSERT_NE(at<Fence>(*r, fence), nullptr);
    int diedAt = -1;
    bool bFenceOn = false;
    float nearestTwin = 0.0f;
    for (int f = 0; f < 60 * 12 && diedAt < 0; ++f) {
        // Puts ship 0 back at (0, 150) on every pass, under the middle of the path the fence
        // sweeps down.
        placeShip(0, 0.0f, 150.0f);
        PlayerObject* s = ship(server, 0);
        if (s && s->state == PlayerObject::KILLED) {
            diedAt = f;
            bFenceOn = at<Fence>(server, fence)->state == Fence::STATE_ON;
            // The ship's horizontal gap to the nearer twin. Over 300 shows that the fence killed
            // it, not a chick's body.
            nearestTwin = std::min(std::fabs(twin(server, 0)->position.x - s->position.x),
                                   std::fabs(twin(server, 1)->position.x - s->position.x));
        }
    }
    ASSERT_GE(diedAt, 0) << "the sweep reached the ship";
    EXPECT_TRUE(bFenceOn) << "zapped by the fence";
    EXPECT_GT(nearestTwin, 300.0f) << "no twin came near";
    frames(5);
    // After five frames each client must show the same lives for player 0 as the server.
    for (NetRole* r : clients)
        EXPECT_EQ(player(*r, 0)->lives, player(server, 0)->lives);
}

TEST_F(InfinichickTest, ASplittingSuperChickYieldsTwoSmallChicksThatAttackInThrees)
{
    shipsOutOfPlay();
    int groupId = 0, parent = 0;
    // The group and its super chick are made on the server only; splittingGroupWith fills in
    // groupId.
    serverCode([&](GameController& gc) {
        auto* e = splittingGroupWith<SplitSuperchick>(gc, groupId);
        e->getMoverController()->placeAt(0.0f, 300.0f, 0.0f, 0.0f, nullptr);
        parent = static_cast<int>(e->objectUID);
    });
    frames(2);
    // One hit of 100000 splits the super chick into the small chicks checked below.
    shoot(parent, 100000);
    frames(2);
    // Lists the group's children that are BossInfinichickB and not marked dead, in child order.
    auto small = [&](NetRole& r) {
        std::vector<BossInfinichickB*> out;
        if (auto* g = at<OvxBase>(r, groupId))
            for (BasicLink* c = g->firstChild; c; c = c->next)
                if (auto* b = dynamic_cast<BossInfinichickB*>(static_cast<OvxBase*>(c)); b && !b->bDead)
                    out.push_back(b);
        return out;
    };
    for (NetRole* r : roles) {
        ASSERT_EQ(small(*r).size(), 2u);
        EXPECT_EQ(small(*r)[0]->health, BossInfinichick::MAX_HEALTH);
        EXPECT_EQ(small(*r)[0]->state, BossInfinichickB::STATE_START);
    }
    // Attacks: four bolts each; the frames at which new ones appear.
    BossInfinichickB* first = small(server)[0];
    const uint32_t firstId = first->objectUID;
    std::vector<int> attackFrames;
    int lastCounter = 0;
    for (int f = 0; f < 60 * 25 && attackFrames.size() < 6; ++f) {
        frame();
        auto* b = dynamic_cast<BossInfinichickB*>(server.lookupObject(firstId));
        ASSERT_NE(b, nullptr);
        // Each attack counts up; the count restarts with the wander.
        if (b->attackCounter > lastCounter)
            attackFrames.push_back(f);
        lastCounter = b->attackCounter;
    }
    ASSERT_EQ(attackFrames.size(), 6u);
    // 30 frames at 60 a second is the 0.5 s between attacks, with one frame of slack.
    EXPECT_NEAR(attackFrames[1] - attackFrames[0], 30, 1) << "0.5 s apart";
    EXPECT_NEAR(attackFrames[2] - attackFrames[1], 30, 1);
    EXPECT_GT(attackFrames[3] - attackFrames[2], 60) << "a wander between the rounds";
    EXPECT_NEAR(attackFrames[4] - attackFrames[3], 30, 1);
    EXPECT_FALSE(inLayer<BulletBolt2>(server, GameControllerFace::LAYER_BULLET).empty());
}
