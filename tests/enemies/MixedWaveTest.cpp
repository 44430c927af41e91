// A wave of everything this library holds, flown on a server and two
// clients in lockstep: a chick swarm with minions, chickens among bombs,
// feathers carrying coins, shield bubbles with and without a second anchor,
// food bubbles and barriers of every look, with shots, bursts and drops.
#include "EnemiesWorld.h"

#include "game/enemies/barriers/Barrier2.h"
#include "game/enemies/barriers/Barrier5.h"
#include "game/enemies/barriers/BarrierAppleCore.h"
#include "game/enemies/bubbles/Bubble.h"
#include "game/enemies/bubbles/FoodBubble.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/chicks/MinionChick.h"
#include "game/enemies/hazards/Bomb.h"
#include "game/enemies/hazards/Feather.h"
#include "game/flow/MyRootObject.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

template <class Kind>
Kind* made(GameController& gc, float x, float y, const std::function<void(Kind&)>& construct)
{
    auto* e = new Kind;
    THEROLE->registerObject(e, 0);
    construct(*e);
    e->getMoverController()->placeAt(x, y, 0.0f, 1.5707964f, nullptr);
    e->netPostReplicateAll();
    e->netPostSpawnAll();
    gc.getLayer(GameControllerFace::LAYER_PLAY)->netAddChild(e);
    return e;
}

struct MixedWaveTest : EnemiesWorld {};

} // namespace

TEST_F(MixedWaveTest, EverythingFliesInLockstep)
{
    everywhere([](GameController& gc) {
        for (int i = 0; i < 8; ++i) {
            Chick* c = i % 4 == 0 ? placeEnemy<MinionChick>(gc, -1000.0f + 120.0f * i, 600.0f)
                                  : placeEnemy<Chick>(gc, -1000.0f + 120.0f * i, 600.0f);
            c->firstAttackDelay = 0.2 + 0.1 * i;
            c->attackIntervalMin = 0.5;
            c->attackIntervalMax = 1.0;
        }
        for (int i = 0; i < 6; ++i) {
            Chicken* c = placeEnemy<Chicken>(gc, -600.0f + 150.0f * i, 350.0f);
            c->firstAttackDelay = 0.3 + 0.1 * i;
            made<Bomb>(gc, -525.0f + 150.0f * i, 380.0f, [](Bomb& b) { b.construct(180.0f); });
        }
        Chicken* anchor = placeEnemy<Chicken>(gc, 600.0f, 200.0f);
        Chicken* second = placeEnemy<Chicken>(gc, 700.0f, 200.0f);
        made<Bubble>(gc, 600.0f, 200.0f, [&](Bubble& b) { b.construct(anchor, nullptr, 40.0f, 1.0f, 1.5f, 0.5f); });
        made<Bubble>(gc, 700.0f, 200.0f, [&](Bubble& b) { b.construct(second, anchor, 40.0f, 0.7f, 1.0f, 0.5f); });
        for (int i = 0; i < 3; ++i) {
            const int type = FoodBubble::randomFoodType();
            made<FoodBubble>(gc, -900.0f + 200.0f * i, 100.0f, [&](FoodBubble& b) { b.construct(type); });
        }
        made<Barrier2>(gc, 300.0f, 0.0f, [&](Barrier2& b) { b.construct(anchor, 1.0f, 1.0f, 0.0f, 0.0f); });
        made<Barrier5>(gc, 500.0f, 0.0f, [](Barrier5& b) { b.construct(nullptr, 0.5f, 1.2f, 0.6f, 0.2f); });
        made<BarrierAppleCore>(gc, 900.0f, 0.0f, [](BarrierAppleCore& b) { b.construct(nullptr, 1.0f, 1.0f, 0.0f, 0.0f); });
        for (int i = 0; i < 3; ++i) {
            auto* f = new Feather;
            THEROLE->registerObject(f, 0);
            f->construct(Vector3(-300.0f + 250.0f * i, -200.0f, 0.0f), 30.0f, 0.5f * i, 1.0f, i + 1);
            f->netPostReplicateAll();
            f->netPostSpawnAll();
            gc.getLayer(GameControllerFace::LAYER_PLAY)->netAddChild(f);
        }
    });
    frames(120);
    // Shots from between frames, on every machine: every third bomb (its
    // chain does the rest), the feathers, the food bubbles, then every
    // other chicken (a shield's anchor among them).
    auto shootAll = [&](const RuntimeClass& cls, int damage, int every) {
        std::vector<int> ids;
        int n = 0;
        for (Enemy* e : inLayer<Enemy>(server, GameControllerFace::LAYER_PLAY))
            if (e->getClass()->isKindOf(&cls) && n++ % every == 0)
                ids.push_back(e->objectUID);
        // Each shot runs a frame: what it kills is gone before the next.
        for (const int id : ids)
            everywhere([&](GameController&) {
                if (auto* target = dynamic_cast<Enemy*>(THEROLE->lookupObject(id)))
                    target->takeDamage(ship(*THEROLE, 1), damage, 2, target->position, nullptr);
            });
    };
    shootAll(Bomb::classRecord, 20, 3);
    shootAll(Feather::classRecord, 10, 1);
    shootAll(FoodBubble::classRecord, 10, 1);
    frames(120);
    shootAll(Chicken::classRecord, 5000, 2);
    frames(240);
    for (NetRole* r : roles)
        EXPECT_GT(player(*r, 1)->score, 0);
}
