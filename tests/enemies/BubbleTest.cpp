// Food bubbles and shield bubbles on a server and two clients: the dish
// draw, shots that only wobble, the carried dish, the pop rhythm and the
// anchors.
#include "EnemiesWorld.h"

#include "game/enemies/bubbles/Bubble.h"
#include "game/enemies/bubbles/FoodBubble.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/pickups/CollectibleFood.h"
#include "game/flow/MyRootObject.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/MoverController.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"

#include <gtest/gtest.h>

#include <array>

namespace {

struct BubbleTest : EnemiesWorld {
    // A bubble made on this machine by `construct`, in the play layer. One
    // riding on `rider`'s frame is placed at its centre after its posts;
    // else it is placed at (x, y) before them.
    template <class Kind, class Construct>
    Kind* addBubble(GameController& gc, Construct construct, float x, float y, Enemy* rider = nullptr)
    {
        auto* b = new Kind;
        THEROLE->registerObject(b, 0);
        construct(*b);
        if (!rider)
            b->getMoverController()->placeAt(x, y, 0.0f, 1.5707964f, nullptr);
        b->netPostReplicateAll();
        b->netPostSpawnAll();
        if (rider)
            b->getMoverController()->placeAt(0.0f, 0.0f, 0.0f, 0.0f, rider);
        gc.getLayer(GameControllerFace::LAYER_PLAY)->netAddChild(b);
        return b;
    }
    // A shield of the given rhythm round `anchor` riding on its frame.
    Bubble* addRidingShield(GameController& gc, Chicken* anchor, float firstShown, float shown, float popped)
    {
        return addBubble<Bubble>(
            gc, [&](Bubble& made) { made.construct(anchor, nullptr, 40.0f, firstShown, shown, popped); }, 0.0f, 0.0f,
            anchor);
    }
    int makeFoodBubble(float x, float y, int type)
    {
        int id = 0;
        everywhere([&](GameController& gc) {
            id = addBubble<FoodBubble>(gc, [&](FoodBubble& made) { made.construct(type); }, x, y)->objectUID;
        });
        return id;
    }
    // A shield round a new chicken (and, with `bSecond`, a second chicken
    // as the second anchor). The ids of bubble, anchor and second anchor.
    std::array<int, 3> makeShield(float x, bool bSecond, float firstShown, float shown, float popped)
    {
        std::array<int, 3> ids{};
        everywhere([&](GameController& gc) {
            Chicken* a = placeEnemy<Chicken>(gc, x, 400.0f);
            Chicken* s = bSecond ? placeEnemy<Chicken>(gc, x + 100.0f, 400.0f) : nullptr;
            Bubble* b = addBubble<Bubble>(
                gc, [&](Bubble& made) { made.construct(a, s, 40.0f, firstShown, shown, popped); }, x, 400.0f);
            ids = {b->objectUID, a->objectUID, s ? s->objectUID : 0};
        });
        return ids;
    }
    void shoot(int id, int count)
    {
        for (int i = 0; i < count; ++i)
            everywhere([&](GameController&) {
                auto* e = dynamic_cast<Enemy*>(THEROLE->lookupObject(id));
                auto* shape = static_cast<CollisionShape*>(static_cast<OvxBase*>(e->shapes.firstChild));
                e->takeDamage(ship(*THEROLE, 0), 500, 2, e->position, shape);
            });
    }
    template <class Kind>
    Kind* at(NetRole& role, int id)
    {
        return dynamic_cast<Kind*>(role.lookupObject(id));
    }
};

} // namespace

TEST(FoodBubbleDrawTest, TheDishTypesComeOutWithTheirUnevenEdges)
{
    std::array<int, FoodBubble::NUM_TYPES> counts{};
    for (int r = 0; r < 710; ++r)
        ++counts[static_cast<size_t>(FoodBubble::foodTypeFor(r))];
    EXPECT_EQ(counts, (std::array<int, FoodBubble::NUM_TYPES>{101, 10, 50, 100, 100, 100, 100, 75, 50, 24}));
    EXPECT_EQ(FoodBubble::foodTypeFor(100), 0);
    EXPECT_EQ(FoodBubble::foodTypeFor(101), 1);
    EXPECT_EQ(FoodBubble::foodTypeFor(686), 9);
}

TEST_F(BubbleTest, ShotsOnlyWobbleAFoodBubbleAndItsDeathDropsItsDish)
{
    const int id = makeFoodBubble(300.0f, 300.0f, 9);
    shoot(id, 6);
    for (NetRole* r : roles) {
        EXPECT_EQ(at<FoodBubble>(*r, id)->health, 1);
        EXPECT_GT(at<FoodBubble>(*r, id)->wobble.value, 0.9f);
        EXPECT_EQ(at<FoodBubble>(*r, id)->dropChance[8], 1.0f);
    }
    onServer([&] { at<FoodBubble>(server, id)->kill(ship(server, 0)); });
    frame();
    for (NetRole* r : roles) {
        const auto dishes = inLayer<CollectibleFood>(*r, GameControllerFace::LAYER_WORLD);
        ASSERT_EQ(dishes.size(), 1u);
        EXPECT_EQ(dishes[0]->type, 9);
        EXPECT_EQ(dishes[0]->basePoints, 12800);
    }
    frames(20);
}

TEST_F(BubbleTest, AShieldShowsAndPopsOnItsRhythmOnEveryMachine)
{
    const std::array<int, 3> ids = makeShield(-300.0f, false, 2.0f, 3.0f, 1.0f);
    struct Check {
        double at; // seconds since construction
        bool bHidden;
    };
    const Check checks[] = {{1.9, false}, {2.1, true}, {2.9, true}, {3.1, false}, {5.9, false}, {6.2, true},
                            {7.3, false}};
    double now = 1.0 / 60.0;
    for (const Check& c : checks) {
        SCOPED_TRACE(c.at);
        while (now < c.at) {
            frame();
            now += 1.0 / 60.0;
        }
        for (NetRole* r : roles) {
            Bubble* b = at<Bubble>(*r, ids[0]);
            EXPECT_EQ(b->bHidden, c.bHidden);
            EXPECT_EQ(static_cast<CollisionShape*>(static_cast<OvxBase*>(b->shapes.firstChild))->bActive, !c.bHidden);
            EXPECT_EQ(b->health, 1);
        }
    }
}

TEST_F(BubbleTest, AShieldBurstsWhenAnAnchorGoesAndFollowsItsIntangibility)
{
    for (bool bSecond : {false, true}) {
        SCOPED_TRACE(bSecond);
        const std::array<int, 3> ids = makeShield(300.0f, bSecond, 2.0f, 3.0f, 1.0f);
        onServer([&] { at<Chicken>(server, ids[1])->setIntangible(true); });
        frames(2);
        for (NetRole* r : roles)
            EXPECT_TRUE(at<Bubble>(*r, ids[0])->bIntangible);
        onServer([&] { at<Chicken>(server, ids[1])->setIntangible(false); });
        frames(2);
        for (NetRole* r : roles)
            EXPECT_FALSE(at<Bubble>(*r, ids[0])->bIntangible);
        // The anchor that goes: the second one when there is one.
        const int gone = bSecond ? ids[2] : ids[1];
        onServer([&] { server.lookupObject(gone)->bDead = true; });
        frame(); // the anchor is removed
        frame(); // the bubble bursts
        frame();
        for (NetRole* r : roles)
            EXPECT_EQ(r->lookupObject(ids[0]), nullptr);
        onServer([&] {
            if (OvxBase* a = server.lookupObject(ids[1]))
                a->bDead = true;
        });
        frame();
    }
}

TEST_F(BubbleTest, AShieldRoundAChickenWaitingInAReleaseQueueIsNotDrawnUntilTheChickenIsOut)
{
    // The chicken waits 1 s in a timed release group; its bubble's rhythm
    // runs meanwhile, only its drawing waits.
    int bubbleId = 0;
    everywhere([&](GameController& gc) {
        auto* group = new EnemyGroupTimedRelease;
        THEROLE->registerObject(group, 0);
        group->init(1.0, 0.5, 0.5);
        group->netPostReplicateAll();
        group->netPostSpawnAll();
        gc.getLayer(GameControllerFace::LAYER_PLAY)->netAddChild(group);
        auto* chicken = new Chicken;
        THEROLE->registerObject(chicken, 0);
        chicken->init();
        chicken->netPostReplicateAll();
        chicken->netPostSpawnAll();
        group->addMember(chicken);
        chicken->getMoverController()->placeAt(200.0f, 100.0f, 0.0f, 1.5707964f, nullptr);
        bubbleId = addRidingShield(gc, chicken, 3.0f, 2.0f, 2.0f)->objectUID;
    });
    auto drawnOn = [&](NetRole& r) {
        NetRole::Scope scope(&r);
        const int before = engine.numRenderables;
        at<Bubble>(r, bubbleId)->render();
        return engine.numRenderables > before;
    };
    for (NetRole* r : roles) {
        EXPECT_TRUE(at<Bubble>(*r, bubbleId)->isAnchorWaiting());
        EXPECT_FALSE(drawnOn(*r));
        EXPECT_FALSE(at<Bubble>(*r, bubbleId)->bHidden) << "whole, only not drawn";
    }
    frames(75);
    for (NetRole* r : roles) {
        EXPECT_FALSE(at<Bubble>(*r, bubbleId)->isAnchorWaiting());
        EXPECT_TRUE(drawnOn(*r));
    }
}

// A shield riding on a chicken's frame flinches with the chicken: the flinch
// is in the chicken's position, alike on every machine (the comparer checks
// each frame), and the shield stands on the pushed chicken.
TEST_F(BubbleTest, AShieldRidingOnAFlinchingChickenFlinchesWithIt)
{
    std::array<int, 2> ids{};
    everywhere([&](GameController& gc) {
        Chicken* chicken = placeEnemy<Chicken>(gc, -200.0f, 300.0f);
        ids = {addRidingShield(gc, chicken, 5.0f, 2.0f, 2.0f)->objectUID, chicken->objectUID};
    });
    frames(3);
    Chicken* chicken = at<Chicken>(server, ids[1]);
    const int whole = chicken->health;
    // The hit lands in the server's frame, as a shot's does.
    everywhereFromServerFrame([&](GameController&) {
        auto* e = dynamic_cast<Chicken*>(THEROLE->lookupObject(ids[1]));
        e->takeDamage(ship(*THEROLE, 0), 10, 0, e->position - Vector3(10.0f, 3.0f, 0.0f), nullptr);
    });
    ASSERT_LT(chicken->health, whole);
    for (NetRole* r : roles) {
        const Chicken* e = at<Chicken>(*r, ids[1]);
        const Bubble* bubble = at<Bubble>(*r, ids[0]);
        ASSERT_NE(bubble, nullptr);
        EXPECT_GT(e->position.x - e->getMoverController()->position.x, 4.0f) << "the chicken is pushed right";
        EXPECT_EQ(bubble->position.x, e->position.x) << "and the shield with it";
        EXPECT_EQ(bubble->position.y, e->position.y);
    }
    frames(30);
}
