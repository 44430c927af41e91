// The chef on a server and two clients, compared every frame: its twelve
// states over two cycles (the fan of state 12 made alike on every machine
// from the server's call), its arms' throws (one per load, none without a
// ship or a target), a gift per new damage stage and the drops of its
// death, and what a client refuses from the wire.
#include "BossesWorld.h"

#include "engine/present/ArcQuad.h"
#include "engine/present/Quad.h"
#include "game/bosses/chef/BossChefA.h"
#include "game/bosses/chef/BossChefArm.h"
#include "game/enemies/pickups/CollectibleFood.h"
#include "game/enemies/pickups/CollectibleGift.h"
#include "game/player/PlayerInfo.h"
#include "game/player/hostile/BulletLaunchFood.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace {

constexpr float PI = 3.1415927f;

struct ChefTest : BossesWorld {
    // As the chef wave does it, on every machine.
    void placeChef()
    {
        placeBoss<BossChefA>();
    }
    // Looks up the boss that placeBoss made last. The result is null once the chef is gone, which
    // lets loops stop on it.
    BossChefA* chef(NetRole& role) { return at<BossChefA>(role, id); }
    template <class T>
    size_t count(NetRole& role, int layer)
    {
        return inLayer<T>(role, layer).size();
    }
};

} // namespace

// For both 16 and 8 segments, the drawn end of the strip must match stripEnd within 1e-3. The arcs
// tested include near-zero values of ±0.0005, ±π and a fractional arc.
TEST(ChefRulesTest, TheArmsEndIsTheEndOfItsArcWhateverTheSegmentCount)
{
    Texture sheet(96, 96, 0);
    Quad frame;
    frame.texture = &sheet;
    // The strip takes its texture, uv and pixel rectangles from a 96 by 56 frame on a 96-square
    // sheet, the way an arm's strip is built.
    frame.setSize(96.0f, 56.0f);
    for (int segments : {16, 8}) {
        ArcQuad strip;
        strip.segmentCount = segments;
        strip.texture = frame.texture;
        strip.uvRect = frame.uvRect;
        strip.pixelRect = frame.pixelRect;
        // The segments are resized before the origin is set, and the strip must have a positive
        // skinWidth for stripEnd to be compared.
        strip.resizeSegments();
        strip.setOrigin(4);
        ASSERT_GT(strip.skinWidth, 0.0f);
        for (float arc : {0.0f, 0.0005f, -0.0005f, 0.5f, -1.0f, PI, -PI, 3.0f * PI / 8.0f}) {
            SCOPED_TRACE(arc);
            strip.setArc(arc);
            // The point at +halfWidth on the x axis is warped to find the far end of the strip.
            // Subtracting origin makes it relative, as stripEnd returns it.
            const Vector3 drawn = strip.warpPoint(Vector3(strip.halfWidth, 0.0f, 0.0f)) - strip.origin;
            const Vector3 end = BossChefArm::stripEnd(arc, strip.skinWidth);
            EXPECT_NEAR(end.x, drawn.x, 1e-3f);
            EXPECT_NEAR(end.y, drawn.y, 1e-3f);
        }
    }
}

TEST_F(ChefTest, TwoCyclesOfTwelveStatesWithTheSameFanEverywhere)
{
    shipsOutOfPlay();
    placeChef();
    // The playfield bounds give the starting height. For a field 600 tall, the chef must start
    // near 1.6 · 300 = 480.
    const PlayfieldRect rect = controllerOf(server).getPlayfieldBounds();
    for (NetRole* r : roles) {
        BossChefA* c = chef(*r);
        EXPECT_EQ(c->health, BossChefA::HEALTH);
        EXPECT_EQ(c->maxHealth, BossChefA::HEALTH);
        ASSERT_NE(c->getLeftArm(), nullptr);
        ASSERT_NE(c->getRightArm(), nullptr);
        EXPECT_TRUE(c->getLeftArm()->bLeft);
        EXPECT_FALSE(c->getRightArm()->bLeft);
        EXPECT_EQ(c->getLeftArm()->baseAngle, PI);
        EXPECT_NEAR(c->getMoverController()->position.y, 1.6f * (rect.top - rect.bottom) / 2.0f, 1.0f)
            << "above the top edge";
    }
    // The states the server shows from frame to frame (6, 7 and 10 pass at
    // once), with the frames each lasted.
    std::vector<std::pair<int, int>> seen;
    std::map<uint32_t, int> fan; // every dish of a fan with its kind
    int fans = 0;
    // Runs at most 47 seconds, stopping early once the second fan has begun.
    for (int f = 0; f < 60 * 47 && fans < 2; ++f) {
        // The state and the UIDs of dishes already in flight are recorded before the frame, so the
        // fan's dishes can be told apart from older ones.
        const int before = chef(server)->state;
        std::set<uint32_t> old;
        for (BulletLaunchFood* d : inLayer<BulletLaunchFood>(server, GameControllerFace::LAYER_BULLET))
            old.insert(d->objectUID);
        frame();
        const int now = chef(server)->state;
        // Run-length record: a new entry starts whenever the state changes, and each frame adds
        // one to the current entry.
        if (seen.empty() || seen.back().first != now)
            seen.emplace_back(now, 0);
        ++seen.back().second;
        if (now == BossChefA::STATE_FAN && before != now) {
            ++fans;
            frame(); // the clients run the server's call
            std::vector<BulletLaunchFood*> made;
            for (BulletLaunchFood* d : inLayer<BulletLaunchFood>(server, GameControllerFace::LAYER_BULLET))
                if (!old.count(d->objectUID))
                    made.push_back(d);
            // The ten headings are π + b·π/9, from π for dish 0 to 2π for dish 9: an even fan over
            // half a circle.
            ASSERT_EQ(made.size(), 10u) << "a fan of ten";
            for (size_t b = 0; b < made.size(); ++b) {
                EXPECT_NEAR(made[b]->heading, PI + static_cast<float>(b) * PI / 9.0f, 4e-3f) << "a 16-bit float";
                EXPECT_TRUE(made[b]->kind >= 0 && made[b]->kind < 5);
                // Each client's copy of a dish must match the server's kind, heading and x
                // exactly.
                for (NetRole* r : clients) {
                    BulletLaunchFood* copy = on<BulletLaunchFood>(*r, made[b]);
                    ASSERT_NE(copy, nullptr);
                    EXPECT_EQ(copy->kind, made[b]->kind);
                    EXPECT_EQ(copy->heading, made[b]->heading);
                    EXPECT_EQ(copy->position.x, made[b]->position.x);
                }
            }
            // The extra frame run above is counted toward the fan state, so that state's duration
            // stays accurate.
            ++seen.back().second;
        }
    }
    ASSERT_EQ(fans, 2);
    // States 3 and 4 alternate three times, and 8 and 9 do too. Each entry in seconds is the
    // expected length of the matching state, measured in frames at 60 per second.
    const int cycle[] = {1, 2, 3, 4, 3, 4, 3, 5, 8, 9, 8, 9, 8, 9, 11, 12};
    const double seconds[] = {4.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.0, 1.0};
    // From the first wander (the chef waits a second in state 0).
    ASSERT_GE(seen.size(), 2u * std::size(cycle));
    size_t k = 0;
    // Skips state 0 and anything before the first wander.
    while (k < seen.size() && seen[k].first != 1)
        ++k;
    // Checks 31 entries. The loop above stops as soon as the second fan begins, so that last
    // state-12 run is incomplete and is left out.
    for (size_t i = 0; i < 2 * std::size(cycle) - 1; ++i, ++k) {
        SCOPED_TRACE(i);
        ASSERT_LT(k, seen.size());
        const size_t j = i % std::size(cycle);
        EXPECT_EQ(seen[k].first, cycle[j]);
        // A tolerance of 2 frames. For example, a 1.5 s state must last 88 to 92 frames.
        EXPECT_NEAR(seen[k].second, seconds[j] * 60.0, 2.0);
    }
    for (NetRole* r : roles)
        EXPECT_EQ(chef(*r)->repeatCount, 0);
}

TEST_F(ChefTest, ALoadedArmThrowsItsDishOnceAndNeverWithoutAShipOrATarget)
{
    shipsOutOfPlay();
    // The ships are placed low on the left and right, at x = -400 and 400, so the whirls have
    // targets on both sides.
    placeShip(0, -400.0f, -500.0f);
    placeShip(1, 400.0f, -500.0f);
    placeChef();
    // One cycle without ships (between lives, on every machine; the throw
    // is decided on the server): loads happen, nothing leaves a hand.
    PlayerObject* ships[2] = {ship(server, 0), ship(server, 1)};
    for (NetRole* r : roles)
        for (int i = 0; i < 2; ++i)
            player(*r, i)->ship.set(nullptr);
    frame();
    auto dishes = [&] { return count<BulletLaunchFood>(server, GameControllerFace::LAYER_BULLET); };
    // Waits for the state after STATE_ARMS_UP_AGAIN, allowing up to 30 s.
    ASSERT_TRUE(runUntil(BossChefA::STATE_ARMS_UP_AGAIN + 1, 60 * 30));
    EXPECT_EQ(dishes(), 0u) << "no ship, no throw";
    // A loaded hand has foodKind ≥ 0; an empty one has NO_FOOD.
    EXPECT_GE(chef(server)->getRightArm()->foodKind, 0) << "the last load is still in hand";
    for (NetRole* r : roles)
        for (int i = 0; i < 2; ++i)
            player(*r, i)->ship.set(on<PlayerObject>(*r, ships[i]));
    frame();
    // The next cycle with ships: every dish that leaves a hand empties it.
    ASSERT_TRUE(runUntil(BossChefA::STATE_WANDER, 60 * 5));
    int throws = 0;
    std::set<uint32_t> counted;
    // Dishes already in flight on any role are marked as counted, so none of them is mistaken for
    // a throw.
    for (NetRole* r : roles)
        for (BulletLaunchFood* d : inLayer<BulletLaunchFood>(*r, GameControllerFace::LAYER_BULLET))
            counted.insert(d->objectUID); // the fan
    int held[2] = {chef(server)->getLeftArm()->foodKind, chef(server)->getRightArm()->foodKind};
    for (int f = 0; f < 60 * 20 && chef(server)->state != BossChefA::STATE_LAST_RIGHT; ++f) {
        frame();
        BossChefArm* arms[2] = {chef(server)->getLeftArm(), chef(server)->getRightArm()};
        int leftHand = 0;
        for (int a = 0; a < 2; ++a) {
            // A hand that held a dish and now reads NO_FOOD has thrown it. The count of new dishes
            // must equal the number of hands that emptied in that frame; if both empty together,
            // that means two dishes.
            if (held[a] >= 0 && arms[a]->foodKind == BossChefArm::NO_FOOD)
                ++leftHand;
            held[a] = arms[a]->foodKind;
        }
        int made = 0;
        for (BulletLaunchFood* d : inLayer<BulletLaunchFood>(server, GameControllerFace::LAYER_BULLET))
            if (counted.insert(d->objectUID).second)
                ++made;
        EXPECT_EQ(made, leftHand) << "frame " << f;
        throws += made;
    }
    EXPECT_GT(throws, 0) << "the whirls sweep the ships";
    // With no target the loaded hand keeps its dish through the sweeps of
    // states 5 to 8.
    serverCode([&](GameController&) {
        // On the server, the right hand is given dish 3 and both arms lose their targets, so any
        // throw now would be one without a target.
        BossChefArm* r = chef(server)->getRightArm();
        r->setFood(3);
        r->setTarget(nullptr);
        chef(server)->getLeftArm()->setTarget(nullptr);
    });
    int frames = 0;
    for (; frames < 60 * 5; ++frames) {
        frame();
        if (chef(server)->state == BossChefA::STATE_PAIRED_LOAD)
            break; // the next load
        // The dish must stay in hand every frame until the next paired load.
        ASSERT_EQ(chef(server)->getRightArm()->foodKind, 3);
        for (BulletLaunchFood* d : inLayer<BulletLaunchFood>(server, GameControllerFace::LAYER_BULLET))
            EXPECT_FALSE(counted.insert(d->objectUID).second) << "no dish leaves";
    }
    EXPECT_GT(frames, 60 * 2) << "states 5 to 8";
}

TEST_F(ChefTest, AGiftForEachNewStageAndFoodAndAGiftAtTheDeath)
{
    shipsOutOfPlay();
    // A boss wave: its drops are not held to the usual gift limit.
    for (NetRole* r : roles)
        controllerOf(*r).bBossWave = true;
    placeChef();
    // Waits up to 8 s for STATE_RAISE before shooting.
    ASSERT_TRUE(runUntil(BossChefA::STATE_RAISE, 60 * 8)); // in the field
    for (int stage = 1; stage < BossChef::NUM_STAGES; ++stage) {
        SCOPED_TRACE(stage);
        for (int k = 0; k < 10 && chef(server)->damageStage < stage; ++k)
            shoot(id, 10000); // less than a stage: one stage at a time
        for (NetRole* r : roles) {
            // Each new stage adds exactly one gift on every role, so after stage s there are s
            // gifts.
            EXPECT_EQ(chef(*r)->damageStage, stage);
            EXPECT_EQ(count<CollectibleGift>(*r, GameControllerFace::LAYER_WORLD), static_cast<size_t>(stage));
        }
    }
    for (int difficulty : {0, 1, 2}) {
        // The points triple with each difficulty step: 25000, 75000, 225000.
        static constexpr int POINTS[3] = {25000, 75000, 225000};
        onServer([&] {
            controllerOf(server).difficulty = difficulty;
            EXPECT_EQ(chef(server)->calcPoints(), POINTS[difficulty]);
            controllerOf(server).difficulty = 0;
        });
    }
    // The arm's UID is taken now, because chef(server) is null after the death.
    const uint32_t left = chef(server)->getLeftArm()->objectUID;
    for (int k = 0; k < 10 && chef(server); ++k)
        shoot(id, 10000);
    frame();
    for (NetRole* r : roles) {
        EXPECT_EQ(r->lookupObject(static_cast<uint32_t>(id)), nullptr);
        EXPECT_EQ(r->lookupObject(left), nullptr) << "the arms go with the chef";
        EXPECT_EQ(count<CollectibleGift>(*r, GameControllerFace::LAYER_WORLD), 10u) << "nine stages and the drop";
        size_t food = 0;
        for (CollectibleFood* c : inLayer<CollectibleFood>(*r, GameControllerFace::LAYER_WORLD))
            food += c->type == BossChef::FOOD_DROP_TYPE ? 1 : 0;
        EXPECT_EQ(food, 5u);
        EXPECT_EQ(count<BulletLaunchFood>(*r, GameControllerFace::LAYER_BULLET), 0u);
    }
}

TEST_F(ChefTest, AKillingHitFromFullHealthGivesNoStageGift)
{
    shipsOutOfPlay();
    for (NetRole* r : roles)
        controllerOf(*r).bBossWave = true;
    placeChef();
    ASSERT_TRUE(runUntil(BossChefA::STATE_RAISE, 60 * 8));
    // One hit far larger than the chef's health kills it from full. The only gift must then be the
    // death drop, with no stage gifts.
    shoot(id, 1000000000);
    frame();
    for (NetRole* r : roles) {
        EXPECT_EQ(r->lookupObject(static_cast<uint32_t>(id)), nullptr);
        EXPECT_EQ(count<CollectibleGift>(*r, GameControllerFace::LAYER_WORLD), 1u) << "the drop alone";
    }
}

TEST_F(ChefTest, CopiesAndCallsFromTheWireAreChecked)
{
    struct ArmCase {
        int kind;
        bool bGood;
    };
    // Kinds -1 and 4 read back cleanly; 5 and -2 set bError when the copy reads them.
    for (const ArmCase& c : {ArmCase{-1, true}, ArmCase{4, true}, ArmCase{5, false}, ArmCase{-2, false}}) {
        BossChefArm sent;
        sent.foodKind = c.kind;
        BossChefArm copy;
        // One object writes into a 128-byte network packet, which is rewound and read into a fresh
        // copy.
        Packet bytes(Packet::NETWORK, 128);
        sent.netReplicate(bytes);
        bytes.rewindToRead();
        copy.netReplicate(bytes);
        EXPECT_EQ(bytes.bError, !c.bGood) << c.kind;
    }
    struct ChefCase {
        int state, repeats;
        bool bGood;
    };
    // These cases bracket the state at 12 (accepted) against 13 and -1, and the repeat count at 2
    // against 3 and -1.
    for (const ChefCase& c : {ChefCase{12, 2, true}, ChefCase{13, 0, false}, ChefCase{-1, 0, false},
                              ChefCase{3, 3, false}, ChefCase{3, -1, false}}) {
        BossChefA sent;
        sent.state = c.state;
        sent.repeatCount = c.repeats;
        BossChefA copy;
        Packet bytes(Packet::NETWORK, 128);
        sent.netReplicate(bytes);
        bytes.rewindToRead();
        copy.netReplicate(bytes);
        EXPECT_EQ(bytes.bError, !c.bGood) << c.state << " " << c.repeats;
    }
    placeChef();
    frame();
    FatalErrorHook hook;
    const int arm = static_cast<int>(chef(server)->getRightArm()->objectUID);
    // On the first client, a true return goes with the call being refused: kind 5 is not applied
    // and the arm keeps NO_FOOD. On the second client, a false return goes with kind 4 being
    // applied.
    EXPECT_TRUE(feedCommand(first, L"ChefArmSetFoodCall", arm, [](Packet& p) {
        int kind = 5; // one past the sheet
        p.doInt(kind);
    }));
    EXPECT_EQ(at<BossChefArm>(first, arm)->foodKind, BossChefArm::NO_FOOD);
    EXPECT_FALSE(feedCommand(second, L"ChefArmSetFoodCall", arm, [](Packet& p) {
        int kind = 4;
        p.doInt(kind);
    }));
    EXPECT_EQ(at<BossChefArm>(second, arm)->foodKind, 4);
}

namespace {

struct ChefLateJoinTest : JoiningLater<ChefTest> {};

} // namespace

TEST_F(ChefLateJoinTest, AJoiningClientCopiesTheChefAndItsLoadedArms)
{
    shipsOutOfPlay();
    placeChef();
    // Waits for the right whirl and then 20 more frames, so the arms are mid-swing when the second
    // client joins.
    ASSERT_TRUE(runUntil(BossChefA::STATE_WHIRL_RIGHT, 60 * 10));
    frames(20);
    join(second, 0x102, L"Bob"); // from here on the comparer holds it too
    BossChefA* mine = chef(server);
    BossChefA* copy = chef(second);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->state, mine->state);
    EXPECT_EQ(copy->repeatCount, mine->repeatCount);
    EXPECT_EQ(copy->maxHealth, BossChefA::HEALTH);
    // Loops over both arm getters through pointers to members, checking the server's arm against
    // the joining client's copy.
    for (auto arm : {&BossChefA::getLeftArm, &BossChefA::getRightArm}) {
        BossChefArm* a = (mine->*arm)();
        BossChefArm* b = (copy->*arm)();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b, on<BossChefArm>(second, a));
        EXPECT_EQ(b->bLeft, a->bLeft);
        EXPECT_EQ(b->baseAngle, a->baseAngle);
        EXPECT_EQ(b->foodKind, a->foodKind);
        EXPECT_EQ(b->swing.value, a->swing.value);
        EXPECT_EQ(b->swing.to, a->swing.to);
        // The copy's target must be the joining client's own copy of the server's target.
        EXPECT_EQ(b->target.target, on<OvxBase>(second, a->target.target));
        EXPECT_NE(b->armStrip.pSkin, nullptr) << "the strip is built after the copy";
        // A held-dish skin is present exactly when the arm is loaded.
        EXPECT_EQ(b->heldDish.pSkin != nullptr, a->foodKind >= 0);
    }
    // After 60 more frames, the arm positions must agree within 2 units and the swing values
    // exactly.
    frames(60);
    for (BossChefArm* a : {chef(server)->getLeftArm(), chef(server)->getRightArm()}) {
        BossChefArm* b = on<BossChefArm>(second, a);
        EXPECT_NEAR(b->position.x, a->position.x, 2.0f);
        EXPECT_NEAR(b->position.y, a->position.y, 2.0f);
        EXPECT_EQ(b->swing.value, a->swing.value);
    }
}
