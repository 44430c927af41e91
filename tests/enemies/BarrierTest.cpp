// Barriers on a server and two clients: health by kind, planet and factor,
// the three damage stages and their frames, the cap on a hit, the anchor,
// the clean sweep lost at the wave's end, the bent bar and the apple-core
// barrier's bolts.
#include "EnemiesWorld.h"

#include "engine/present/ArcQuad.h"
#include "game/enemies/barriers/Barrier1.h"
#include "game/enemies/barriers/Barrier2.h"
#include "game/enemies/barriers/Barrier3.h"
#include "game/enemies/barriers/Barrier4.h"
#include "game/enemies/barriers/Barrier5.h"
#include "game/enemies/barriers/Barrier6.h"
#include "game/enemies/barriers/BarrierAppleCore.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/pickups/Collectible.h"
#include "game/objects/CollisionShape.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/Wave.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/hostile/BulletBolt4Red.h"

#include <gtest/gtest.h>

// A wave that builds nothing: it only holds the clean-sweep flag.
class TestBarrierWave : public Wave {
    OVX_DECLARE_CLASS();

public:
    void local_createWave() override {}
};
OVX_DEFINE_NETWORKED_CLASS(TestBarrierWave, Wave)

namespace {

struct BarrierTest : EnemiesWorld {
    template <class Kind>
    int place(float x, float y, OvxBase* anchorOnEach(NetRole&) = nullptr, float factor = 1.0f, float arc = 0.0f)
    {
        int id = 0;
        everywhere([&](GameController& gc) {
            auto* b = new Kind;
            THEROLE->registerObject(b, 0);
            b->construct(anchorOnEach ? anchorOnEach(*THEROLE) : nullptr, factor, 1.0f, arc, 0.0f);
            b->getMoverController()->placeAt(x, y, 0.0f, 0.0f, nullptr);
            b->netPostReplicateAll();
            b->netPostSpawnAll();
            gc.getLayer(GameControllerFace::LAYER_PLAY)->netAddChild(b);
            id = b->objectUID;
        });
        return id;
    }
    Barrier* at(NetRole& role, int id) { return dynamic_cast<Barrier*>(role.lookupObject(id)); }
    // Unlike the astronaut's helper, this applies the hit on every machine directly, at the
    // barrier's own position, as ship 0 of each role.
    void shoot(int id, int damage)
    {
        everywhere([&](GameController&) {
            Barrier* b = at(*THEROLE, id);
            b->takeDamage(ship(*THEROLE, 0), damage, 0, b->position, nullptr);
        });
    }
    void setWaveEverywhere(int wave)
    {
        onServer([&] { controllerOf(server).setWave(wave); });
        frame();
    }
};

// A client that joins while bars stand.
struct BarrierLateJoinTest : BarrierTest {
    void SetUp() override
    {
        // Set before the base SetUp so the world it builds already sees it.
        bSecondJoinsLater = true;
        BarrierTest::SetUp();
    }
};

// anchorOn can't capture, so the anchor's id reaches it through this variable, which each test
// sets before calling place with &anchorOn.
inline int anchorId = 0;
OvxBase* anchorOn(NetRole& role)
{
    return role.lookupObject(anchorId);
}

} // namespace

TEST(BarrierHealthTest, HealthFollowsKindPlanetAndFactor)
{
    struct Case {
        int kind, planet;
        float factor;
        int want;
    };
    // Each row pins one result of healthOf. The KIND_6 row at planet 3 with factor 0.5 gives 2150,
    // the health the placement test later expects at wave 30.
    const Case cases[] = {
        {Barrier::KIND_1, 0, 1.0f, 500},  {Barrier::KIND_1, 11, 1.0f, 1600},          {Barrier::KIND_6, 3, 0.5f, 2150},
        {Barrier::KIND_3, 2, 1.0f, 2200}, {Barrier::KIND_APPLE_CORE, 0, 1.0f, 3000}, {Barrier::KIND_5, 1, 0.3f, 630},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Barrier::healthOf(c.kind, c.planet, c.factor), c.want) << c.kind << " " << c.planet;
}

TEST(BarrierStageTest, AFiveHundredBarrierChangesFrameAt334And168)
{
    struct Case {
        int health, stage;
    };
    // For 500 health over three stages, 335 stays at stage 0, 334 drops to stage 1, 169 stays
    // there, and 168 drops to stage 2.
    for (const Case& c : {Case{500, 0}, Case{335, 0}, Case{334, 1}, Case{169, 1}, Case{168, 2}, Case{1, 2}})
        EXPECT_EQ(damageStageFor(c.health, 500, 3), c.stage) << c.health;
}

TEST_F(BarrierTest, PlacedBarriersTakeTheirHealthAndShowTheirStage)
{
    // The six is placed while the wave is 30 so it takes planet 3's health. The wave then goes
    // back to 0 before the one is placed at 500.
    setWaveEverywhere(30); // planet 3
    const int six = place<Barrier6>(-400.0f, 300.0f, nullptr, 0.5f);
    setWaveEverywhere(0);
    const int one = place<Barrier1>(400.0f, 300.0f);
    for (NetRole* r : roles) {
        EXPECT_EQ(at(*r, six)->health, 2150);
        EXPECT_EQ(at(*r, six)->maxHealth, 2150);
        EXPECT_EQ(at(*r, one)->health, 500);
        EXPECT_EQ(at(*r, one)->pSkin, sheetNamed(L"barrier")->skins[0]);
        EXPECT_EQ(controllerOf(*r).waveStats.enemiesSpawned, 0) << "barriers count nowhere";
    }
    // Two players: a hit of 217 takes 166, to 334.
    shoot(one, 217);
    for (NetRole* r : roles) {
        EXPECT_EQ(at(*r, one)->health, 334);
        EXPECT_EQ(at(*r, one)->pSkin, sheetNamed(L"barrier")->skins[1]);
    }
    // With two players a hit is divided by 1.3 and truncated. 217 / 1.3 is about 166.9, giving 166
    // (500 to 334). 216 / 1.3 is about 166.2, also giving 166 (334 to 168), which crosses the
    // second threshold.
    shoot(one, 216);
    for (NetRole* r : roles) {
        EXPECT_EQ(at(*r, one)->health, 168);
        EXPECT_EQ(at(*r, one)->pSkin, sheetNamed(L"barrier")->skins[2]);
    }
    // No hit takes more than 500.
    shoot(six, 100000);
    for (NetRole* r : roles)
        EXPECT_EQ(at(*r, six)->health, 2150 - 500);
}

TEST_F(BarrierTest, AnAnchoredBarrierGoesTheFrameAfterItsAnchorWithoutAKill)
{
    // Each machine's run overwrites anchorId. The lookups through anchorOn on every role rely on
    // the chicken having the same id everywhere.
    everywhere([](GameController& gc) { anchorId = placeEnemy<Chicken>(gc, 0.0f, 500.0f)->objectUID; });
    const int tied = place<Barrier1>(-300.0f, 300.0f, &anchorOn);
    const int free_ = place<Barrier1>(300.0f, 300.0f);
    const int score = player(server, 0)->score;
    // Only the server marks the anchor dead. Within three frames, every role must have dropped the
    // tied barrier but kept the free one. Score, kill count and collectibles stay untouched, so
    // the barrier's removal counts as no kill.
    onServer([&] { server.lookupObject(anchorId)->bDead = true; });
    frames(3);
    for (NetRole* r : roles) {
        EXPECT_EQ(r->lookupObject(tied), nullptr);
        EXPECT_NE(r->lookupObject(free_), nullptr);
        EXPECT_EQ(player(*r, 0)->score, score);
        EXPECT_EQ(controllerOf(*r).waveStats.enemiesKilled, 0);
        EXPECT_TRUE(inLayer<Collectible>(*r, GameControllerFace::LAYER_WORLD).empty());
    }
}

TEST_F(BarrierTest, ABarrierLeftStandingAtTheWavesEndLosesTheCleanSweep)
{
    // The wave is built and made current on each machine, so every role has its own
    // bCleanSweepLost flag to read.
    everywhere([](GameController& gc) {
        auto* w = new TestBarrierWave;
        THEROLE->registerObject(w, 0);
        w->netPostReplicateAll();
        w->netPostSpawnAll();
        gc.currentWave.set(w);
    });
    const int id = place<Barrier1>(0.0f, 300.0f);
    for (NetRole* r : roles)
        EXPECT_FALSE(dynamic_cast<Wave*>(controllerOf(*r).currentWave.target)->bCleanSweepLost);
    onServer([&] {
        // On the server the barrier vanishes and is marked dead. One frame later every role's wave
        // reports the clean sweep lost.
        at(server, id)->vanish();
        at(server, id)->bDead = true;
    });
    frame();
    for (NetRole* r : roles)
        EXPECT_TRUE(dynamic_cast<Wave*>(controllerOf(*r).currentWave.target)->bCleanSweepLost);
}

TEST_F(BarrierTest, AStraightBarShowsTheFrameAndABentOneItsOwnStrip)
{
    const int straight = place<Barrier1>(-300.0f, 300.0f, nullptr, 1.0f, 0.0f);
    const int bent = place<Barrier1>(300.0f, 300.0f, nullptr, 1.0f, 0.5f);
    frame();
    for (NetRole* r : roles) {
        EXPECT_EQ(at(*r, straight)->pSkin, sheetNamed(L"barrier")->skins[0]);
        auto* strip = dynamic_cast<ArcQuad*>(at(*r, bent)->pSkin);
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->segmentCount, 8) << "high detail";
        EXPECT_FLOAT_EQ(strip->arc, 0.5f);
        // The controller's angle (0) + pi/2 - arc / 2.
        EXPECT_NEAR(at(*r, bent)->rotation.z, 1.5707964f - 0.25f, 1e-3f);
        EXPECT_NEAR(at(*r, straight)->rotation.z, 1.5707964f, 1e-3f);
    }
}

TEST_F(BarrierTest, TheAppleCoreBarrierFiresRedBoltsAlongMinusXAlike)
{
    place<BarrierAppleCore>(600.0f, 300.0f);
    int bolts = 0;
    // 60 * 15 frames gives the apple-core barrier 15 seconds to fire.
    for (int i = 0; i < 60 * 15; ++i) {
        frame(); // the comparer holds the bolts to the server's
        for (BulletBolt4Red* b : inLayer<BulletBolt4Red>(server, GameControllerFace::LAYER_BULLET)) {
            // Every bolt on the server heads along -x (a heading of about pi) at a speed of about
            // 256.
            EXPECT_NEAR(b->heading, 3.1415927f, 2e-3f);
            EXPECT_NEAR(b->speed, 256.0f, 0.1f);
        }
        // bolts keeps the largest number of red bolts seen at once on the first client. This shows
        // that the bolts appear there and not only on the server.
        bolts = std::max(bolts, static_cast<int>(inLayer<BulletBolt4Red>(first, GameControllerFace::LAYER_BULLET).size()));
    }
    EXPECT_GE(bolts, 1);
}

TEST_F(BarrierTest, EveryKindStandsWithItsHealthCirclesPointsAndFrame)
{
    struct Case {
        int id;
        int health;
        int circles;
        int points;
        int frame;
        const wchar_t* sheet;
    };
    // The place calls run while the array is built, so all seven barriers exist before any check.
    // Kinds 1 to 6 step through frames 0, 3, ..., 15 of the barrier sheet. Only Barrier6 has a
    // single circle.
    const Case cases[] = {
        {place<Barrier1>(-1000.0f, 300.0f), 500, 3, 10000, 0, L"barrier"},
        {place<Barrier2>(-700.0f, 300.0f), 1000, 3, 12000, 3, L"barrier"},
        {place<Barrier3>(-400.0f, 300.0f), 2000, 3, 15000, 6, L"barrier"},
        {place<Barrier4>(-100.0f, 300.0f), 1000, 3, 10000, 9, L"barrier"},
        {place<Barrier5>(200.0f, 300.0f), 2000, 3, 12000, 12, L"barrier"},
        {place<Barrier6>(500.0f, 300.0f), 4000, 1, 100000, 15, L"barrier"},
        {place<BarrierAppleCore>(800.0f, 300.0f), 3000, 3, 25000, 0, L"barrierApplecore"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        for (NetRole* r : roles) {
            Barrier* b = at(*r, c.id);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->health, c.health);
            EXPECT_EQ(b->shapes.countChildren(), c.circles);
            EXPECT_EQ(b->basePoints, c.points);
            EXPECT_EQ(b->pSkin, sheetNamed(c.sheet)->skins[static_cast<size_t>(c.frame)]);
        }
    }
}

// A wave's script makes its bars on every machine, where nothing travels:
// the bars stand as a joiner's copies carry them (16-bit floats), so the
// joiner's hit circles lie where everyone else's do.
TEST_F(BarrierLateJoinTest, AJoinerHasTheBarsAndCirclesOfTheOthers)
{
    int id = 0;
    everywhere([&](GameController& gc) {
        auto* b = new Barrier3;
        THEROLE->registerObject(b, 0);
        // 23/14, 0.3 and 0.1 can't be held exactly in 16-bit floats. The exact equality checks
        // below therefore only pass if every machine ends up with the same rounded values.
        b->construct(nullptr, 1.0f, 23.0f / 14.0f, 0.3f, 0.1f);
        b->getMoverController()->placeAt(100.0f, 200.0f, 0.0f, 0.7f, nullptr);
        b->netPostReplicateAll();
        b->netPostSpawnAll();
        gc.getLayer(GameControllerFace::LAYER_PLAY)->netAddChild(b);
        id = b->objectUID;
    });
    // The second client joins only after the bar exists everywhere. Three frames then pass before
    // its copy is compared with the server's.
    join(second, 0x102, L"Bob");
    frames(3);
    for (NetRole* r : {static_cast<NetRole*>(&first), static_cast<NetRole*>(&second)}) {
        Barrier* b = at(*r, id);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->scale.x, at(server, id)->scale.x);
        EXPECT_EQ(b->arc, at(server, id)->arc);
        EXPECT_EQ(b->angleOffset, at(server, id)->angleOffset);
        EXPECT_EQ(b->rotation.z, at(server, id)->rotation.z);
        const BasicLink* mine = at(server, id)->shapes.firstChild;
        // Both circle lists are walked in step, stopping at the end of the shorter one. Centres
        // and radii must match the server's exactly.
        for (const BasicLink* c = b->shapes.firstChild; c && mine; c = c->next, mine = mine->next) {
            const auto* shape = static_cast<const CollisionShape*>(c);
            const auto* serverShape = static_cast<const CollisionShape*>(mine);
            EXPECT_EQ(shape->centre.x, serverShape->centre.x);
            EXPECT_EQ(shape->centre.y, serverShape->centre.y);
            EXPECT_EQ(shape->radius, serverShape->radius);
        }
    }
}
