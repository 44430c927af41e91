// The flu glop on a server and two clients: its hit radius, the damage it
// deals, the shockwave a player's glop leaves where it burst (through a
// recording stand-in of the enemies library's class) and the ring every
// burst shows.
#include "HostileWorld.h"
#include "RecordingShockwave.h"

#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "game/objects/effects/ExpandingRing.h"
#include "game/player/PlayerInfo.h"
#include "game/player/hostile/BulletFluGlop.h"
#include "game/player/hostile/ShockwaveEntry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr float X = -300.0f;
constexpr int HEALTH = 10000;

// RecordingShockwave::made is one static list shared by every role and every test. SetUp empties
// it so the size checks below count only this test's shockwaves.
struct GlopFixture : HostileFixture {
    void SetUp() override
    {
        HostileFixture::SetUp();
        RecordingShockwave::made.clear();
    }
    // Fires into the shot layer rather than the bullet layer. The owner may be nullptr for a glop
    // that belongs to no player.
    BulletFluGlop* glop(PlayerInfo* owner, const Vector3& at, float heading, float speed)
    {
        return fire<BulletFluGlop>([=](BulletFluGlop& g) { g.launch(owner, at, heading, speed); }, shotLayer);
    }
    // Counts the ExpandingRing children of this role's effects layer. It walks the sibling links
    // and casts each to OvxBase before the dynamic_cast.
    size_t ringsOn(NetRole& r)
    {
        size_t n = 0;
        for (BasicLink* c = effects[&r]->firstChild; c; c = c->next)
            n += dynamic_cast<ExpandingRing*>(static_cast<OvxBase*>(c)) != nullptr;
        return n;
    }
};

} // namespace

TEST_F(GlopFixture, APlayersGlopHitsWithinTwentyAndLeavesAShockwaveWhereItBurst)
{
    PlayerInfo* p = join();
    // 25 from the glop's path, radius 10: hit.
    TargetEnemy* e = makeEnemy({X, 25.0f, 0.0f}, 10.0f, HEALTH);
    glop(p, {X - 100.0f, 0.0f, 0.0f}, 0.0f, 200.0f);
    const int id = lastFired;
    frames(1.0);
    forEachRole([&](NetRole& r) {
        EXPECT_LT(on<TargetEnemy>(r, e)->health, HEALTH);
        EXPECT_EQ(r.lookupObject(id), nullptr);
    });
    // Because the list is shared, a single entry means the server made the wave and neither client
    // did.
    ASSERT_EQ(RecordingShockwave::made.size(), 1u) << "made on the server";
    const RecordingShockwave::Made& m = RecordingShockwave::made[0];
    EXPECT_EQ(m.owner, p);
    // These bounds place the burst on the glop's line y = 0, between 31 short of the enemy's x and
    // the enemy's x itself.
    EXPECT_LT(m.position.x, X) << "the glop's own position, short of the enemy";
    EXPECT_GT(m.position.x, X - 31.0f);
    EXPECT_EQ(m.position.y, 0.0f);
    EXPECT_EQ(m.radius, 250.0f);
    EXPECT_EQ(m.startDamage, 700);
    EXPECT_EQ(m.endDamage, 100);
    EXPECT_EQ(m.kind, DamageSource::KIND_GLOP);
    EXPECT_EQ(m.rate, 1.0f);
    forEachRole([&](NetRole& r) {
        EXPECT_EQ(shotLayerOn(r)->countChildren(), 1) << "the wave joins the shot layer everywhere";
        // The ring appears on each client but never on the server.
        EXPECT_EQ(ringsOn(r), &r == &server ? 0u : 1u);
    });
}

// Starting 60 behind the enemy at 200 a second, the glop reaches it within 0.3 s, well inside the
// half-second run.
TEST_F(GlopFixture, AnOwnerlessGlopDealsItsDamageWithoutAShockwaveButShowsTheRing)
{
    TargetEnemy* e = makeEnemy({X, 0.0f, 0.0f}, 10.0f, HEALTH);
    glop(nullptr, {X - 60.0f, 0.0f, 0.0f}, 0.0f, 200.0f);
    frames(0.5);
    forEachRole([&](NetRole& r) {
        EXPECT_LT(on<TargetEnemy>(r, e)->health, HEALTH);
        EXPECT_EQ(ringsOn(r), &r == &server ? 0u : 1u);
    });
    EXPECT_TRUE(RecordingShockwave::made.empty());
}

// At 31 from the path with a radius of 10, the enemy lies beyond the reach that the 25 case above
// stays inside.
TEST_F(GlopFixture, AGlopThirtyOneFromAnEnemyOfRadiusTenMissesIt)
{
    TargetEnemy* e = makeEnemy({X, 31.0f, 0.0f}, 10.0f, HEALTH);
    glop(nullptr, {X - 60.0f, 0.0f, 0.0f}, 0.0f, 200.0f);
    frames(0.6);
    forEachRole([&](NetRole& r) { EXPECT_EQ(on<TargetEnemy>(r, e)->health, HEALTH); });
}
