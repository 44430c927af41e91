// The pick-ups on a server and two clients: the spawn burst, the three
// motion models, collection by the first qualifying ship and what each kind
// gives its collector, alike on every machine.
#include "EnemiesWorld.h"

#include "engine/core/Packet.h"
#include "game/enemies/pickups/CollectibleCoin.h"
#include "game/enemies/pickups/CollectibleFloatingCoin.h"
#include "game/enemies/pickups/CollectibleFood.h"
#include "game/enemies/pickups/CollectibleGift.h"
#include "game/enemies/pickups/CollectibleKey.h"
#include "game/enemies/pickups/CollectiblePowerup.h"
#include "game/enemies/pickups/PickupRules.h"
#include "game/flow/MyRootObject.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/PickupClasses.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Fixture that adds helpers to EnemiesWorld for looking at one machine's ships, scores and items,
// plus a check that an item agrees across every entry of roles. The tests drop items through
// drop(), move them on the server with setMotion and then advance frames so the clients catch up,
// so server state is only ever changed inside onServer or serverCode.
struct PickupTest : EnemiesWorld {
    // Server code: the item's copies everywhere take this position and
    // velocity (its motion call, rounded as it travels).
    template <class Kind>
    void setMotion(int id, const Vector3& at, const Vector3& velocity)
    {
        // The id must name an object of class Kind on the server, or the dynamic_cast yields null;
        // at and velocity are captured by reference, so the caller's values are read while the
        // lambda runs.
        onServer([&] { dynamic_cast<Kind*>(server.lookupObject(id))->syncMotion(at, velocity); });
    }
    CollisionShape* shapeOf(NetRole& role, int index)
    {
        // ship() may return null, and then so does shapeOf.
        PlayerObject* s = ship(role, index);
        // The collecting shape is taken to be the first child of the ship's shapes list;
        // dynamic_cast gives null if that child is not a CollisionShape.
        return s ? dynamic_cast<CollisionShape*>(static_cast<OvxBase*>(s->shapes.firstChild)) : nullptr;
    }
    // Reads the score straight from player(role, index), so that player must exist on the role
    // given.
    int scoreOf(NetRole& role, int index) { return player(role, index)->score; }
    // The item `id` on every machine: alive, or gone everywhere.
    bool aliveEverywhere(int id)
    {
        // An item counts as gone when lookupObject finds nothing or finds it with bDead set.
        int alive = 0;
        for (NetRole* r : roles)
            if (OvxBase* o = r->lookupObject(id); o && !o->bDead)
                ++alive;
        // A count of 1 or 2 means the machines disagree: the expectation fails, and the function
        // still returns false because only a count of 3 is alive.
        EXPECT_TRUE(alive == 0 || alive == 3) << "alive on " << alive << " machines";
        return alive == 3;
    }
    // The ships of both players at the same spot, below the centre.
    static constexpr float SHIP_Y = -300.0f;
};

} // namespace

TEST_F(PickupTest, ADroppedCoinBurstsOutAlikeOnEveryMachine)
{
    // Type 1 coin at a position that is not exactly a 16-bit value, so the rounding the copies go
    // through shows in the check at the end.
    Collectible* c = drop(PickupClasses::COIN, Vector3(610.3f, 320.7f, 0), 1);
    ASSERT_NE(c, nullptr);
    const int id = c->objectUID;
    frame();
    for (NetRole* r : roles) {
        auto* copy = dynamic_cast<CollectibleCoin*>(r->lookupObject(id));
        ASSERT_NE(copy, nullptr);
        const float speed = std::hypot(copy->velocity.x, copy->velocity.y);
        EXPECT_GE(speed, 100.0f);
        // The upper bound leaves 256/30 (about 8.53) above 300 for what the speed gains beyond its
        // burst before the check.
        EXPECT_LE(speed, 300.0f + 256.0f / 30.0f);
        EXPECT_EQ(copy->basePoints, 1000);
        EXPECT_FLOAT_EQ(copy->scale.x, 0.8f);
        EXPECT_EQ(copy->color, 0xfffad156u);
        // Each role counts the spawn in its own wave stats, so the count must reach the clients as
        // well.
        EXPECT_EQ(controllerOf(*r).waveStats.coinsSpawned, 1);
    }
    // The server started it where its clients read it.
    auto* own = dynamic_cast<CollectibleCoin*>(server.lookupObject(id));
    // One frame at 60 per second.
    const float dt = 1.0f / 60.0f;
    // The server's x is the rounded spawn x plus one frame of velocity, so the server moves from
    // the same value its clients decoded.
    EXPECT_EQ(own->position.x, Packet::quantizeFloat(610.3f) + own->velocity.x * dt);
    frames(20); // the comparer holds every copy to the server's path
}

TEST_F(PickupTest, ValueClassesGivePointsAndScale)
{
    struct Case {
        uint32_t classId;
        int type;
        int points;
        float scale;
    };
    // Floating coin types sit one above coin types for the same value: floating type 1 gives what
    // coin type 0 gives (100, scale 0.6).
    const uint32_t floating = CollectibleFloatingCoin::classRecord.id;
    // Food from type 3 doubles its points at each type, 200 up to 12800 at type 9; gifts and atoms
    // give no base points, and the key gives 11111.
    const Case cases[] = {
        {PickupClasses::COIN, 0, 100, 0.6f},  {PickupClasses::COIN, 1, 1000, 0.8f}, {PickupClasses::COIN, 2, 10000, 1.0f},
        {floating, 1, 100, 0.6f},             {floating, 2, 1000, 0.8f},            {floating, 3, 10000, 1.0f},
        {PickupClasses::FOOD, 0, 100, 1.0f},  {PickupClasses::FOOD, 1, 1000, 1.0f}, {PickupClasses::FOOD, 2, 1000, 1.0f},
        {PickupClasses::FOOD, 3, 200, 1.0f},  {PickupClasses::FOOD, 4, 400, 1.0f},  {PickupClasses::FOOD, 5, 800, 1.0f},
        {PickupClasses::FOOD, 6, 1600, 1.0f}, {PickupClasses::FOOD, 7, 3200, 1.0f}, {PickupClasses::FOOD, 8, 6400, 1.0f},
        {PickupClasses::FOOD, 9, 12800, 1.0f}, {PickupClasses::GIFT, 4, 0, 1.0f},   {PickupClasses::KEY, 0, 11111, 1.0f},
        {PickupClasses::POWERUP, 0, 0, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.classId << std::dec << " type " << c.type);
        // Every case drops at the same spot; the previous item has been killed first, so no
        // earlier drop is left there.
        Collectible* item = drop(c.classId, Vector3(0, 600, 0), c.type);
        ASSERT_NE(item, nullptr);
        const int id = item->objectUID;
        frame();
        for (NetRole* r : roles) {
            auto* copy = dynamic_cast<Collectible*>(r->lookupObject(id));
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->basePoints, c.points);
            EXPECT_FLOAT_EQ(copy->scale.x, c.scale);
        }
        // Killed on the server only; the frame after it removes the copies before the next case
        // drops.
        onServer([&] { server.lookupObject(id)->bDead = true; });
        frame();
    }
}

TEST_F(PickupTest, FoodCountsItsValueAndGiftsTheirColours)
{
    Collectible* food = drop(PickupClasses::FOOD, Vector3(0, 600, 0), 9);
    Collectible* gift = drop(PickupClasses::GIFT, Vector3(0, 600, 0), 3);
    const int foodId = food->objectUID;
    const int giftId = gift->objectUID;
    frame();
    for (NetRole* r : roles) {
        // Food type 9 adds 5 to foodSpawned, its food value, where any other drop adds one to its
        // own count.
        EXPECT_EQ(controllerOf(*r).waveStats.foodSpawned, 5) << "the food value, not one";
        // The gift is counted among power-ups spawned.
        EXPECT_EQ(controllerOf(*r).waveStats.powerupsSpawned, 1);
        EXPECT_EQ(dynamic_cast<CollectibleFood*>(r->lookupObject(foodId))->foodValue, 5);
        auto* g = dynamic_cast<CollectibleGift*>(r->lookupObject(giftId));
        EXPECT_EQ(g->color, 0xff0000ffu);
        EXPECT_EQ(g->bow.color, 0xff0040ffu);
    }
}

TEST_F(PickupTest, TheBouncingFallTurnsAtTheWallsAndHalvesAtTheFloor)
{
    GameController& gc = controllerOf(server);
    // Fails early if the floor is not 50 units above the playfield bottom, since every floor case
    // below is placed from that height.
    ASSERT_FLOAT_EQ(pickups::floorHeight(gc), gc.playfield.bottom + 50.0f) << "zoom 3";
    const float floorY = gc.playfield.bottom + 50.0f;
    struct Case {
        const char* what;
        Vector3 at;
        Vector3 velocity;
        bool bAlive;
        float wantVx; // after the frame (sign and size)
        bool bVyUp;
    };
    const float dt = 1.0f / 60.0f;
    // The three wall cases: moving out past a wall flips vx, while already outside and moving back
    // in keeps it. On the floor, vy -200 gains 256 x dt (about 4.27) in the moving frame to become
    // -204.27, flips and halves to 102.13, then loses 4.27 in the next tick, about 97.87, while vx
    // 40 halves to 20. Starting from -90, halving gives about 47.1, and the item is removed
    // instead of bouncing.
    const Case cases[] = {
        {"left wall, moving left", {gc.playfield.left - 1.0f, 0, 0}, {-100, 0, 0}, true, 100.0f, false},
        {"right wall, moving right", {gc.playfield.right + 1.0f, 0, 0}, {100, 0, 0}, true, -100.0f, false},
        {"left of the wall, moving back in", {gc.playfield.left - 1.0f, 0, 0}, {100, 0, 0}, true, 100.0f, false},
        {"the floor halves the bounce", {0, floorY + 1.0f, 0}, {40, -200, 0}, true, 20.0f, true},
        {"too slow after halving: gone", {0, floorY + 1.0f, 0}, {40, -90, 0}, false, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Collectible* coin = drop(PickupClasses::COIN, Vector3(0, 600, 0), 0);
        const int id = coin->objectUID;
        frame();
        // The coin has been alive for a frame before it is moved, so its first burst motion is
        // already over.
        setMotion<CollectibleCoin>(id, c.at, c.velocity);
        // The move, then the server's bounce at the start of the next tick.
        frames(2);
        // The result is compared with the case: an item that should have gone must be gone on all
        // three machines.
        EXPECT_EQ(aliveEverywhere(id), c.bAlive);
        if (!c.bAlive)
            continue;
        for (NetRole* r : roles) {
            auto* copy = dynamic_cast<CollectibleCoin*>(r->lookupObject(id));
            auto* own = dynamic_cast<CollectibleCoin*>(server.lookupObject(id));
            // The copies must match the server's velocity exactly, not just roughly; the looser
            // check on the next line only tests sign and size.
            EXPECT_EQ(copy->velocity.x, own->velocity.x);
            EXPECT_EQ(copy->velocity.y, own->velocity.y);
            EXPECT_NEAR(copy->velocity.x, c.wantVx, 0.5f);
            if (c.bVyUp) {
                EXPECT_NEAR(copy->velocity.y, (200.0f + 256.0f * dt) * 0.5f - 256.0f * dt, 1.0f);
            }
        }
        onServer([&] { server.lookupObject(id)->bDead = true; });
        frame();
    }
}

TEST_F(PickupTest, SinkingItemsGoBelowTheScreenOnlyOnceUnseen)
{
    for (uint32_t classId : {PickupClasses::GIFT, PickupClasses::POWERUP}) {
        SCOPED_TRACE(testing::Message() << std::hex << classId);
        // y -600 is already below -240 and still in view, so the item must survive ten frames.
        Collectible* item = drop(classId, Vector3(0, -600, 0), 2);
        const int id = item->objectUID;
        frames(10);
        EXPECT_TRUE(aliveEverywhere(id)) << "below -240 but still seen";
        auto* own = server.lookupObject(id);
        const float y0 = static_cast<Renderable*>(own)->position.y;
        EXPECT_LT(y0, -600.0f);
        // Over 11 frames at no more than 100 units a second it falls at most 100 x 11 / 60, about
        // 18.3 units, below -600.
        EXPECT_GT(y0, -600.0f - 100.0f * 11.0f / 60.0f);
        // Down past the view's bottom edge and the item's radius.
        onServer([&] {
            // The position is written directly and update() is called right after it, on the
            // server only; the next frame must then remove every copy.
            static_cast<Renderable*>(own)->position.y = -900.0f;
            static_cast<Renderable*>(own)->update();
        });
        frame();
        EXPECT_FALSE(aliveEverywhere(id));
    }
}

TEST_F(PickupTest, AFloatingCoinDriftsAndGoesUnseenOrAfterAMinute)
{
    auto spawnFloating = [&](const Vector3& at, const Vector3& velocity) {
        int id = 0;
        onServer([&] {
            auto* coin = new CollectibleFloatingCoin;
            server.registerObject(coin, 0);
            coin->spawn(2, at, velocity);
            coin->netPostReplicateAll();
            coin->netPostSpawnAll();
            controllerOf(server).getLayer(GameControllerFace::LAYER_WORLD)->netAddChild(coin);
            id = coin->objectUID;
        });
        return id;
    };
    // A still coin to test the lifetime, and a coin at x 1180 moving right at 600 a second, 10
    // units a frame.
    const int still = spawnFloating(Vector3(600, 400, 0), Vector3());
    const int leaving = spawnFloating(Vector3(1180, 0, 0), Vector3(600, 0, 0));
    frames(3);
    EXPECT_TRUE(aliveEverywhere(leaving)) << "beyond the edge, still seen";
    // After three frames it is at about 1210, past 1200 and still alive.
    EXPECT_GT(dynamic_cast<Renderable*>(server.lookupObject(leaving))->position.x, 1200.0f);
    frames(30);
    // Thirty frames more carry it to about 1510, and then it is gone everywhere.
    EXPECT_FALSE(aliveEverywhere(leaving));
    ASSERT_TRUE(aliveEverywhere(still));
    for (NetRole* r : roles)
        EXPECT_EQ(dynamic_cast<Renderable*>(r->lookupObject(still))->position.x, 600.0f);
    // By now the still coin has lived 3 + 30 + 3540 frames, about 59.55 s, and must still be
    // alive; 60 frames more (about 60.55 s) must end it.
    frames(59 * 60);
    EXPECT_TRUE(aliveEverywhere(still));
    frames(60);
    EXPECT_FALSE(aliveEverywhere(still)) << "a minute is over";
}

TEST_F(PickupTest, TheFirstListedShipTakesAnItemOnce)
{
    // Both ships stand on the same spot, so both reach the coin in the same frame.
    placeShip(0, 0.0f, SHIP_Y);
    placeShip(1, 0.0f, SHIP_Y);
    const int before0 = scoreOf(server, 0);
    const int before1 = scoreOf(server, 1);
    Collectible* coin = drop(PickupClasses::COIN, Vector3(0, SHIP_Y, 0), 2);
    const int id = coin->objectUID;
    frames(3);
    EXPECT_FALSE(aliveEverywhere(id));
    for (NetRole* r : roles) {
        // A type 2 coin is worth 10000, and it goes to player 0 alone and only once.
        EXPECT_EQ(scoreOf(*r, 0), before0 + 10000) << "player 0's shape is listed first";
        EXPECT_EQ(scoreOf(*r, 1), before1);
        EXPECT_EQ(controllerOf(*r).waveStats.coinsCollected, 1);
    }
}

TEST_F(PickupTest, AShipReachesThreeQuartersOfTheItemsRadiusPastItsOwnShape)
{
    placeShip(0, 0.0f, SHIP_Y);
    placeShip(1, 600.0f, SHIP_Y);
    Collectible* coin = drop(PickupClasses::COIN, Vector3(-300.0f, SHIP_Y + 300.0f, 0), 0);
    frame();
    onServer([&] {
        CollisionShape* shape = shapeOf(server, 0);
        // The reach is three quarters of the coin's radius, scaled by the controller's viewFactor,
        // plus the shape's own radius.
        const float reach = 0.75f * coin->radius * controllerOf(server).viewFactor + shape->radius;
        // Half a unit inside the reach finds this shape and half a unit outside finds none;
        // findCollector is called directly on the server with no frame in between.
        for (const auto& [gap, bTaken] : {std::pair{-0.5f, true}, std::pair{0.5f, false}}) {
            coin->position = shape->centre + Vector3(reach + gap, 0.0f, 0.0f);
            EXPECT_EQ(coin->findCollector() == shape, bTaken) << gap;
        }
    });
}

TEST_F(PickupTest, ShapesThatCannotCollectLetItemsPass)
{
    placeShip(0, 0.0f, SHIP_Y);
    placeShip(1, 600.0f, SHIP_Y);
    struct Case {
        const char* what;
        std::function<void(PlayerObject&, CollisionShape&, bool)> set; // bOn: the case's setting, else undone
        int frames;
    };
    // Each case blocks collection, holds the coin on the ship for its frames, then lifts the
    // block, after which two frames must be enough for the coin to be taken.
    const Case cases[] = {
        {"intangible ship", [](PlayerObject& p, CollisionShape&, bool bOn) { p.setIntangible(bOn); }, 10},
        {"inactive shape", [](PlayerObject&, CollisionShape& s, bool bOn) { s.setActive(!bOn); }, 10},
        // The shape's own update puts it back on screen at the ship's next
        // tick: the item is tested once before that.
        {"off screen", [](PlayerObject&, CollisionShape& s, bool bOn) { s.bOnScreen = !bOn; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = scoreOf(server, 0);
        const int id = drop(PickupClasses::COIN, Vector3(0, SHIP_Y + 300.0f, 0), 0)->objectUID;
        frame();
        onServer([&] {
            // The block is set on the server only, and the coin is moved onto the ship in the same
            // step, so it meets the blocked shape.
            c.set(*ship(server, 0), *shapeOf(server, 0), true);
            dynamic_cast<CollectibleCoin*>(server.lookupObject(id))->syncMotion(Vector3(0, SHIP_Y, 0), Vector3());
        });
        frames(c.frames);
        EXPECT_TRUE(aliveEverywhere(id));
        EXPECT_EQ(scoreOf(server, 0), before);
        onServer([&] { c.set(*ship(server, 0), *shapeOf(server, 0), false); });
        frames(2);
        EXPECT_FALSE(aliveEverywhere(id)) << "taken once the shape can";
        // A type 0 coin adds 100 points, and only after the block is lifted.
        EXPECT_EQ(scoreOf(server, 0), before + 100);
    }
}

TEST_F(PickupTest, OnlyCollectorShapesCollect)
{
    // An item of player 0's (a satellite, say) with a shape that is not a
    // collector, listed among the players' shapes on every machine.
    const Vector3 at(-600.0f, -300.0f, 0.0f);
    // Built on every machine with the same calls, so the object has the same id everywhere; its
    // shape is added to playerShapes and owned by player 0.
    int holderId = 0;
    everywhere([&](GameController& gc) {
        auto* item = new GameObject;
        THEROLE->registerObject(item, 0);
        item->position = at;
        item->update();
        item->setPlayerOwner(player(*THEROLE, 0));
        item->addShape(Vector3(), 20.0f);
        item->netPostReplicateAll();
        item->netPostSpawnAll();
        gc.getLayer(GameControllerFace::LAYER_SATELLITE)->netAddChild(item);
        item->registerShapes(gc.playerShapes);
        holderId = item->objectUID;
    });
    frame();
    const int before = scoreOf(server, 0);
    // The coin is dropped 200 above the shape and moved onto it after a frame.
    Collectible* coin = drop(PickupClasses::COIN, at + Vector3(0, 200, 0), 0);
    const int id = coin->objectUID;
    frame();
    setMotion<CollectibleCoin>(id, at, Vector3(0, 0, 0));
    frame();
    EXPECT_TRUE(aliveEverywhere(id));
    EXPECT_EQ(scoreOf(server, 0), before);
    onServer([&] {
        auto* item = dynamic_cast<GameObject*>(server.lookupObject(holderId));
        // Only the server's shape is made a collector; the score still changes on every machine,
        // so the clients follow the server's collection.
        static_cast<CollisionShape*>(static_cast<OvxBase*>(item->shapes.firstChild))->setCollector(true);
    });
    // The coin is placed on the shape again, since a frame has passed since it was last placed
    // there.
    setMotion<CollectibleCoin>(id, at, Vector3(0, 0, 0));
    frame();
    EXPECT_FALSE(aliveEverywhere(id));
    for (NetRole* r : roles)
        EXPECT_EQ(scoreOf(*r, 0), before + 100) << "the item's player";
}

namespace {

// Player 0's ship stands at LEFT_X and player 1's at RIGHT_X, both at SHIP_Y, so give() can drop
// an item right onto either ship.
struct CollectingTest : PickupTest {
    static constexpr float LEFT_X = -300.0f;
    static constexpr float RIGHT_X = 300.0f;
    void SetUp() override
    {
        PickupTest::SetUp();
        placeShip(0, LEFT_X, SHIP_Y);
        placeShip(1, RIGHT_X, SHIP_Y);
    }
    // Player `index`'s ship meets a new item of the kind; two frames.
    int give(int index, uint32_t classId, int type)
    {
        // Drops the item right on the ship, so the two frames that follow are enough for it to be
        // taken.
        const int id = drop(classId, Vector3(index == 0 ? LEFT_X : RIGHT_X, SHIP_Y, 0), type)->objectUID;
        frames(2);
        return id;
    }
    void setWeaponEverywhere(int index, int type, int power)
    {
        // Changed on the server only; the frame after it carries the weapon to the clients.
        onServer([&] { ship(server, index)->setWeapon(type, power); });
        frame();
    }
};

} // namespace

TEST_F(CollectingTest, GiftsSwitchTheWeaponOrAddPowerToIt)
{
    setWeaponEverywhere(0, 7, 19);
    struct Step {
        const char* what;
        int gift;
        int wantType;
        int wantPower;
        int wantPoints; // "Max power!" 100000, "Weapon switch" (type + 1) x 1000
    };
    // From power 19, gift 7 on weapon 7 reaches 20: the 100000 "Max power!" bonus plus (7 + 1) x
    // 1000. Going on to 21 gives only the 8000. Gift 2 switches the weapon, keeps power 21 and
    // gives (2 + 1) x 1000.
    const Step steps[] = {
        {"the flown weapon at 19", 7, 7, 20, 100000 + 8000},
        {"the flown weapon at 20: no second max", 7, 7, 21, 8000},
        {"another weapon keeps the power", 2, 2, 21, 3000},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const int before0 = scoreOf(server, 0);
        const int before1 = scoreOf(server, 1);
        const int spawned = controllerOf(server).waveStats.powerupsCollected;
        EXPECT_FALSE(aliveEverywhere(give(0, PickupClasses::GIFT, s.gift)));
        for (NetRole* r : roles) {
            EXPECT_EQ(ship(*r, 0)->getWeaponType(), s.wantType);
            EXPECT_EQ(ship(*r, 0)->getPowerLevel(), s.wantPower);
            EXPECT_EQ(scoreOf(*r, 0), before0 + s.wantPoints);
            EXPECT_EQ(scoreOf(*r, 1), before1) << "only the collector";
            EXPECT_EQ(controllerOf(*r).waveStats.powerupsCollected, spawned + 1);
        }
    }
}

TEST_F(CollectingTest, AnAtomAddsOnePowerAndMaxPowerAtTwenty)
{
    setWeaponEverywhere(1, 3, 19);
    struct Step {
        int wantPower;
        int wantPoints; // "Firepower" (power + 10) x 100, "Max power!" 100000
    };
    // Power 19 to 20 gives (20 + 10) x 100 = 3000 plus the 100000 bonus; 20 to 21 gives 3100 and
    // no bonus a second time.
    for (const Step& s : {Step{20, 3000 + 100000}, Step{21, 3100}}) {
        SCOPED_TRACE(s.wantPower);
        const int before0 = scoreOf(server, 0);
        const int before1 = scoreOf(server, 1);
        EXPECT_FALSE(aliveEverywhere(give(1, PickupClasses::POWERUP, 0)));
        for (NetRole* r : roles) {
            EXPECT_EQ(ship(*r, 1)->getWeaponType(), 3);
            EXPECT_EQ(ship(*r, 1)->getPowerLevel(), s.wantPower);
            EXPECT_EQ(scoreOf(*r, 1), before1 + s.wantPoints);
            EXPECT_EQ(scoreOf(*r, 0), before0);
        }
    }
}

TEST_F(CollectingTest, FoodFeedsItsCollector)
{
    struct Case {
        int type;
        int food;
        int points;
    };
    int food = 0;
    // The food total runs across the cases: 5, then 15, then 16; the points come from the table in
    // ValueClassesGivePointsAndScale.
    for (const Case& c : {Case{9, 5, 12800}, Case{1, 10, 1000}, Case{0, 1, 100}}) {
        SCOPED_TRACE(c.type);
        const int before = scoreOf(server, 1);
        const int collected = controllerOf(server).waveStats.foodCollected;
        // A dish bursts out: it meets the ship through its motion call.
        const int id = drop(PickupClasses::FOOD, Vector3(RIGHT_X, SHIP_Y + 300.0f, 0), c.type)->objectUID;
        frame();
        onServer([&] {
            dynamic_cast<CollectibleFood*>(server.lookupObject(id))->syncMotion(Vector3(RIGHT_X, SHIP_Y, 0), Vector3());
        });
        frames(2);
        EXPECT_FALSE(aliveEverywhere(id));
        food += c.food;
        for (NetRole* r : roles) {
            EXPECT_EQ(player(*r, 1)->food, food);
            EXPECT_EQ(player(*r, 0)->food, 0);
            EXPECT_EQ(scoreOf(*r, 1), before + c.points) << "\"Super size me!\" gives no points";
            EXPECT_EQ(controllerOf(*r).waveStats.foodCollected, collected + c.food);
        }
    }
}

// A player out of lives scores no points but the key's: the key credits its
// 11111 points to both players on every machine, and only the live
// player's own machine counts it in the profile.
TEST_F(CollectingTest, AKeyCountsForTheProfileOnlyOfALivePlayersOwnMachine)
{
    // The profile must start at zero, because the count at the end of each case is a total.
    ASSERT_EQ(GameEngineStandIn::profile.keys, 0);
    for (NetRole* r : roles)
        player(*r, 0)->bOutOfLives = true;
    struct Case {
        int index;
        int wantKeys;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 1}}) {
        const int points = 11111;
        SCOPED_TRACE(c.index);
        const int before = scoreOf(server, c.index);
        const int other = scoreOf(server, 1 - c.index);
        const int id = drop(PickupClasses::KEY, Vector3(c.index == 0 ? LEFT_X : RIGHT_X, SHIP_Y + 300.0f, 0), 0)->objectUID;
        frame();
        onServer([&] {
            dynamic_cast<CollectibleKey*>(server.lookupObject(id))
                ->syncMotion(Vector3(c.index == 0 ? LEFT_X : RIGHT_X, SHIP_Y, 0), Vector3());
        });
        frames(2);
        EXPECT_FALSE(aliveEverywhere(id));
        for (NetRole* r : roles) {
            // The collector gains the key's 11111 points even when out of lives (case 0), and the
            // other player's score stays as it was.
            EXPECT_EQ(scoreOf(*r, c.index), before + points);
            EXPECT_EQ(scoreOf(*r, 1 - c.index), other);
        }
        // One profile stands for every machine here; only the owner's adds.
        EXPECT_EQ(GameEngineStandIn::profile.keys, c.wantKeys);
    }
    for (NetRole* r : roles) {
        // One key was spawned and collected in each case, and both count in the wave stats whether
        // the profile counted the key or not.
        EXPECT_EQ(controllerOf(*r).waveStats.keysSpawned, 2);
        EXPECT_EQ(controllerOf(*r).waveStats.keysCollected, 2);
    }
    // Any other pick-up's points still pass the player out of lives by.
    const int before = scoreOf(server, 0);
    const int id = drop(PickupClasses::FOOD, Vector3(LEFT_X, SHIP_Y + 300.0f, 0), 0)->objectUID;
    frame();
    onServer([&] {
        dynamic_cast<CollectibleFood*>(server.lookupObject(id))->syncMotion(Vector3(LEFT_X, SHIP_Y, 0), Vector3());
    });
    frames(2);
    EXPECT_FALSE(aliveEverywhere(id));
    // A type 0 dish would add 100, but player 0 is still out of lives.
    for (NetRole* r : roles)
        EXPECT_EQ(scoreOf(*r, 0), before) << "a dish of 100 points";
}

TEST_F(CollectingTest, AReservedAtomPassesOtherPlayersAndCountsNowhere)
{
    const Vector3 at(LEFT_X, SHIP_Y, 0);
    // An atom reserved for player 1, dropped right on player 0's ship.
    Collectible* atom = drop(PickupClasses::POWERUP, at, 0, player(server, 1));
    const int id = atom->objectUID;
    frames(5);
    EXPECT_TRUE(aliveEverywhere(id)) << "player 0's ship is in the way, untouched";
    // On the clients only: each copy's reservation must point at that client's own player 1, and
    // its halo takes that player's colour.
    for (NetRole* r : clients) {
        auto* copy = dynamic_cast<CollectiblePowerup*>(r->lookupObject(id));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->reservedPlayer.target, player(*r, 1));
        EXPECT_EQ(copy->halo.color, PlayerInfoFace::playerID2color(player(*r, 1)->playerID));
    }
    const int power0 = ship(server, 0)->getPowerLevel();
    const int power1 = ship(server, 1)->getPowerLevel();
    // Player 1's ship is moved to 40 units under the atom, and the atom must be gone by the check
    // that follows.
    placeShip(1, LEFT_X, SHIP_Y - 40.0f);
    EXPECT_FALSE(aliveEverywhere(id));
    for (NetRole* r : roles) {
        EXPECT_EQ(ship(*r, 0)->getPowerLevel(), power0);
        EXPECT_EQ(ship(*r, 1)->getPowerLevel(), power1 + 1);
        // Reserved atoms add nothing to the spawn or collect counts.
        EXPECT_EQ(controllerOf(*r).waveStats.powerupsSpawned, 0);
        EXPECT_EQ(controllerOf(*r).waveStats.powerupsCollected, 0);
    }
}

TEST_F(PickupTest, TheControllersTopUpAndCheatKeyMakeRealPickups)
{
    everywhere([](GameController& gc) {
        gc.local_setWave(30); // planet 3: two atoms for a ship at power 0
        gc.topUpPowerups();
    });
    for (NetRole* r : roles) {
        const std::vector<CollectiblePowerup*> atoms = inLayer<CollectiblePowerup>(*r, GameControllerFace::LAYER_WORLD);
        // Two atoms for each of the two players, four in all, each reserved.
        ASSERT_EQ(atoms.size(), 4u);
        int forFirst = 0;
        for (CollectiblePowerup* a : atoms) {
            ASSERT_NE(a->getReservedPlayer(), nullptr);
            forFirst += a->getReservedPlayer() == player(*r, 0) ? 1 : 0;
            // From 50 above the top, sinking since this frame.
            const float top = controllerOf(*r).getPlayfieldBounds().top + 50.0f;
            EXPECT_LT(a->position.y, top);
            // They start 50 above the top and sink no more than 100 units a second, so after one
            // frame they are less than 100 / 60 (about 1.67) below that line.
            EXPECT_GT(a->position.y, top - 100.0f / 60.0f);
        }
        EXPECT_EQ(forFirst, 2);
        EXPECT_EQ(controllerOf(*r).waveStats.powerupsSpawned, 0) << "reserved atoms count nowhere";
    }
    // Made by the server alone, yet every machine must then hold the one type 4 gift.
    serverCode([](GameController& gc) { gc.spawnCheatPickup(PickupClasses::GIFT, 100.0f, 4); });
    for (NetRole* r : roles) {
        const std::vector<CollectibleGift*> gifts = inLayer<CollectibleGift>(*r, GameControllerFace::LAYER_WORLD);
        ASSERT_EQ(gifts.size(), 1u);
        EXPECT_EQ(gifts[0]->type, 4);
        EXPECT_EQ(gifts[0]->color, 0xffccffffu);
    }
}
