// One wave of every kind the shells, fences, droids and the football bring,
// flown on a server and two clients compared every frame: egg shells (one
// holding a shooter, one with a floating coin, the variant), a fence between
// two chickens, an astronaut, the three droids round a moving anchor (the
// rapid one firing from its attack leg), a football passed round three
// chickens, invaders and a safebox; then shot down until only the unseen
// anchor is left, every counted enemy counted killed.
#include "EnemiesWorld.h"

#include "game/enemies/astronauts/Astronaut.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chickens/ChickenShooter.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/enemies/droids/DroidA.h"
#include "game/enemies/droids/DroidB.h"
#include "game/enemies/droids/DroidC.h"
#include "game/enemies/fences/Fence.h"
#include "game/enemies/hazards/Football.h"
#include "game/enemies/invaders/Invader.h"
#include "game/enemies/safeboxes/Safebox.h"
#include "game/enemies/shells/EggShell.h"
#include "game/enemies/shells/EggShellVariant.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/movers/MoverAttack.h"
#include "game/objects/movers/MoverLissajous.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/hostile/BulletBolt3.h"
#include "game/player/satellites/Satellite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

constexpr float HALF_PI = 1.5707964f;

template <class Leg>
Leg* makeLeg()
{
    auto* leg = new Leg;
    THEROLE->registerObject(leg, 0);
    leg->netPostReplicateAll();
    leg->netPostSpawnAll();
    return leg;
}

// Created, registered, set up by `construct`, placed, linked: the spawn
// order of a wave script.
template <class Kind, class Construct>
Kind* made(GameController& gc, float x, float y, Construct construct)
{
    auto* e = new Kind;
    THEROLE->registerObject(e, 0);
    construct(*e);
    e->getMoverController()->placeAt(x, y, 0.0f, HALF_PI, nullptr);
    e->netPostReplicateAll();
    e->netPostSpawnAll();
    gc.getLayer(GameControllerFace::LAYER_PLAY)->netAddChild(e);
    return e;
}

struct Ids {
    int shooter = 0, shell = 0, coinShell = 0, variant = 0;
    int fence = 0, fenceA = 0;
    int astronaut = 0, anchor = 0, droidC = 0;
    int football = 0;
    std::vector<int> ring;
    int safebox = 0;
};

// The wave's script, run on every machine.
void buildWave(GameController& gc, Ids& ids)
{
    // Shells: one holding a shooter, one releasing a floating coin, the
    // variant with its coin of kind 7.
    ChickenShooter* shooter = placeEnemy<ChickenShooter>(gc, -900.0f, 550.0f);
    EggShell* shell = made<EggShell>(gc, -900.0f, 550.0f, [](EggShell& s) { s.construct(1.0f, 0); });
    shell->setContent(shooter);
    EggShell* coinShell = made<EggShell>(gc, -700.0f, 550.0f, [](EggShell& s) { s.construct(1.0f, 2); });
    EggShellVariant* variant =
        made<EggShellVariant>(gc, -500.0f, 550.0f, [](EggShellVariant& s) { s.construct(1.0f, 0); });
    // A fence between two chickens, on at once.
    Chicken* a = placeEnemy<Chicken>(gc, -300.0f, 550.0f);
    Chicken* b = placeEnemy<Chicken>(gc, 0.0f, 550.0f);
    auto* fence = new Fence;
    THEROLE->registerObject(fence, 0);
    fence->construct(a, b, 35.0f, 1.0f, 999.0, 1.0, 0.0);
    fence->netPostReplicateAll();
    fence->netPostSpawnAll();
    gc.getLayer(GameControllerFace::LAYER_PLAY)->netAddChild(fence);
    Astronaut* astronaut = placeEnemy<Astronaut>(gc, 300.0f, 550.0f);
    // The droids keep their places round an anchor that loops; the rapid
    // one fires from an attack leg each time round its program.
    AnchorEnemy* anchor = placeEnemy<AnchorEnemy>(gc, 800.0f, 450.0f);
    auto* loop = makeLeg<MoverLissajous>();
    loop->setup(60.0f, 0.25f, 0.0f, 0.0f);
    anchor->getMoverController()->queueMover(loop);
    placeEnemy<DroidA>(gc, 0.0f, 0.0f)->getMoverController()->placeAt(-150.0f, 0.0f, 0.0f, HALF_PI, anchor);
    placeEnemy<DroidB>(gc, 0.0f, 0.0f)->getMoverController()->placeAt(0.0f, 120.0f, 0.0f, HALF_PI, anchor);
    DroidC* droidC = placeEnemy<DroidC>(gc, 0.0f, 0.0f);
    MoverController* program = droidC->getMoverController();
    program->placeAt(150.0f, 0.0f, 0.0f, HALF_PI, anchor);
    program->setLoop(1);
    auto* hold = makeLeg<MoverPoint>();
    hold->setPoint(Vector3(150.0f, 0.0f, 0.0f), HALF_PI);
    hold->setTarget(anchor);
    hold->setDuration(1.0);
    program->queueMover(hold);
    auto* attack = makeLeg<MoverAttack>();
    attack->setDuration(0.2);
    program->queueMover(attack);
    // A football round three chickens.
    std::vector<Chicken*> ring;
    for (int i = 0; i < 3; ++i)
        ring.push_back(placeEnemy<Chicken>(gc, -600.0f + 300.0f * static_cast<float>(i), 200.0f + 80.0f * (i % 2)));
    auto* ball = new Football;
    THEROLE->registerObject(ball, 0);
    ball->construct(Vector3(0.0f, -30.0f, 0.0f), 1.0, 0.1, 1.0);
    ball->netPostReplicateAll();
    ball->netPostSpawnAll();
    gc.getLayer(GameControllerFace::LAYER_PLAY)->netAddChild(ball);
    for (Chicken* c : ring)
        ball->addTarget(c);
    // A row of invaders and the safebox.
    for (int i = 0; i < 4; ++i)
        made<Invader>(gc, 250.0f + 150.0f * static_cast<float>(i), 200.0f, [&](Invader& v) { v.construct(i); });
    Safebox* box = placeEnemy<Safebox>(gc, 1000.0f, 100.0f);

    ids.shooter = static_cast<int>(shooter->objectUID);
    ids.shell = static_cast<int>(shell->objectUID);
    ids.coinShell = static_cast<int>(coinShell->objectUID);
    ids.variant = static_cast<int>(variant->objectUID);
    ids.fence = static_cast<int>(fence->objectUID);
    ids.fenceA = static_cast<int>(a->objectUID);
    ids.astronaut = static_cast<int>(astronaut->objectUID);
    ids.anchor = static_cast<int>(anchor->objectUID);
    ids.droidC = static_cast<int>(droidC->objectUID);
    ids.football = static_cast<int>(ball->objectUID);
    ids.ring.clear();
    for (Chicken* c : ring)
        ids.ring.push_back(static_cast<int>(c->objectUID));
    ids.safebox = static_cast<int>(box->objectUID);
}

struct ShellsDroidsWaveTest : EnemiesWorld {
    // Every counted, tangible enemy takes `damage` from player 1's ship on
    // every machine, sent from the server's frame as shots' hits are.
    void shootEverything(int damage)
    {
        std::vector<int> targets;
        for (Enemy* e : inLayer<Enemy>(server, GameControllerFace::LAYER_PLAY))
            if (e->bCounts && !e->bIntangible && !e->bDead)
                targets.push_back(static_cast<int>(e->objectUID));
        everywhereFromServerFrame([this, targets, damage](GameController&) {
            for (const int id : targets)
                if (auto* e = dynamic_cast<Enemy*>(THEROLE->lookupObject(id)); e && !e->bDead && e->health > 0)
                    e->takeDamage(ship(*THEROLE, 1), damage, 2, e->position, nullptr);
        });
    }
};

} // namespace

TEST_F(ShellsDroidsWaveTest, EveryKindFliesInLockstepAndIsShotDownToTheAnchor)
{
    // The ships wait in the bottom corners, clear of every enemy.
    placeShip(0, -1000.0f, -500.0f);
    placeShip(1, 1000.0f, -500.0f);
    Ids ids;
    everywhere([&](GameController& gc) { buildWave(gc, ids); });
    for (NetRole* r : roles) {
        // The football, the fence and the anchor count nowhere.
        EXPECT_EQ(controllerOf(*r).waveStats.enemiesSpawned, 18);
        EXPECT_TRUE(on<ChickenShooter>(*r, r->lookupObject(ids.shooter))->bIntangible) << "held in its shell";
    }

    // Four seconds of flight: the ball goes round, the rapid droid fires
    // from its attack leg before the other droid's timer allows a shot.
    std::vector<int> passes;
    std::set<uint32_t> boltsSeen;
    int boltsBeforeThreeSeconds = 0;
    for (int f = 1; f <= 240; ++f) {
        frame();
        auto* ball = dynamic_cast<Football*>(server.lookupObject(ids.football));
        ASSERT_NE(ball, nullptr);
        const int holder = ball->currentTarget() ? static_cast<int>(ball->currentTarget()->objectUID) : 0;
        if (passes.empty() || passes.back() != holder)
            passes.push_back(holder);
        // The astronaut's yellow bolts aside: only droids fire plain ones.
        for (BulletBolt3* bolt : inLayer<BulletBolt3>(server, GameControllerFace::LAYER_BULLET))
            if (bolt->getClass() == &BulletBolt3::classRecord && boltsSeen.insert(bolt->objectUID).second && f < 170)
                ++boltsBeforeThreeSeconds;
    }
    // Kicks at 1.0, 2.1 and 3.2 s: once round the ring.
    EXPECT_EQ(passes, (std::vector<int>{ids.ring[0], ids.ring[1], ids.ring[2], ids.ring[0]}));
    EXPECT_GT(boltsBeforeThreeSeconds, 0) << "the attack leg made the rapid droid fire";
    for (NetRole* r : roles) {
        ASSERT_NE(r->lookupObject(ids.fence), nullptr);
        EXPECT_EQ(dynamic_cast<Fence*>(r->lookupObject(ids.fence))->state, Fence::STATE_ON);
    }

    // The fence goes with its endpoint in the same server tick.
    everywhereFromServerFrame([&](GameController&) {
        auto* e = dynamic_cast<Enemy*>(THEROLE->lookupObject(ids.fenceA));
        e->takeDamage(ship(*THEROLE, 1), 100000, 2, e->position, nullptr);
    });
    for (NetRole* r : roles)
        EXPECT_EQ(r->lookupObject(ids.fence), nullptr);

    // Round after round of shots until only the anchor stands; the freed
    // shooter joins in after its shell breaks, the ball pops with its ring.
    size_t satellites = 0;
    for (int round = 0; round < 20; ++round) {
        shootEverything(1500);
        frames(8);
        satellites = std::max(satellites, inLayer<Satellite>(server, GameControllerFace::LAYER_SATELLITE).size());
    }
    EXPECT_EQ(satellites, 2u) << "the safebox gave both players one";
    frames(30);
    for (NetRole* r : roles) {
        SCOPED_TRACE(r == &server ? "server" : "client");
        std::vector<std::wstring> left;
        for (Enemy* e : inLayer<Enemy>(*r, GameControllerFace::LAYER_PLAY))
            left.push_back(e->getClass()->getName());
        ASSERT_EQ(left.size(), 1u) << "the anchor alone";
        EXPECT_NE(r->lookupObject(ids.anchor), nullptr);
        const WaveStatistics& w = controllerOf(*r).waveStats;
        EXPECT_EQ(w.enemiesKilled, w.enemiesSpawned) << "a clean sweep is possible";
        EXPECT_EQ(w.enemiesSpawned, 18);
        EXPECT_EQ(controllerOf(*r).numEssential, 0) << "nothing holds the wave open";
    }
}
