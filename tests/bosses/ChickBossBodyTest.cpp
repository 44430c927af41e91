// The chick-shaped boss body on a server and two clients, through a small
// super chick of the suite: the 2 s bounce out of step for two chicks made
// together, the hit reaction and head frame on the clients only, the death
// that empties the bullet layer everywhere, and copies checked on arrival.
#include "BossesWorld.h"

#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "game/bosses/chicks/BossInfinichick.h"
#include "game/bosses/chicks/BossSuperchick.h"
#include "game/player/hostile/BulletBolt2.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

// A super chick that only bounces: the fighting kinds come later.
class TestSuperchick : public BossSuperchick {
    OVX_DECLARE_CLASS();

public:
    // Each role's copy is checked for 1000 health right after placement, so this value is the
    // starting health that the server and both clients must agree on.
    TestSuperchick() { maxHealth = 1000; }
};
OVX_DEFINE_NETWORKED_CLASS(TestSuperchick, BossSuperchick)

namespace {

constexpr float PI = 3.1415927f;

struct ChickBossBodyTest : BossesWorld {
    template <class Kind>
    int place(float x, float y)
    {
        int id = 0;
        // everywhere runs the lambda once per role, so id keeps the last role's objectUID; the
        // tests then look that one id up on every role.
        everywhere([&](GameController& gc) { id = placeEnemy<Kind>(gc, x, y)->objectUID; });
        return id;
    }
    ChickBossBody* body(NetRole& r, int id) { return at<ChickBossBody>(r, id); }
};

} // namespace

TEST(ChickBossBodyRulesTest, SquashHeadAndCrest)
{
    // The squash is 1 plus or minus 1/32 at the two extremes of the second argument: 1 + 0.03125
    // and 1 - 0.03125.
    EXPECT_FLOAT_EQ(ChickBossBody::squashFor(0.0f, 1.0f), 1.03125f);
    EXPECT_FLOAT_EQ(ChickBossBody::squashFor(0.0f, -1.0f), 0.96875f);
    struct Head {
        float reaction;
        int frame;
    };
    // With 4 frames, 0.3 gives 1, 0.6 gives 2, and both 0.8 and 1.0 give 3, so a full reaction
    // stays on the last frame instead of running past it.
    for (const Head& h : {Head{0.0f, 0}, Head{0.3f, 1}, Head{0.6f, 2}, Head{0.8f, 3}, Head{1.0f, 3}})
        EXPECT_EQ(ChickBossBody::headFrameFor(h.reaction, 4), h.frame) << h.reaction;
    // The fan's ends at the top of the bounce: a = pi/2 + pi/8.
    const float a = PI / 2 + PI / 8;
    // Fan index 0 gives a + pi/2 = 9pi/8 and index 14 gives pi/2 - a = -pi/8; both lie 5pi/8 from
    // pi/2, so the two ends mirror each other about pi/2.
    EXPECT_NEAR(ChickBossBody::crestTurn(0, 1.0f), a + PI / 2, 1e-5f);
    EXPECT_NEAR(ChickBossBody::crestTurn(14, 1.0f), PI / 2 - a, 1e-5f);
    EXPECT_EQ(BossInfinichick::LOOKS.bodySize, 1.5f);
    EXPECT_EQ(BossSuperchick::LOOKS.bodySize, 2.0f);
}

TEST_F(ChickBossBodyTest, TwoChicksMadeTogetherBounceOutOfStepEverywhere)
{
    int a = 0, b = 0;
    everywhere([&](GameController& gc) {
        a = placeEnemy<TestSuperchick>(gc, -400.0f, 300.0f)->objectUID;
        b = placeEnemy<TestSuperchick>(gc, 400.0f, 300.0f)->objectUID;
    });
    EXPECT_NE(body(server, a)->bouncePhase, body(server, b)->bouncePhase);
    for (NetRole* r : roles) {
        EXPECT_EQ(body(*r, a)->health, 1000);
        EXPECT_EQ(body(*r, a)->shapes.countChildren(), 3);
        EXPECT_EQ(body(*r, a)->getMoverController()->rotationMode, 2);
    }
    const float start = body(server, a)->bouncePhase;
    frames(120); // 2 s
    // The phase is periodic: after 120 frames it returns to its start, with 1e-3 allowed for float
    // drift.
    EXPECT_NEAR(body(server, a)->bouncePhase, start, 1e-3f) << "one bounce in 2 s";
    for (NetRole* r : clients) {
        // This is exact float equality, not a tolerance: each client's phase, height and squash
        // must agree bit for bit with the server's.
        EXPECT_EQ(body(*r, a)->bouncePhase, body(server, a)->bouncePhase);
        EXPECT_EQ(body(*r, b)->position.y, body(server, b)->position.y);
        EXPECT_EQ(body(*r, a)->scale.x, body(server, a)->scale.x) << "no hit: the same squash";
        EXPECT_EQ(body(*r, a)->headFrame, 0);
    }
}

TEST_F(ChickBossBodyTest, AHitShowsTheLastHeadFrameOnTheClientsForHalfASecond)
{
    const int id = place<TestSuperchick>(0.0f, 300.0f);
    // Ten damage is far below the 1000 health, so the chick lives and only the hit reaction is
    // under test.
    shoot(id, 10);
    EXPECT_EQ(body(server, id)->hitReaction, 0.0f) << "the server's reaction stays 0";
    for (NetRole* r : clients) {
        EXPECT_EQ(body(*r, id)->headFrame, 3) << "1.25 x the reaction clamps to the last frame";
        EXPECT_GT(body(*r, id)->hitReaction, 0.9f);
        EXPECT_EQ(body(*r, id)->headPart.pSkin, sheetNamed(L"superchickHead")->skins[3]);
    }
    // 31 frames is one more than half a second at 60 frames a second, enough for the reaction to
    // run out.
    frames(31);
    for (NetRole* r : clients) {
        EXPECT_EQ(body(*r, id)->headFrame, 0);
        EXPECT_EQ(body(*r, id)->hitReaction, 0.0f);
        EXPECT_EQ(body(*r, id)->position.y, body(server, id)->position.y) << "the squash does not move it";
    }
}

TEST_F(ChickBossBodyTest, TheDeathEmptiesTheBulletLayerOnEveryMachine)
{
    const int id = place<TestSuperchick>(0.0f, 300.0f);
    everywhere([&](GameController& gc) {
        for (int i = 0; i < 3; ++i) {
            // Each role builds its own three bolts in the order the placement helpers use:
            // register, launch, the two post hooks, then into the bullet layer.
            auto* bolt = new BulletBolt2;
            THEROLE->registerObject(bolt, 0);
            bolt->launch(Vector3(-300.0f + 300.0f * static_cast<float>(i), 500.0f, 0.0f), PI / 2, 1.0f);
            bolt->netPostReplicateAll();
            bolt->netPostSpawnAll();
            gc.getLayer(GameControllerFace::LAYER_BULLET)->netAddChild(bolt);
        }
    });
    for (NetRole* r : roles)
        ASSERT_EQ(inLayer<BulletBolt2>(*r, GameControllerFace::LAYER_BULLET).size(), 3u);
    shoot(id, 100000);
    // Three frames give the death and the layer clearing time to reach both clients.
    frames(3);
    for (NetRole* r : roles) {
        EXPECT_EQ(r->lookupObject(static_cast<uint32_t>(id)), nullptr);
        EXPECT_TRUE(inLayer<BulletBolt2>(*r, GameControllerFace::LAYER_BULLET).empty());
    }
}

TEST(ChickBossBodyRulesTest, ABouncePhaseFromTheWireIsChecked)
{
    FatalErrorHook hook;
    struct Case {
        float phase;
        bool bGood;
    };
    for (const Case& c : {Case{0.25f, true}, Case{1.5f, false}, Case{-0.5f, false}}) {
        BossInfinichick sent;
        sent.bouncePhase = c.phase;
        BossInfinichick copy;
        // Presetting 0.5, which no case sends, makes a refused read show as the copy left
        // untouched.
        copy.bouncePhase = 0.5f;
        Packet bytes(Packet::NETWORK, 64);
        sent.netReplicate(bytes);
        bytes.rewindToRead();
        copy.netReplicate(bytes);
        // bError is set exactly for the refused phases, and in those cases copy keeps its 0.5.
        EXPECT_EQ(bytes.bError, !c.bGood) << c.phase;
        EXPECT_EQ(copy.bouncePhase, c.bGood ? c.phase : 0.5f);
    }
}
