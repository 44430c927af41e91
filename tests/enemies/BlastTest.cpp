// Bombs and their shockwaves on a server and two clients: the wave of the
// bomb's killer's player, each listed shape hit once with the damage of the
// moment, the rules of reach and listing, chains of bombs.
#include "EnemiesWorld.h"

#include "engine/core/ObjectRefHolder.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/hazards/Bomb.h"
#include "game/enemies/hazards/Shockwave.h"
#include "game/flow/MyRootObject.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/MoverController.h"
#include "game/objects/effects/ExpandingRing.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"

#include <gtest/gtest.h>

namespace {

struct BlastTest : EnemiesWorld {
    // Each bomb is placed with a heading of about pi/2 and the given blast radius, on every
    // machine. The same objectUID is returned for all of them.
    int placeBomb(float x, float y, float radius)
    {
        int id = 0;
        everywhere([&](GameController& gc) {
            auto* bomb = new Bomb;
            THEROLE->registerObject(bomb, 0);
            bomb->construct(radius);
            bomb->getMoverController()->placeAt(x, y, 0.0f, 1.5707964f, nullptr);
            bomb->netPostReplicateAll();
            bomb->netPostSpawnAll();
            gc.getLayer(GameControllerFace::LAYER_PLAY)->netAddChild(bomb);
            id = bomb->objectUID;
        });
        return id;
    }
    int placeChicken(float x, float y)
    {
        int id = 0;
        everywhere([&](GameController& gc) { id = placeEnemy<Chicken>(gc, x, y)->objectUID; });
        return id;
    }
    // A shot of player `index` hits the object on every machine.
    void shoot(int id, int index, int damage, uint32_t flags = 2)
    {
        everywhere([&](GameController&) {
            auto* e = dynamic_cast<Enemy*>(THEROLE->lookupObject(id));
            e->takeDamage(ship(*THEROLE, index), damage, flags, e->position, nullptr);
        });
    }
    int healthOf(NetRole& role, int id)
    {
        auto* e = dynamic_cast<Enemy*>(role.lookupObject(id));
        return e ? e->health : -1;
    }
    // Server code: a shockwave of player `index` (or none) at `at`.
    Shockwave* makeWave(int index, const Vector3& at, float radius, int start, int end, float rate)
    {
        Shockwave* made = nullptr;
        onServer([&] {
            made = new Shockwave;
            server.registerObject(made, 0);
            // A negative index passes no player, so the shockwave has no owner.
            made->construct(index >= 0 ? player(server, index) : nullptr, at, radius, start, end, 32, rate);
            made->netPostReplicateAll();
            made->netPostSpawnAll();
            controllerOf(server).getLayer(GameControllerFace::LAYER_BACK)->netAddChild(made);
        });
        return made;
    }
};

} // namespace

TEST(ShockwaveDamageTest, DamageRunsFromStartToEndTruncated)
{
    struct Case {
        int start, end;
        float progress;
        int want;
    };
    // Damage runs linearly from start to end and is truncated. For example, 2000 + (200 - 2000) *
    // 0.5 = 1100. 700 - 600 * 0.3333 is about 500.02, giving 500. 1000 - 900 * 0.999 = 100.9,
    // giving 100.
    const Case cases[] = {{2000, 200, 0.0f, 2000}, {2000, 200, 0.5f, 1100}, {2000, 200, 1.0f, 200},
                          {700, 100, 0.3333f, 500}, {1000, 100, 0.999f, 100}};
    for (const Case& c : cases) {
        Shockwave w;
        w.startDamage = c.start;
        w.endDamage = c.end;
        w.progress = c.progress;
        EXPECT_EQ(w.currentDamage(), c.want) << c.progress;
    }
}

TEST_F(BlastTest, ABombShotByPlayerTwoBurstsForPlayerTwoAndHitsEachShapeOnce)
{
    const int bomb = placeBomb(0.0f, 300.0f, 300.0f);
    // With a blast radius of 300, the chickens 100 and 250 from the bomb are in reach, and the one
    // 600 away is not.
    const int near = placeChicken(100.0f, 300.0f);
    const int far = placeChicken(-250.0f, 300.0f);
    const int outside = placeChicken(600.0f, 300.0f);
    for (NetRole* r : roles)
        EXPECT_EQ(dynamic_cast<Bomb*>(r->lookupObject(bomb))->blastRadius, 300.0f);
    const int dealtBefore = player(server, 1)->damageDealt;
    shoot(bomb, 1, 13); // 10 after the two players' scaling
    const std::vector<Shockwave*> waves = inLayer<Shockwave>(server, GameControllerFace::LAYER_BACK);
    ASSERT_EQ(waves.size(), 1u);
    EXPECT_EQ(waves[0]->getPlayerOwnerObject(), player(server, 1));
    EXPECT_EQ(waves[0]->targets.countChildren(), 4) << "the three chickens' circles and the bomb's own";
    frames(70); // a second and a little
    for (NetRole* r : roles) {
        EXPECT_EQ(healthOf(*r, near), -1) << "killed";
        EXPECT_EQ(healthOf(*r, far), -1) << "killed";
        EXPECT_EQ(healthOf(*r, outside), 100) << "out of reach";
        // Player 1's damage dealt grows by more than 150, and each client's tallies for both
        // players equal the server's.
        EXPECT_GT(player(*r, 1)->damageDealt, dealtBefore + 150);
        EXPECT_EQ(player(*r, 1)->damageDealt, player(server, 1)->damageDealt);
        EXPECT_EQ(player(*r, 0)->damageDealt, player(server, 0)->damageDealt);
    }
    EXPECT_TRUE(inLayer<Shockwave>(server, GameControllerFace::LAYER_BACK).empty()) << "one second";
}

TEST_F(BlastTest, ABombKilledWithoutAPlayerMakesNoShockwave)
{
    const int bomb = placeBomb(0.0f, 300.0f, 300.0f);
    const int near = placeChicken(50.0f, 300.0f);
    onServer([&] {
        auto* b = dynamic_cast<Bomb*>(server.lookupObject(bomb));
        // Killed with no killer, the bomb makes no shockwave on the server. Each client still
        // shows one expanding ring, and the nearby chicken stays at full health.
        b->kill(nullptr);
    });
    frame();
    EXPECT_TRUE(inLayer<Shockwave>(server, GameControllerFace::LAYER_BACK).empty());
    for (NetRole* r : roles)
        EXPECT_EQ(inLayer<ExpandingRing>(*r, GameControllerFace::LAYER_EFFECT).size(), r == &server ? 0u : 1u)
            << "the ring shows on the clients all the same";
    frames(60);
    EXPECT_EQ(healthOf(server, near), 100);
}

TEST_F(BlastTest, BombsInReachBurstInTurn)
{
    // The bombs stand 200 apart with a reach of 250, so each reaches only the next one. The
    // chicken, 200 past the third bomb, can be hit only once the chain has reached that bomb.
    const int first_ = placeBomb(-600.0f, 300.0f, 250.0f);
    const int second_ = placeBomb(-400.0f, 300.0f, 250.0f);
    const int third = placeBomb(-200.0f, 300.0f, 250.0f);
    const int chicken = placeChicken(0.0f, 300.0f);
    shoot(first_, 0, 13);
    // Each wave lasts about a second, so 200 frames leave time for the three to burst one after
    // another.
    frames(200);
    for (NetRole* r : roles) {
        EXPECT_EQ(healthOf(*r, second_), -1);
        EXPECT_EQ(healthOf(*r, third), -1);
        EXPECT_EQ(healthOf(*r, chicken), -1) << "the third bomb's wave reaches it";
    }
}

TEST_F(BlastTest, ReachListingAndActivityDecideTheHits)
{
    // A chicken's circle: radius 16 at (0, -4) below its centre.
    const int listed = placeChicken(200.0f, 300.0f);
    const int inactive = placeChicken(-200.0f, 300.0f);
    frame();
    auto shapeOf = [&](int id) {
        auto* e = dynamic_cast<Enemy*>(server.lookupObject(id));
        return static_cast<CollisionShape*>(static_cast<OvxBase*>(e->shapes.firstChild));
    };
    // The wave is centred at x = 0 at the height of the listed chicken's circle. That puts the
    // listed and inactive circles each 200 to the side.
    const Vector3 centre(0.0f, shapeOf(listed)->centre.y, 0.0f);
    onServer([&] { shapeOf(inactive)->setActive(false); });
    // A radius of 400 at rate 0.5 takes two seconds, and the damage falls from 2000 to 200 over
    // that time.
    Shockwave* wave = makeWave(0, centre, 400.0f, 2000, 200, 0.5f);
    const int late = placeChicken(100.0f, 300.0f); // after the wave: never listed
    EXPECT_EQ(wave->targets.countChildren(), 1) << "the inactive circle is not listed";
    // Reactivating the circle after listing doesn't add it to the targets, so it is never hit.
    onServer([&] { shapeOf(inactive)->setActive(true); });
    // Each frame adds rate / 60 to progress. After 60 frames at 0.5, progress is 0.5 and the ring
    // has reached 200, past the listed circle's near edge.
    frames(60); // the ring passes 200
    EXPECT_LT(healthOf(server, listed), 100);
    frames(130);
    EXPECT_EQ(healthOf(server, late), 100) << "made after the wave: never hit";
    EXPECT_EQ(healthOf(server, inactive), 100) << "inactive when listed: never hit";
    // 190 frames is more than the 120 that rate 0.5 needs to reach progress 1.
    EXPECT_TRUE(inLayer<Shockwave>(server, GameControllerFace::LAYER_BACK).empty()) << "two seconds at 0.5";
}

TEST_F(BlastTest, AListedShapeInactiveAsTheRingPassesIsHitWhenActiveAgain)
{
    const int chicken = placeChicken(100.0f, 300.0f);
    frame();
    auto* e = dynamic_cast<Enemy*>(server.lookupObject(chicken));
    auto* shape = static_cast<CollisionShape*>(static_cast<OvxBase*>(e->shapes.firstChild));
    Shockwave* wave = makeWave(0, Vector3(0.0f, shape->centre.y, 0.0f), 400.0f, 2000, 200, 0.5f);
    // The circle is listed while active and then switched off. The ring passes without hitting it,
    // and it stays on the target list.
    onServer([&] { shape->setActive(false); });
    frames(60); // the ring is at 200: long past
    EXPECT_EQ(healthOf(server, chicken), 100);
    EXPECT_EQ(wave->targets.countChildren(), 1);
    onServer([&] { shape->setActive(true); });
    frame();
    EXPECT_EQ(healthOf(server, chicken), -1) << "hit once active again, with the damage of that moment";
}

TEST_F(BlastTest, AnExactTouchIsNotAHitAndTheLastFrameUsesTheFullRadius)
{
    // A still target: a bare enemy with one circle of radius 16 at (0, 400).
    int id = 0;
    everywhere([&](GameController& gc) {
        auto* e = new Enemy;
        THEROLE->registerObject(e, 0);
        e->init();
        e->setHealth(100, -1);
        e->setPosition(0.0f, 400.0f, 0.0f);
        e->addShape(Vector3(), 16.0f);
        e->netPostReplicateAll();
        e->netPostSpawnAll();
        gc.getLayer(GameControllerFace::LAYER_PLAY)->netAddChild(e);
        id = e->objectUID;
    });
    frame();
    // One frame at rate 60 takes progress to 1: the reach is exactly 100 + 16.
    makeWave(0, Vector3(-116.0f, 400.0f, 0.0f), 100.0f, 2000, 200, 60.0f);
    frame();
    EXPECT_EQ(healthOf(server, id), 100);
    EXPECT_TRUE(inLayer<Shockwave>(server, GameControllerFace::LAYER_BACK).empty());
    // A unit closer and a rate that overshoots: clamped to 1, the end damage.
    makeWave(0, Vector3(-115.0f, 400.0f, 0.0f), 100.0f, 2000, 50, 100.0f);
    frame();
    const int dealt = static_cast<int>(50.0f / 1.3f); // two players share the damage
    for (NetRole* r : roles)
        EXPECT_EQ(healthOf(*r, id), 100 - dealt);
}

TEST_F(BlastTest, AWaveWithoutAPlayerDamagesNothingAndAClientsTickDoesNothing)
{
    const int chicken = placeChicken(50.0f, 300.0f);
    Shockwave* wave = makeWave(-1, Vector3(0.0f, 300.0f, 0.0f), 300.0f, 2000, 200, 1.0f);
    frame();
    auto* copy = on<Shockwave>(first, wave);
    ASSERT_NE(copy, nullptr);
    frames(30);
    // After 30 frames the client's copy still has progress 0, while the server's has passed 0.4
    // (30 frames at rate 1 is 0.5).
    EXPECT_EQ(copy->progress, 0.0f) << "the server grows it";
    EXPECT_GT(wave->progress, 0.4f);
    frames(40);
    // 70 frames at rate 1 take the wave past progress 1. With no owner, it still left the chicken
    // at full health.
    EXPECT_EQ(healthOf(server, chicken), 100);
}
