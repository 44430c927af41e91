// The chicken family and the egg on a server and two clients: a test wave
// of chickens, shooters and minion shooters flown in lockstep, the planet's
// health and points, the kill, the egg's flight, floor and ship, the
// shooter's aim and the looks.
#include "EnemiesWorld.h"

#include "engine/core/Packet.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "engine/net/NetRandom.h"
#include "engine/present/ParticleGroup.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chickens/ChickenShooter.h"
#include "game/enemies/chickens/MinionChickenShooter.h"
#include "game/enemies/pickups/CollectibleFood.h"
#include "game/enemies/projectiles/Egg.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/Wave.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/PickupClasses.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MoverController.h"
#include "game/objects/effects/EggBreak.h"
#include "game/objects/effects/FeatherParticle.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/hostile/BulletBolt4.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <iterator>
#include <vector>

// The chickens' waves come with their own library: this one stands in. Two
// rows of chickens with a shooter and a minion shooter at either end, all
// attacking early and often.
class TestChickenWave : public Wave {
    OVX_DECLARE_CLASS();

public:
    // Sixteen enemies in two rows of eight, at x = -700 to 700 and y = 300 and 450. Column 0 holds
    // a ChickenShooter and column 7 a MinionChickenShooter, with six plain chickens between. The
    // first attack delay grows by 0.05 per place in reading order: row 1, column 7 is place 15 and
    // waits 0.2 + 0.75 = 0.95.
    void local_createWave() override
    {
        auto* gc = dynamic_cast<GameController*>(currentGameController());
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 8; ++column) {
                const float x = -700.0f + 200.0f * static_cast<float>(column);
                const float y = 300.0f + 150.0f * static_cast<float>(row);
                Enemy* e = nullptr;
                if (column == 0)
                    e = placeEnemy<ChickenShooter>(*gc, x, y);
                else if (column == 7)
                    e = placeEnemy<MinionChickenShooter>(*gc, x, y);
                else
                    e = placeEnemy<Chicken>(*gc, x, y);
                e->firstAttackDelay = 0.2 + 0.05 * (row * 8 + column);
                e->attackIntervalMin = 0.3;
                e->attackIntervalMax = 0.9;
            }
    }
};
OVX_DEFINE_NETWORKED_CLASS(TestChickenWave, Wave)

namespace {

constexpr float PI = 3.1415927f;

struct ChickenTest : EnemiesWorld {
    // Places the kind on every machine and hands back the server's object; tests reach the
    // clients' copies through on<> or the object's id.
    template <class Kind>
    Kind* placeOnServer(float x, float y)
    {
        int id = 0;
        everywhere([&](GameController& gc) { id = placeEnemy<Kind>(gc, x, y)->objectUID; });
        return dynamic_cast<Kind*>(server.lookupObject(id));
    }
    // A chicken watching the local player, placed on every machine. Its id.
    int placeWatching(float x, float y)
    {
        int id = 0;
        everywhere([&](GameController& gc) {
            Chicken* c = placeEnemy<Chicken>(gc, x, y);
            c->setLookMode(Chicken::LOOK_AT_PLAYER);
            id = c->objectUID;
        });
        return id;
    }
    void setWaveEverywhere(int wave)
    {
        onServer([&] { controllerOf(server).setWave(wave); });
        frame();
    }
    // Counts live objects in the layer whose class is cls or derives from it. With
    // Chicken::classRecord the shooters and minion shooters are counted too, which gives 16 for
    // the test wave. Objects marked dead but not yet removed are left out.
    int countOn(NetRole& role, const RuntimeClass& cls, int layer)
    {
        int n = 0;
        for (OvxBase* o : inLayer<OvxBase>(role, layer))
            n += o->getClass()->isKindOf(&cls) && !o->bDead ? 1 : 0;
        return n;
    }
    // Counts particle groups and feather particles in the effect layer. A chicken's death is
    // expected to show one of each on a client, two in all, and none on the server.
    int effectsOf(NetRole& role)
    {
        int n = 0;
        for (OvxBase* o : inLayer<OvxBase>(role, GameControllerFace::LAYER_EFFECT))
            n += dynamic_cast<ParticleGroup*>(o) || dynamic_cast<FeatherParticle*>(o) ? 1 : 0;
        return n;
    }
    // Server code: an egg launched as a chicken lays it.
    int launchEgg(const Vector3& at, float angle, float speed)
    {
        int id = 0;
        onServer([&] {
            // Built, launched and posted on the server alone; unlike placeEnemy, nothing runs on
            // the clients directly.
            auto* egg = new Egg;
            server.registerObject(egg, 0);
            egg->launch(at, angle, speed, true, false);
            egg->netPostReplicateAll();
            egg->netPostSpawnAll();
            controllerOf(server).getLayer(GameControllerFace::LAYER_BULLET)->netAddChild(egg);
            id = egg->objectUID;
        });
        return id;
    }
    // An object that is still found but marked dead counts as gone, because in these tests marking
    // and removal are a frame apart.
    bool alive(NetRole& role, int id)
    {
        OvxBase* o = role.lookupObject(id);
        return o && !o->bDead;
    }
};

} // namespace

TEST_F(ChickenTest, ATestWaveFliesInLockstepLayingEggsAndFiring)
{
    // Every machine builds its own wave and its own sixteen enemies, and the comparer then expects
    // them to match the server's.
    everywhere([](GameController& gc) {
        auto* w = new TestChickenWave;
        THEROLE->registerObject(w, 0);
        w->netPostReplicateAll();
        w->netPostSpawnAll();
        gc.currentWave.set(w);
        w->createWave();
    });
    // All 16 are chicken kinds, but the two MinionChickenShooters are left out of enemiesSpawned,
    // which gives 14.
    for (NetRole* r : roles) {
        EXPECT_EQ(countOn(*r, Chicken::classRecord, GameControllerFace::LAYER_PLAY), 16);
        EXPECT_EQ(controllerOf(*r).waveStats.enemiesSpawned, 14) << "minions count nowhere";
    }
    int mostEggs = 0;
    int mostBolts = 0;
    // Over 240 frames the chickens lay eggs and the shooters fire bolts; the highest count seen in
    // the bullet layer is kept for each.
    for (int i = 0; i < 240; ++i) {
        frame(); // the comparer checks ids, classes, health and positions
        mostEggs = std::max(mostEggs, countOn(first, Egg::classRecord, GameControllerFace::LAYER_BULLET));
        mostBolts = std::max(mostBolts, countOn(first, BulletBolt4::classRecord, GameControllerFace::LAYER_BULLET));
    }
    EXPECT_GT(mostEggs, 5);
    EXPECT_GT(mostBolts, 0);
    // Shots at the chickens from between frames: deaths, smoke and drops.
    for (Chicken* c : inLayer<Chicken>(server, GameControllerFace::LAYER_PLAY))
        if (c->objectUID % 3 == 0)
            onServer([&] { hitEverywhere(*c, ship(server, 0), 5000); });
    // These frames let the deaths, smoke and drops play out while the comparer checks every
    // machine.
    frames(120);
}

TEST_F(ChickenTest, HealthAndPointsGrowWithThePlanet)
{
    struct Case {
        int wave;
        const RuntimeClass* cls;
        int health;
        int points;
    };
    // Wave 50 lifts a plain chicken from 100 health and 1000 points to 600 and 1500. A shooter has
    // 1.5 times both (900, 2250), and a minion shooter has the shooter's health but only 1 point.
    const Case cases[] = {
        {0, &Chicken::classRecord, 100, 1000},
        {50, &Chicken::classRecord, 600, 1500},
        {50, &ChickenShooter::classRecord, 900, 2250},
        {50, &MinionChickenShooter::classRecord, 900, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wave " << c.wave << " " << c.cls->id);
        setWaveEverywhere(c.wave);
        int id = 0;
        everywhere([&](GameController& gc) {
            // Picks the placeEnemy kind from the case's class record; the cast gives the
            // conditional expression one type.
            Enemy* e = c.cls == &Chicken::classRecord          ? static_cast<Enemy*>(placeEnemy<Chicken>(gc, 0, 500))
                       : c.cls == &ChickenShooter::classRecord ? placeEnemy<ChickenShooter>(gc, 0, 500)
                                                               : placeEnemy<MinionChickenShooter>(gc, 0, 500);
            id = e->objectUID;
        });
        for (NetRole* r : roles) {
            auto* e = dynamic_cast<Enemy*>(r->lookupObject(id));
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->health, c.health);
            EXPECT_EQ(e->basePoints, c.points);
        }
        onServer([&] { server.lookupObject(id)->bDead = true; });
        frame();
    }
}

TEST_F(ChickenTest, AKillCreditsTheKillerWithSmokeOnClientsAndTheForcedDish)
{
    Chicken* chicken = placeOnServer<Chicken>(400.0f, 400.0f);
    const int id = chicken->objectUID;
    onServer([&] {
        // Every drop kind is switched off and only index 16 is forced on, so the death leaves
        // exactly one dish.
        for (int k = 0; k < Enemy::NUM_DROP_KINDS; ++k)
            chicken->dropChance[k] = 0.0f;
        chicken->dropChance[16] = 1.0f; // one dish of type 0
    });
    const int before0 = player(server, 0)->score;
    const int before1 = player(server, 1)->score;
    // Ship 1 deals the hit, so player 1 is credited and player 0 left untouched; the checks expect
    // 1000 damage to kill the chicken.
    onServer([&] { hitEverywhere(*chicken, ship(server, 1), 1000); });
    frame();
    for (NetRole* r : roles) {
        EXPECT_FALSE(alive(*r, id));
        EXPECT_EQ(player(*r, 1)->score, before1 + 1000 + 1000) << "the killer's player: the points and early bird";
        EXPECT_EQ(player(*r, 0)->score, before0);
        EXPECT_EQ(controllerOf(*r).waveStats.enemiesKilled, 1);
        EXPECT_EQ(effectsOf(*r), r == &server ? 0 : 2) << "smoke and a feather, shown on clients only";
    }
    const std::vector<CollectibleFood*> dishes = inLayer<CollectibleFood>(server, GameControllerFace::LAYER_WORLD);
    ASSERT_EQ(dishes.size(), 1u);
    EXPECT_EQ(dishes[0]->type, 0);
    for (NetRole* r : clients) {
        auto* copy = on<CollectibleFood>(*r, dishes[0]);
        ASSERT_NE(copy, nullptr);
        // The dish's velocity is compared exactly, so its burst must come out the same on every
        // machine.
        EXPECT_EQ(copy->velocity.x, dishes[0]->velocity.x) << "the same burst";
        EXPECT_EQ(copy->velocity.y, dishes[0]->velocity.y);
    }
    frames(30);
}

TEST_F(ChickenTest, AMinionShooterGivesOnePointTimesTheFactorAndNoStatistics)
{
    // The expected gain is 1 point at difficulty 0 and 9 at difficulty 2. The wave statistics are
    // copied before the kill to show that none of them change.
    for (int difficulty : {0, 2}) {
        SCOPED_TRACE(difficulty);
        for (NetRole* r : roles)
            controllerOf(*r).difficulty = difficulty;
        MinionChickenShooter* minion = placeOnServer<MinionChickenShooter>(-400.0f, 400.0f);
        const int before = player(server, 0)->score;
        const WaveStatistics stats = controllerOf(server).waveStats;
        onServer([&] { minion->takeDamage(ship(server, 0), 100000, 0, minion->position, nullptr); });
        frame();
        for (NetRole* r : roles) {
            EXPECT_EQ(player(*r, 0)->score, before + (difficulty == 0 ? 1 : 9));
            EXPECT_EQ(controllerOf(*r).waveStats.enemiesKilled, stats.enemiesKilled);
            EXPECT_EQ(controllerOf(*r).waveStats.enemiesSpawned, stats.enemiesSpawned);
            EXPECT_EQ(controllerOf(*r).waveStats.enemyHealthSpawned, stats.enemyHealthSpawned);
        }
    }
}

TEST_F(ChickenTest, AnEggIsLaidAtTheSameSpeedOnEveryMachine)
{
    for (int wave : {0, 119}) {
        SCOPED_TRACE(wave);
        setWaveEverywhere(wave);
        const float fastest = wave == 0 ? 100.0f : 300.0f; // 50 + a draw below 50 + 200 x progress
        Chicken* chicken = placeOnServer<Chicken>(-800.0f, 500.0f);
        for (int i = 0; i < 8; ++i) {
            // A copy of the server's random state, taken before the attack, replays the very draw
            // the chicken uses for the egg's speed.
            NetRandom replay = server.netRandom;
            onServer([&] { chicken->attack(chicken->position, 0); });
            frame();
            const std::vector<Egg*> eggs = inLayer<Egg>(server, GameControllerFace::LAYER_BULLET);
            ASSERT_FALSE(eggs.empty());
            const Egg* egg = eggs.back();
            const float speed = -egg->velocity.y;
            EXPECT_GE(speed, 50.0f);
            EXPECT_LT(speed, fastest);
            // At wave 0 the spread is 50, so speeds fall from 50 to below 100; at wave 119 the
            // limit of 300 allows a spread of up to 250.
            const float spread = 50.0f + 200.0f * controllerOf(server).waveProgress;
            EXPECT_NEAR(speed, 50.0f + NetRandom::scaleDraw(replay.next(), spread), 0.1f)
                << "the replicated draw";
            // The egg is launched at -π/2. The cosine of that float is not exactly zero, so x is a
            // tiny multiple of the speed, and the exact comparison holds because every machine
            // computes the same value.
            EXPECT_EQ(egg->velocity.x, std::cos(-PI / 2) * speed);
            for (NetRole* r : clients)
                EXPECT_EQ(on<Egg>(*r, egg)->velocity.y, egg->velocity.y);
            EXPECT_EQ(egg->pSkin, sheets[8]->skins[0]) << "a chicken's egg shows frame 0";
        }
        // Eggs and the chicken are marked on the server and removed by the next frame, so the next
        // case starts with an empty bullet layer.
        for (Egg* e : inLayer<Egg>(server, GameControllerFace::LAYER_BULLET))
            onServer([&] { e->bDead = true; });
        onServer([&] { chicken->bDead = true; });
        frame();
    }
}

// The flinch is in the chicken's position: an egg laid mid-flinch leaves
// from the pushed chicken, alike on every machine.
TEST_F(ChickenTest, AnEggLaidDuringAFlinchLeavesFromThePushedChicken)
{
    Chicken* chicken = placeOnServer<Chicken>(-300.0f, 300.0f);
    frames(2);
    const int id = chicken->objectUID;
    // A shot's hit from the left, in the server's frame.
    everywhereFromServerFrame([&](GameController&) {
        auto* e = dynamic_cast<Chicken*>(THEROLE->lookupObject(id));
        // 10 damage from 10 units to the left is a survivable hit that pushes the chicken right.
        e->takeDamage(ship(*THEROLE, 0), 10, 0, e->position - Vector3(10.0f, 0.0f, 0.0f), nullptr);
    });
    // The hit itself lays no egg; only the attack timer below does.
    ASSERT_TRUE(inLayer<Egg>(server, GameControllerFace::LAYER_BULLET).empty());
    // The attack timer fires in the chicken's next turn.
    onServer([&] { chicken->nextAttackTime = 1e-9; });
    frame();
    const std::vector<Egg*> eggs = inLayer<Egg>(server, GameControllerFace::LAYER_BULLET);
    ASSERT_EQ(eggs.size(), 1u);
    for (NetRole* r : roles) {
        Chicken* e = on<Chicken>(*r, chicken);
        const Egg* egg = on<Egg>(*r, eggs[0]);
        ASSERT_NE(egg, nullptr);
        // The mover controller's position is where the chicken stands without the flinch, so the
        // gap to position is the push.
        const float place = e->getMoverController()->position.x;
        EXPECT_GT(e->position.x - place, 4.0f) << "mid-flinch";
        // The call carries the position as a 16-bit float: a quarter unit.
        EXPECT_NEAR(egg->position.x, e->position.x, 0.2f) << "from the pushed chicken";
        EXPECT_GT(egg->position.x - place, 4.0f);
    }
}

TEST_F(ChickenTest, AnEggCracksAtItsFloorWithTheSplatOnClientsOnly)
{
    GameController& gc = controllerOf(server);
    const float floorY = gc.playfield.bottom + 50.0f;
    // A fixed seed makes the egg's private draw for its break offset known, so the test can work
    // the offset out itself.
    privateRandomSeed = 4321;
    // Launched 5 units above floorY, straight down at 100 units a second.
    const int id = launchEgg(Vector3(700.0f, floorY + 5.0f, 0.0f), -PI / 2, 100.0f);
    // Its floor lies a private draw of up to 16 units lower.
    const float offset = static_cast<float>((4321u * 214013u + 2531011u) >> 16) / 65536.0f * 16.0f - 16.0f;
    EXPECT_EQ(dynamic_cast<Egg*>(server.lookupObject(id))->breakOffset, offset);
    int frameCount = 0;
    while (alive(server, id) && frameCount < 60) {
        frame();
        ++frameCount;
    }
    EXPECT_FALSE(alive(first, id));
    EXPECT_GE(frameCount, 3) << "5 units and its break offset at 100 units a second";
    EXPECT_LE(frameCount, 14);
    // The egg falls 5 - offset units (the offset is negative) at 100 units a second, and the
    // factor 0.6 turns that into frames. With an offset of -10 that is 15 units and 9 frames.
    EXPECT_NEAR(frameCount, (5.0f - offset) * 0.6f, 1.0f);
    for (NetRole* r : roles)
        EXPECT_EQ(inLayer<EggBreak>(*r, GameControllerFace::LAYER_BACK).size(), r == &server ? 0u : 1u);
}

TEST_F(ChickenTest, AnEggHitsATangibleShipOnceAndPassesAnIntangibleOne)
{
    placeShip(0, -200.0f, -300.0f);
    placeShip(1, 200.0f, -300.0f);
    // Only ship 1 is made intangible, on the server. Both eggs start 60 units above their ship and
    // fall at 200 units a second.
    onServer([&] { ship(server, 1)->setIntangible(true); });
    const int livesBefore0 = player(server, 0)->lives;
    const int livesBefore1 = player(server, 1)->lives;
    const int hitting = launchEgg(Vector3(-200.0f, -240.0f, 0.0f), -PI / 2, 200.0f);
    const int passing = launchEgg(Vector3(200.0f, -240.0f, 0.0f), -PI / 2, 200.0f);
    frames(30);
    EXPECT_FALSE(alive(server, hitting));
    EXPECT_TRUE(alive(server, passing)) << "through the intangible ship";
    // The passing egg is already more than 40 units below its ship's y of -300.
    EXPECT_LT(dynamic_cast<Egg*>(server.lookupObject(passing))->position.y, -340.0f);
    frames(60);
    for (NetRole* r : roles) {
        EXPECT_EQ(player(*r, 0)->lives, livesBefore0 - 1) << "one hit";
        EXPECT_EQ(player(*r, 1)->lives, livesBefore1);
    }
}

TEST_F(ChickenTest, AnEggLaunchedUpwardsLeavesUncracked)
{
    // Launched upward at π/2 from y = 600. After 60 frames the egg is gone, and no machine shows a
    // splat for it.
    const int id = launchEgg(Vector3(500.0f, 600.0f, 0.0f), PI / 2, 400.0f);
    frames(60);
    EXPECT_FALSE(alive(server, id));
    for (NetRole* r : roles)
        EXPECT_TRUE(inLayer<EggBreak>(*r, GameControllerFace::LAYER_BACK).empty());
}

// Straight back is the scroll angle plus π, which is 3π/2 when scrolling at π/2. The aim turns
// toward the target but is held within π/8 of straight back. A level target is 90° off and is held
// at π/8, while one 50 right of 500 below turns only atan2(50, 500), about 0.0997.
TEST(ChickenAimTest, TheShooterTurnsAtMostAnEighthOfPiFromStraightBack)
{
    struct Case {
        const char* what;
        Vector3 target;
        float scroll;
        float want;
    };
    const Vector3 at(0.0f, 0.0f, 0.0f);
    // With scroll π, straight back is 2π, and a target below gives -π/8, so the result comes out
    // near zero rather than near 2π. A target on the shooter's own point reads as +x and is held
    // at +π/8.
    const Case cases[] = {
        {"straight below", {0, -500, 0}, PI / 2, 3 * PI / 2},
        {"level to the right", {500, 0, 0}, PI / 2, 3 * PI / 2 + PI / 8},
        {"level to the left", {-500, 0, 0}, PI / 2, 3 * PI / 2 - PI / 8},
        {"a little right of below", {50, -500, 0}, PI / 2, 3 * PI / 2 + std::atan2(50.0f, 500.0f)},
        {"scrolling left, target below", {0, -500, 0}, PI, -PI / 8},
        {"on the shooter: aims along +x", {0, 0, 0}, PI / 2, 3 * PI / 2 + PI / 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(Chicken::shooterAngle(at, c.target, c.scroll), c.want, 1e-5f);
    }
}

TEST_F(ChickenTest, AShooterFiresAtAShipAndNotWithoutOne)
{
    placeShip(0, 0.0f, -400.0f);
    placeShip(1, 0.0f, -400.0f);
    ChickenShooter* shooter = placeOnServer<ChickenShooter>(0.0f, 400.0f);
    // The attack runs on the server alone; the checks below find the bolt's copy on each client
    // after one frame.
    onServer([&] { shooter->attack(shooter->position, 0); });
    frame();
    std::vector<BulletBolt4*> bolts = inLayer<BulletBolt4>(server, GameControllerFace::LAYER_BULLET);
    ASSERT_EQ(bolts.size(), 1u);
    EXPECT_NEAR(bolts[0]->heading, 3 * PI / 2, 0.01f) << "as a 16-bit float";
    EXPECT_NEAR(bolts[0]->speed, 128.0f, 0.01f);
    for (NetRole* r : clients)
        EXPECT_NE(on<BulletBolt4>(*r, bolts[0]), nullptr);
    // Players whose ships are gone: nothing to aim at, no bolt.
    for (NetRole* r : roles)
        for (int i = 0; i < 2; ++i)
            player(*r, i)->ship.set(nullptr);
    onServer([&] { bolts[0]->bDead = true; });
    frame();
    onServer([&] { shooter->attack(shooter->position, 0); });
    frame();
    EXPECT_TRUE(inLayer<BulletBolt4>(server, GameControllerFace::LAYER_BULLET).empty());
}

// Frames run row by row over 15 x 15: y = +1 is row 0 and y = -1 row 14, while x = -1 is column 0
// and x = +1 column 14. A zero gaze is the centre, 7 x 15 + 7 = 112, and (-1, 0) is row 7, column
// 0, frame 105. (0.5, 1) lands at column 10.5, which the expected 11 shows rounded up, and (3, -3)
// is held at the corner, 224.
TEST(ChickenFaceTest, TheGazePicksAFrameOfTheFifteenByFifteenGrid)
{
    struct Case {
        Vector3 gaze;
        int frame;
    };
    const Case cases[] = {
        {{-1, 1, 0}, 0}, {{0, 0, 0}, 112}, {{1, -1, 0}, 224}, {{0.5f, 1, 0}, 11}, {{-1, 0, 0}, 105}, {{3, -3, 0}, 224},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gaze.x << ", " << c.gaze.y);
        EXPECT_EQ(Chicken::faceFrameOf(c.gaze, 225), c.frame);
    }
}

TEST_F(ChickenTest, TheFaceFollowsTheGazeAndKeepsItWithoutAShip)
{
    Chicken* ahead = placeOnServer<Chicken>(-400.0f, 400.0f);
    frames(2);
    // A chicken placed with no look mode set shows the centre frame, 112.
    EXPECT_EQ(on<Chicken>(first, ahead)->face.pSkin, sheets[10]->skins[112]) << "looking ahead";
    // Watching the local player, whose ship is straight below.
    placeShip(0, 0.0f, -400.0f);
    const int id = placeWatching(0.0f, 400.0f);
    auto* copy = dynamic_cast<Chicken*>(first.lookupObject(id));
    ASSERT_NE(copy, nullptr);
    // 120 frames let the eased gaze settle on (0, -1), toward the ship straight below.
    frames(120);
    EXPECT_NEAR(copy->gaze.value.x, 0.0f, 0.05f);
    EXPECT_NEAR(copy->gaze.value.y, -1.0f, 0.05f);
    EXPECT_EQ(copy->face.pSkin, sheets[10]->skins[Chicken::faceFrameOf(copy->gaze.value, 225)]);
    // gaze.to is the target the gaze eases to; with every ship cleared it must stay where it is.
    const Vector3 kept = copy->gaze.to;
    for (NetRole* r : roles)
        player(*r, 0)->ship.set(nullptr);
    frames(60);
    EXPECT_EQ(copy->gaze.to, kept) << "no ship to look at: the gaze stays";
}

// A look mode the chicken does not know is taken on every machine and
// changes nothing: the gaze stays where the last known mode left it, however
// the ship moves.
TEST_F(ChickenTest, AnUnknownLookModeIsTakenEverywhereAndChangesNothing)
{
    placeShip(0, 0.0f, -400.0f);
    const int id = placeWatching(0.0f, 400.0f);
    frames(120);
    // Each mode is set on the server and must arrive unchanged on every machine, including the two
    // int extremes.
    for (int mode : {3, -1, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(mode);
        PipeClient* pipes[] = {&first, &second};
        struct Look {
            Vector3 gaze; // the target it eases to
            Skin* face;
        };
        std::vector<Look> before;
        for (PipeClient* client : pipes) {
            const auto* copy = dynamic_cast<Chicken*>(client->lookupObject(id));
            ASSERT_NE(copy, nullptr);
            before.push_back({copy->gaze.to, copy->face.pSkin});
        }
        onServer([&] { dynamic_cast<Chicken*>(server.lookupObject(id))->setLookMode(mode); });
        frame();
        // Where the chicken would look in mode 2: far off to the side.
        placeShip(0, mode % 2 ? 500.0f : -500.0f, 300.0f);
        // mode % 2 is non-zero for 3, -1 and INT_MAX, which move the ship to x = 500, and zero for
        // INT_MIN, which moves it to -500. The 30 frames give the gaze time to move if it were
        // going to.
        frames(30);
        for (NetRole* r : roles)
            EXPECT_EQ(dynamic_cast<Chicken*>(r->lookupObject(id))->lookMode, mode);
        for (size_t i = 0; i < std::size(pipes); ++i) {
            // An unknown look mode is accepted: the link stays up, unlike the out-of-range table
            // indexes fed in the test further down, which drop it.
            EXPECT_NE(pipes[i]->link->state, PipeLink::DROPPED);
            const auto* copy = dynamic_cast<Chicken*>(pipes[i]->lookupObject(id));
            EXPECT_EQ(copy->gaze.to, before[i].gaze) << "the gaze stays";
            EXPECT_NEAR(copy->gaze.value.x, before[i].gaze.x, 1e-3f);
            EXPECT_NEAR(copy->gaze.value.y, before[i].gaze.y, 1e-3f);
            EXPECT_EQ(copy->face.pSkin, before[i].face);
        }
    }
}

TEST_F(ChickenTest, TheBodySkinFollowsTheLeotardsUnlockable)
{
    struct Case {
        int skin;
        bool bLeotards;
        int sheet; // index into the fixture's sheets
    };
    // Skin 0 uses sheet 12, or 13 with leotards unlocked; skin 1 uses sheet 14 either way.
    const Case cases[] = {{0, false, 12}, {0, true, 13}, {1, false, 14}, {1, true, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.skin << " " << c.bLeotards);
        for (NetRole* r : roles)
            controllerOf(*r).unlockables[Chicken::UNLOCKABLE_LEOTARDS] = c.bLeotards;
        Chicken* chicken = placeOnServer<Chicken>(0.0f, 400.0f);
        onServer([&] { chicken->setSkin(c.skin, 50); });
        frame();
        for (NetRole* r : roles) {
            Chicken* e = on<Chicken>(*r, chicken);
            EXPECT_EQ(e->bodySequence, sheets[static_cast<size_t>(c.sheet)].get());
            EXPECT_EQ(e->pSkin, sheets[static_cast<size_t>(c.sheet)]->skins[2]) << "frame 50 of 48 wraps to 2";
        }
        onServer([&] { chicken->bDead = true; });
        frame();
    }
    // With the hook a fatal report throws, and expectFatal returns its message. Skin 2, which no
    // case covers, must report an unknown body skin.
    FatalErrorHook hook;
    EXPECT_NE(expectFatal([&] {
                  NetRole::Scope scope(&server);
                  Chicken own;
                  own.setSkin(2, 0);
              }).find(L"Unknown body skin."),
              std::wstring::npos);
}

namespace {

// A command from the server naming `className` for the object `id`, with
// integer arguments, fed to the first client.
void feedCall(PipeClient& client, const wchar_t* className, int id, std::initializer_list<int> ints,
              std::initializer_list<float> floats)
{
    // The packet holds, in order, the RPC code, the call's class id, the object's uid, then the
    // ints and the floats. It is pushed onto the pipe toward the client, and one tick processes
    // it.
    Packet pk(Packet::NETWORK, 64);
    writeCode(pk, NetRole::RPCCALL);
    const RuntimeClass* cls = RuntimeClassManager::getInstance()->findByName(className);
    // An ASSERT in a void helper returns from it at once, so a class name that is not found feeds
    // nothing.
    ASSERT_NE(cls, nullptr);
    pk.doClassID(cls);
    pk.doUInt(id);
    for (int v : ints)
        pk.doInt(v);
    for (float f : floats)
        pk.doFloat(f);
    client.link->toClient.push_back(contentOf(pk));
    client.tick(0, 0);
}

} // namespace

TEST_F(ChickenTest, AClientDropsATableIndexOutOfRangeWithoutAFatalReport)
{
    Chicken* chicken = placeOnServer<Chicken>(0.0f, 400.0f);
    Collectible* coin = drop(PickupClasses::COIN, Vector3(500, 500, 0), 1);
    frame();
    FatalErrorHook hook; // a fatal report would throw
    // Index 7 for the coin's spawn call and body skin 2 for setSkin are both out of range. Each
    // client, fed one of them, must drop its link, and the hook shows that no fatal report is
    // raised.
    feedCall(first, L"CollectibleCoinSpawnCall", coin->objectUID, {7}, {0.0f, 0.0f});
    EXPECT_EQ(first.link->state, PipeLink::DROPPED);
    feedCall(second, L"ChickenSetSkinCall", chicken->objectUID, {2, 0}, {});
    EXPECT_EQ(second.link->state, PipeLink::DROPPED);
}

TEST_F(ChickenTest, DropChancesGrowWithTheCampaignsProgress)
{
    struct Case {
        int wave;
        float atom;
        float gift;
    };
    // Atoms go from 1/45 at wave 0 to 1/30 at wave 119, and gifts from 1/50 to 1/30; indexes 2, 15
    // and 16 stay the same at both waves.
    for (const Case& c : {Case{0, 1.0f / 45.0f, 1.0f / 50.0f}, Case{119, 1.0f / 30.0f, 1.0f / 30.0f}}) {
        SCOPED_TRACE(c.wave);
        setWaveEverywhere(c.wave);
        Chicken* chicken = placeOnServer<Chicken>(0.0f, 500.0f);
        for (NetRole* r : roles) {
            Chicken* e = on<Chicken>(*r, chicken);
            EXPECT_FLOAT_EQ(e->dropChance[0], c.atom);
            EXPECT_FLOAT_EQ(e->dropChance[1], c.gift);
            EXPECT_FLOAT_EQ(e->dropChance[2], 1.0f / 70.0f);
            EXPECT_FLOAT_EQ(e->dropChance[15], 0.05f);
            EXPECT_FLOAT_EQ(e->dropChance[16], 0.8f);
        }
        onServer([&] { chicken->bDead = true; });
        frame();
    }
}

TEST_F(ChickenTest, AHitPushesTheChickenAwayAndItEasesBack)
{
    Chicken* chicken = placeOnServer<Chicken>(0.0f, 500.0f);
    frames(2);
    const int id = chicken->objectUID;
    for (NetRole* r : roles)
        EXPECT_NEAR(on<Chicken>(*r, chicken)->rotation.z, 0.0f, 1e-3f) << "rotation mode 5: a quarter turn back";
    for (bool bFatal : {false, true}) {
        SCOPED_TRACE(bFatal);
        // A shot's hit runs on every machine.
        everywhereFromServerFrame([&](GameController&) {
            auto* e = dynamic_cast<Chicken*>(THEROLE->lookupObject(id));
            // The hit comes from 10 units left. The checks expect 10 damage to leave the chicken
            // alive and 1000 to kill it.
            e->takeDamage(ship(*THEROLE, 0), bFatal ? 1000 : 10, 0, e->position - Vector3(10, 0, 0), nullptr);
        });
        for (NetRole* r : roles) {
            auto* e = dynamic_cast<Chicken*>(r->lookupObject(id));
            if (!e || e->bDead)
                continue; // the fatal hit's chicken is gone
            // Pushed 8 units away from the hit. The kick starts where the
            // chicken's turn of the hit frame ends, so a chicken still moving
            // turns the push a little off the line to the hit point.
            EXPECT_NEAR(std::hypot(e->flinch.kick().x, e->flinch.kick().y), 8.0f, 1e-3f) << "pushed 8 units away";
            EXPECT_GT(e->flinch.kick().x, 7.99f) << "away from the hit on the left";
            EXPECT_GT(e->flinch.value().x, 0.0f);
        }
        frames(30);
        // Only the first client's copy is checked for easing back, and only if it still exists.
        if (auto* e = dynamic_cast<Chicken*>(first.lookupObject(id))) {
            EXPECT_NEAR(e->flinch.value().x, 0.0f, 1e-3f) << "eased back";
        }
    }
}

// Each client shows a moving ship somewhere else than the server (the owner
// at its own input, the other client gliding between updates), yet a ship
// that runs into a chicken hits it from the server's place on every
// machine; the flinch moves the chicken, which the comparer finds the same
// on every machine in every frame.
TEST_F(ChickenTest, AShipRunningIntoAChickenMakesItFlinchAlikeOnEveryMachine)
{
    placeShip(0, -300.0f, -150.0f);
    Chicken* chicken = placeOnServer<Chicken>(0.0f, -150.0f);
    // A million health lets the crash hurt the chicken without killing it; the loop below watches
    // for health falling below that.
    onServer([&] { chicken->setHealth(1000000, -1); }); // it outlives the crash
    frame();
    PlayerObject* own = ship(server, 0);
    // Off the chicken's line by a little, so the push has a sideways part.
    placeShip(0, 300.0f, -140.0f);
    // Steps up to 240 frames until the crash takes health off, stopping early on any failure so a
    // broken run does not keep going.
    for (int i = 0; i < 240 && chicken->health == 1000000 && !HasFailure(); ++i)
        frame();
    ASSERT_LT(chicken->health, 1000000) << "the ship ran into it";
    EXPECT_NE(own->state, PlayerObject::ALIVE) << "and died of it";
    for (NetRole* r : clients) {
        const Chicken* copy = on<Chicken>(*r, chicken);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->health, chicken->health);
        // Pushed away from the server's place of the ship.
        EXPECT_EQ(copy->flinch.kick().x, chicken->flinch.kick().x);
        EXPECT_EQ(copy->flinch.kick().y, chicken->flinch.kick().y);
    }
    // The crash push has the same 8-unit length as a shot's push.
    EXPECT_NEAR(std::hypot(chicken->flinch.kick().x, chicken->flinch.kick().y), 8.0f, 1e-3f);
    frames(30);
    for (NetRole* r : roles)
        EXPECT_NEAR(on<Chicken>(*r, chicken)->flinch.value().x, 0.0f, 1e-3f) << "eased back everywhere";
}
