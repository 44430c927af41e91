// A client that joins while chickens fly, eggs fall and pick-ups bounce
// builds its copies from the replicated state and then keeps in step.
#include "EnemiesWorld.h"

#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "game/enemies/astronauts/Astronaut.h"
#include "game/enemies/bubbles/Bubble.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chickens/ChickenShooter.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/droids/DroidA.h"
#include "game/enemies/pickups/CollectibleCoin.h"
#include "game/enemies/pickups/CollectibleFloatingCoin.h"
#include "game/enemies/pickups/CollectibleFood.h"
#include "game/enemies/pickups/CollectibleGift.h"
#include "game/enemies/pickups/CollectiblePowerup.h"
#include "game/enemies/projectiles/Egg.h"
#include "game/flow/MyRootObject.h"
#include "game/objects/MoverController.h"
#include "game/objects/PickupClasses.h"
#include "game/objects/glow/KeyCarrierGlow.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/weapons/BulletMachineGun0.h"
#include "support/OnPurpose.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct LateJoinTest : EnemiesWorld {
    void SetUp() override
    {
        bSecondJoinsLater = true;
        EnemiesWorld::SetUp();
    }
};

} // namespace

TEST_F(LateJoinTest, AJoiningClientCopiesEveryKindAndKeepsInStep)
{
    int chickenId = 0;
    everywhere([&](GameController& gc) {
        Chicken* c = placeEnemy<Chicken>(gc, -500.0f, 500.0f);
        c->setSkin(Chicken::SKIN_METAL, 7);
        c->setLookMode(Chicken::LOOK_GLANCING);
        chickenId = c->objectUID;
        placeEnemy<ChickenShooter>(gc, 500.0f, 500.0f);
    });
    drop(PickupClasses::COIN, Vector3(-600, 300, 0), 2);
    drop(PickupClasses::FOOD, Vector3(-300, 300, 0), 7);
    drop(PickupClasses::GIFT, Vector3(300, 300, 0), 5);
    drop(PickupClasses::KEY, Vector3(600, 300, 0), 0);
    drop(PickupClasses::POWERUP, Vector3(900, 300, 0), 0, player(server, 0));
    onServer([&] {
        auto* coin = new CollectibleFloatingCoin;
        server.registerObject(coin, 0);
        coin->spawn(3, Vector3(0, 200, 0), Vector3(20, -10, 0));
        coin->netPostReplicateAll();
        coin->netPostSpawnAll();
        controllerOf(server).getLayer(GameControllerFace::LAYER_WORLD)->netAddChild(coin);
        auto* c = dynamic_cast<Chicken*>(server.lookupObject(chickenId));
        c->attack(c->position, 0);
    });
    frames(5);
    join(second, 0x102, L"Bob"); // from here on the comparer holds it too
    auto* copy = dynamic_cast<Chicken*>(second.lookupObject(chickenId));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->bodySkin, Chicken::SKIN_METAL);
    EXPECT_EQ(copy->skinFrame, 7);
    EXPECT_EQ(copy->lookMode, Chicken::LOOK_GLANCING);
    EXPECT_EQ(copy->health, 100);
    EXPECT_EQ(inLayer<Egg>(second, GameControllerFace::LAYER_BULLET).size(),
              inLayer<Egg>(server, GameControllerFace::LAYER_BULLET).size());
    auto atoms = inLayer<CollectiblePowerup>(second, GameControllerFace::LAYER_WORLD);
    ASSERT_EQ(atoms.size(), 1u);
    EXPECT_EQ(atoms[0]->reservedPlayer.target, player(second, 0));
    for (Collectible* item : inLayer<Collectible>(server, GameControllerFace::LAYER_WORLD))
        EXPECT_EQ(on<Collectible>(second, item)->basePoints, item->basePoints);
    frames(60);
    for (Chicken* c : inLayer<Chicken>(server, GameControllerFace::LAYER_PLAY)) {
        const Vector3 path = c->getMoverController()->position;
        const Vector3 copied = on<Chicken>(second, c)->getMoverController()->position;
        EXPECT_EQ(copied.x, path.x);
        EXPECT_EQ(copied.y, path.y);
    }
    for (Collectible* item : inLayer<Collectible>(server, GameControllerFace::LAYER_WORLD)) {
        const Collectible* copied = on<Collectible>(second, item);
        ASSERT_NE(copied, nullptr);
        EXPECT_EQ(copied->position.x, item->position.x);
        EXPECT_EQ(copied->position.y, item->position.y);
    }
}

namespace {

// Where the server's chicken, chick or astronaut stands with no push from a
// hit: where a client that missed the hit shows it.
Vector3 unpushedOf(OvxBase& o)
{
    auto& e = dynamic_cast<Enemy&>(o);
    const MoverController& mc = *e.getMoverController();
    if (auto* chicken = dynamic_cast<Chicken*>(&o))
        return chicken->standingWith(mc, Vector3());
    if (auto* astronaut = dynamic_cast<Astronaut*>(&o))
        return astronaut->standingWith(mc, Vector3());
    return Chick::standingWith(mc, Vector3());
}

} // namespace

TEST_F(LateJoinTest, AJoinerBobsAndBreathesInStepAndShowsAPushUnderWayUnpushed)
{
    // What moves these enemies off their paths is each one's own: the
    // droid's bob and the astronaut's breathing travel in their copies, and
    // the joiner's copies stand where the server's objects stand, bit for
    // bit, from the join on; so does a player's shot in flight (the joiner's
    // world holds the server's state before its turn of the join's frame, so
    // the copy flies in that frame). A hit's push (the flinch, the
    // knock-back) does not travel: an astronaut, a chicken (a key's glow on
    // it and a shield riding on its frame) and a chick hit just before the
    // join stand unpushed on the joiner, at the server's position less the
    // push, until the push has eased out on the server (a quarter second),
    // and then where the server has them. The comparer, which sees the
    // joiner from its join on, holds the server's there while it compares
    // them with the joiner's (the table of OnPurpose.h, JoinPushes), and the
    // first client, which took the hits, has them as the server does.
    int droidId = 0;
    int astronautId = 0;
    int chickenId = 0;
    int chickId = 0;
    int shieldId = 0;
    everywhere([&](GameController& gc) {
        droidId = placeEnemy<DroidA>(gc, -300.0f, 300.0f)->objectUID;
        astronautId = placeEnemy<Astronaut>(gc, 300.0f, 300.0f)->objectUID;
        chickId = placeEnemy<Chick>(gc, 0.0f, 100.0f)->objectUID;
        Chicken* chicken = placeEnemy<Chicken>(gc, 0.0f, 300.0f);
        chickenId = chicken->objectUID;
        auto* shield = new Bubble;
        THEROLE->registerObject(shield, 0);
        shield->construct(chicken, nullptr, 40.0f, 5.0f, 2.0f, 2.0f);
        shield->netPostReplicateAll();
        shield->netPostSpawnAll();
        shield->getMoverController()->placeAt(0.0f, 0.0f, 0.0f, 0.0f, chicken);
        gc.getLayer(GameControllerFace::LAYER_PLAY)->netAddChild(shield);
        shieldId = shield->objectUID;
    });
    serverCode([&](GameController&) { dynamic_cast<Enemy*>(server.lookupObject(chickenId))->setKeyCarrier(); });
    // Fired inside the server's frame, as a ship fires: no machine flies it
    // in the frame of its launch.
    int shotId = 0;
    duringServerFrame([&](GameController& gc) {
        auto* shot = new BulletMachineGun0;
        server.registerObject(shot, 0);
        shot->launch(player(server, 0), Vector3(0.0f, -300.0f, 0.0f), 1.5707964f, 600.0f);
        shot->netPostReplicateAll();
        shot->netPostSpawnAll();
        gc.getLayer(GameControllerFace::LAYER_PLAYER_SHOT)->netAddChild(shot);
        shotId = shot->objectUID;
    });
    frames(5);
    const int pushed[] = {astronautId, chickenId, chickId};
    // Hits from below and from the left, landing in the server's frame as a
    // shot's do.
    everywhereFromServerFrame([&](GameController&) {
        auto* a = dynamic_cast<Astronaut*>(THEROLE->lookupObject(astronautId));
        a->takeDamage(ship(*THEROLE, 0), 10, 0, a->position + Vector3(0.0f, -20.0f, 0.0f), nullptr);
        for (int id : {chickenId, chickId}) {
            auto* e = dynamic_cast<Enemy*>(THEROLE->lookupObject(id));
            e->takeDamage(ship(*THEROLE, 0), 10, 0, e->position - Vector3(10.0f, 0.0f, 0.0f), nullptr);
        }
    });
    ASSERT_GT(dynamic_cast<Astronaut*>(server.lookupObject(astronautId))->recoil.value().y, 6.0f);
    join(second, 0x102, L"Bob");
    JoinPushes lacked;
    lacked.joined(server, second);
    EXPECT_EQ(lacked.pushes.size(), 3u);
    int pushedFrames[3] = {};
    for (int f = 0; f < 30; ++f) {
        if (f > 0)
            lacked.frame(server, second);
        for (int id : {astronautId, chickenId, chickId, shieldId}) {
            // The server's copy is the first client's, and held (on both)
            // the joiner's.
            EXPECT_EQ(copyBytes(server, id), copyBytes(first, id)) << "id " << id << ", frame " << f;
            JoinPushes::Held held(lacked);
            EXPECT_EQ(copyBytes(server, id), copyBytes(second, id)) << "id " << id << ", frame " << f;
        }
        for (int id : {droidId, shotId}) {
            auto* there = dynamic_cast<GameObject*>(server.lookupObject(id));
            auto* here = dynamic_cast<GameObject*>(second.lookupObject(id));
            ASSERT_NE(there, nullptr);
            ASSERT_NE(here, nullptr);
            EXPECT_EQ(here->position, there->position) << there->getClass()->name.c_str() << ", frame " << f;
        }
        for (int i = 0; i < 3; ++i) {
            OvxBase* there = server.lookupObject(pushed[i]);
            auto* here = dynamic_cast<GameObject*>(second.lookupObject(pushed[i]));
            ASSERT_NE(there, nullptr);
            ASSERT_NE(here, nullptr);
            const Vector3 unpushed = unpushedOf(*there);
            EXPECT_EQ(here->position, unpushed) << there->getClass()->name.c_str() << ", frame " << f;
            if (static_cast<GameObject*>(there)->position != unpushed)
                ++pushedFrames[i];
        }
        // The shield stands on the joiner's chicken, the glow with it.
        auto* chicken = dynamic_cast<Chicken*>(second.lookupObject(chickenId));
        EXPECT_EQ(dynamic_cast<GameObject*>(second.lookupObject(shieldId))->position, chicken->position);
        auto* glow = dynamic_cast<GameObject*>(chicken->keyGlow.target);
        ASSERT_NE(glow, nullptr);
        EXPECT_EQ(glow->position, chicken->position);
        frame();
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(pushedFrames[i], 0) << "still pushed on the server at the join";
        EXPECT_LE(pushedFrames[i], 15) << "a quarter second at most";
    }
}

TEST_F(LateJoinTest, AJoinerFlapsFromTheServersPhaseToItsLastBit)
{
    // The flap bobs and squashes the body; a copy carries the phase whole,
    // so a joiner flaps from every bit of it and a join moves no chicken on
    // the machines already playing. Phases no 16-bit float holds: two
    // plain ones, the float just above a 16-bit value, one just under a
    // whole cycle, one below the smallest 16-bit magnitude.
    const float phases[] = {0.1f, 1.0f / 3.0f, std::nextafter(0.5f, 1.0f), 0.99999f, 1e-6f};
    constexpr int N = static_cast<int>(std::size(phases));
    int ids[N] = {};
    everywhere([&](GameController& gc) {
        for (int i = 0; i < N; ++i)
            ids[i] = placeEnemy<Chicken>(gc, -400.0f + 200.0f * static_cast<float>(i), 300.0f)->objectUID;
    });
    // Set alike on the machines already playing, between two frames.
    for (NetRole* role : {roles[0], roles[1]})
        for (int i = 0; i < N; ++i)
            dynamic_cast<Chicken*>(role->lookupObject(ids[i]))->flapPhase = phases[i];
    // What each server chicken's phase comes to with its own flap alone,
    // one tick a frame.
    float expected[N];
    std::copy(std::begin(phases), std::end(phases), expected);
    auto flapOn = [&] {
        for (int i = 0; i < N; ++i) {
            const float rate = dynamic_cast<Chicken*>(server.lookupObject(ids[i]))->flapRate;
            expected[i] = std::fmod(expected[i] + rate * static_cast<float>(testFrameStep), 1.0f);
        }
    };
    for (int i = 0; i < N; ++i)
        ASSERT_NE(Packet::quantizeFloat(phases[i]), phases[i]) << phases[i] << " is a 16-bit value";
    join(second, 0x102, L"Bob"); // two frames
    flapOn();
    flapOn();
    for (int f = 0; f < 60; ++f) {
        for (int i = 0; i < N; ++i) {
            SCOPED_TRACE(testing::Message() << "the chicken that had phase " << phases[i] << ", frame " << f);
            auto* there = dynamic_cast<Chicken*>(server.lookupObject(ids[i]));
            auto* here = on<Chicken>(second, there);
            ASSERT_NE(there, nullptr);
            ASSERT_NE(here, nullptr);
            EXPECT_EQ(there->flapPhase, expected[i]) << "the join moved the server's chicken";
            EXPECT_EQ(here->flapPhase, there->flapPhase);
            EXPECT_EQ(here->position, there->position);
            EXPECT_EQ(here->scale, there->scale);
            EXPECT_EQ(here->wingFrame, there->wingFrame);
        }
        frame();
        flapOn();
    }
}

TEST_F(LateJoinTest, AJoinerSeesAGlowBeginToShrinkWhileAnotherStillShows)
{
    // A joiner took two shown glows in its copies and steps their fades
    // from its arrival. When the first begins to shrink after the join, the
    // joiner saw that begin: its fade runs from the server's time in the
    // new state, while the second glow's still runs from the arrival.
    int ids[2] = {};
    everywhere([&](GameController& gc) {
        for (int i = 0; i < 2; ++i)
            ids[i] = placeEnemy<Chicken>(gc, -200.0f + 400.0f * static_cast<float>(i), 300.0f)->objectUID;
    });
    serverCode([&](GameController&) {
        for (int id : ids)
            dynamic_cast<Enemy*>(server.lookupObject(id))->setKeyCarrier();
    });
    frames(5);
    join(second, 0x102, L"Bob");
    frames(45); // past the half second a joiner's fade takes to grow in
    auto glowOf = [&](NetRole& role, int id) {
        return static_cast<KeyCarrierGlow*>(dynamic_cast<Enemy*>(role.lookupObject(id))->keyGlow.target);
    };
    KeyCarrierGlow* older = glowOf(server, ids[0]);
    ASSERT_LT(older->objectUID, glowOf(server, ids[1])->objectUID);
    // Its 15 s run out now, as if it had been made that long before.
    serverCode([&](GameController&) { older->stateLeft = testFrameStep / 2; });
    frames(20);
    KeyCarrierGlow* shrinking = glowOf(second, ids[0]);
    KeyCarrierGlow* shown = glowOf(second, ids[1]);
    EXPECT_EQ(shrinking->state, KeyCarrierGlow::STATE_SHRINKING);
    EXPECT_GT(shrinking->fade.t, 0.0f);
    EXPECT_LT(shrinking->fade.t, 1.0f) << "a second's shrink, a third of the way";
    EXPECT_EQ(shown->state, KeyCarrierGlow::STATE_SHOWN);
    EXPECT_EQ(shown->fade.t, 1.0f);
}

TEST_F(LateJoinTest, AGlowsFadeOffItsRateOnOneClientFailsTheFadeCheck)
{
    // The clients step a glow's fade and the server never does: the
    // comparer checks a client that saw the glow begin against the server's
    // time in the state, a joiner that took the glow in its copy against its
    // own time since it arrived, each within a frame's step. Six carriers
    // glow from the same frame and the joiner arrives in their grow-in; from
    // then on each case steps one glow on one client at its own speed (the
    // client's turn at the fade's rate, then the rest of the case's speed):
    // at the rate it passes, a fifth faster or slower it fails, naming that
    // glow and nothing else.
    struct Case {
        const char* name;
        PipeClient* client;
        float speed; // times the fade's rate
        bool bFails;
    } cases[] = {
        {"the first client at the rate", &first, 1.0f, false},
        {"the first client at 1.2 times the rate", &first, 1.2f, true},
        {"the first client at the rate over 1.2", &first, 1.0f / 1.2f, true},
        {"the joiner at the rate", &second, 1.0f, false},
        {"the joiner at 1.2 times the rate", &second, 1.2f, true},
        {"the joiner at the rate over 1.2", &second, 1.0f / 1.2f, true},
    };
    constexpr int N = static_cast<int>(std::size(cases));
    int carriers[N] = {};
    everywhere([&](GameController& gc) {
        for (int i = 0; i < N; ++i)
            carriers[i] = placeEnemy<Chicken>(gc, -500.0f + 200.0f * static_cast<float>(i), 300.0f)->objectUID;
    });
    serverCode([&](GameController&) {
        for (int id : carriers)
            dynamic_cast<Enemy*>(server.lookupObject(id))->setKeyCarrier();
    });
    join(second, 0x102, L"Bob");
    auto glowOf = [&](NetRole& role, int i) {
        return static_cast<KeyCarrierGlow*>(dynamic_cast<Enemy*>(role.lookupObject(carriers[i]))->keyGlow.target);
    };
    for (int i = 0; i < N; ++i) {
        ASSERT_EQ(glowOf(server, i)->state, KeyCarrierGlow::STATE_SHOWN);
        ASSERT_LT(glowOf(*cases[i].client, i)->fade.t, 0.5f) << cases[i].name << ": still growing in";
    }
    const int comparedBefore = nearlyAgreed.fadesCompared;
    constexpr int FRAMES = 45; // past the half second the grow-in takes at the rate
    const std::vector<std::string> failures = failuresOf([&] {
        for (int f = 0; f < FRAMES; ++f) {
            frame();
            for (int i = 0; i < N; ++i) {
                InterpolatedValue& fade = glowOf(*cases[i].client, i)->fade;
                const float rest = (cases[i].speed - 1.0f) * fade.rate * static_cast<float>(testFrameStep);
                fade.t = std::clamp(fade.t + rest, 0.0f, 1.0f);
            }
        }
    });
    EXPECT_GE(nearlyAgreed.fadesCompared - comparedBefore, FRAMES * 2 * N) << "every glow compared on both clients";
    int named = 0;
    for (int i = 0; i < N; ++i) {
        SCOPED_TRACE(cases[i].name);
        const std::string glow = "glow " + std::to_string(glowOf(server, i)->objectUID) + " in state";
        EXPECT_EQ(anyHolds(failures, glow), cases[i].bFails);
        named += static_cast<int>(std::count_if(failures.begin(), failures.end(),
                                                [&](const std::string& f) { return f.find(glow) != std::string::npos; }));
    }
    EXPECT_EQ(named, static_cast<int>(failures.size())) << "a failure that names no planted glow: " << failures.front();
}

TEST_F(LateJoinTest, APushIsHeldOnlyForTheClientThatJoinedWhileItWasUnderWay)
{
    // A copy carries no push, so a client that joins while a hit's push moves
    // a chicken shows it unpushed for the rest of that push, and the comparer
    // holds that push out for that client. Any other push one machine has
    // and another lacks, or has otherwise, is a difference. Each case kicks
    // the chicken on some machines alone (the flinch a hit starts), then
    // runs until the kicks have eased out everywhere; the chicken then
    // stands alike on every machine again.
    int id = 0;
    everywhere([&](GameController& gc) { id = placeEnemy<Chicken>(gc, 0.0f, 300.0f)->objectUID; });
    frames(5);
    struct Kick {
        NetRole* role;
        float size; // units, leftwards (a hit's flinch is 8)
    };
    struct Case {
        const char* name;
        std::vector<Kick> kicks;
        bool bJoinsInIt; // the second client joins while the kicks are under way
        bool bFails;
    } cases[] = {
        // In this order: the joiner's hold on the push it joined in ends as
        // that push eases out, before the next case's push begins.
        {"the joiner lacks a push under way as it joined", {{&server, 8.0f}, {&first, 8.0f}}, true, false},
        {"the joiner lacks a push that began after it joined", {{&server, 8.0f}, {&first, 8.0f}}, false, true},
        {"the first client, there all along, lacks a push", {{&server, 8.0f}, {&second, 8.0f}}, false, true},
        {"the first client's push 1.5 times the others'", {{&server, 8.0f}, {&first, 12.0f}, {&second, 8.0f}}, false,
         true},
        {"the first client has a push the others lack", {{&first, 8.0f}}, false, true},
        {"the joiner has a push the others lack", {{&second, 8.0f}}, false, true},
    };
    const std::string chicken = "id " + std::to_string(id) + " ";
    auto standsAlike = [&](NetRole& role) {
        return dynamic_cast<GameObject*>(role.lookupObject(id))->position ==
               dynamic_cast<GameObject*>(server.lookupObject(id))->position;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Kick& k : c.kicks)
            dynamic_cast<Chicken*>(k.role->lookupObject(id))->flinch.start(Vector3(-k.size, 0.0f, 0.0f));
        bool bJoinerApart = false;
        const std::vector<std::string> failures = failuresOf([&] {
            if (c.bJoinsInIt) {
                join(second, 0x102, L"Bob");
                bJoinerApart = !standsAlike(second);
            }
            frames(30);
        });
        EXPECT_EQ(bJoinerApart, c.bJoinsInIt) << "the joiner shows the chicken unpushed as it joins";
        if (c.bFails)
            EXPECT_TRUE(anyHolds(failures, chicken)) << (failures.empty() ? "no failure" : failures.front());
        else
            EXPECT_TRUE(failures.empty()) << failures.front();
        EXPECT_TRUE(standsAlike(first) && standsAlike(second)) << "the kicks eased out";
    }
}
