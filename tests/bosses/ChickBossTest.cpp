// The chick boss on a server and two clients, compared every frame: its
// colours, two chicks made together flapping out of step, one feather burst
// for hits close together, the eggs every machine lays at the same places,
// copies from the wire; and the whole splitting chain with the real classes,
// from a super chick B to the last chick, with the small chicks leaving to
// either side.
#include "BossesWorld.h"

#include "engine/core/Packet.h"
#include "engine/core/TimeKeeper.h"
#include "game/bosses/chicks/BossChickA.h"
#include "game/bosses/chicks/BossInfinichickB.h"
#include "game/bosses/chicks/BossSuperchickB.h"
#include "game/enemies/projectiles/Egg.h"
#include "game/objects/EnemyGroupSplitting.h"
#include "game/objects/MoverController.h"
#include "game/objects/SplitClasses.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <set>

namespace {

struct ChickBossTest : BossesWorld {
    // As a wave script would place one, on every machine: made, registered,
    // its construct call with the colour, put on its point, into play.
    int placeChick(int colour, float x, float y)
    {
        int id = 0;
        // Runs once per role; id keeps the last role's objectUID, and the tests look that same id
        // up on every role.
        everywhere([&](GameController& gc) { id = static_cast<int>(makeChick(gc, colour, x, y)->objectUID); });
        return id;
    }
    static BossChickA* makeChick(GameController& gc, int colour, float x, float y)
    {
        auto* c = new BossChickA;
        THEROLE->registerObject(c, 0);
        // construct comes after registration and before the post hooks, so the colour index is
        // already set when netPostReplicate tints the body.
        c->construct(colour);
        c->getMoverController()->placeAt(x, y, 0.0f, 1.5707964f, nullptr);
        c->netPostReplicateAll();
        c->netPostSpawnAll();
        gc.getLayer(GameControllerFace::LAYER_PLAY)->netAddChild(c);
        return c;
    }
    BossChickA* chick(NetRole& r, int id) { return at<BossChickA>(r, id); }
    // The live members of a group on one role.
    template <class T = Enemy>
    std::vector<T*> members(NetRole& r, int groupId)
    {
        std::vector<T*> out;
        // A group that no longer exists on that role gives an empty list, which the chain test
        // treats as the end of the chain.
        if (auto* g = at<OvxBase>(r, groupId))
            for (BasicLink* c = g->firstChild; c; c = c->next)
                if (auto* e = dynamic_cast<T*>(static_cast<OvxBase*>(c)); e && !e->bDead)
                    out.push_back(e);
        return out;
    }
    // A splitting group with a super chick B in it, as the boss wave makes
    // them; returns the group's id.
    int splittingGroup(float x, float y)
    {
        int groupId = 0;
        serverCode([&](GameController& gc) {
            splittingGroupWith<BossSuperchickB>(gc, groupId);
        });
        // Two frames let the new group and its chick reach both clients before the chick is moved.
        frames(2);
        // Held where the test wants it: its entrance leg dropped.
        serverCode([&](GameController&) {
            // The chick is moved on the server alone; later checks compare client positions
            // against this server position.
            for (Enemy* e : members(server, groupId))
                e->getMoverController()->placeAt(x, y, 0.0f, 0.0f, nullptr);
        });
        return groupId;
    }
};

} // namespace

TEST(ChickBossRulesTest, TheColourOfAnIndex)
{
    struct Case {
        int index;
        uint32_t colour;
    };
    // The colour cycles with period 4 over non-negative indexes: 4 and 5 repeat 0 and 1, and
    // INT_MAX, which is 3 modulo 4, takes 3's colour; every negative index, INT_MIN included,
    // stays white.
    const Case cases[] = {
        {-1, 0xFFFFFFFFu}, {0, 0xFF00C0FFu},       {1, 0xFFFF4000u},       {2, 0xFF80FF00u},
        {3, 0xFF8000FFu},  {4, 0xFF00C0FFu},       {5, 0xFFFF4000u},       {-5, 0xFFFFFFFFu},
        {INT_MIN, 0xFFFFFFFFu}, {INT_MAX, 0xFF8000FFu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BossChickA::colourFor(c.index), c.colour) << c.index;
}

TEST(ChickBossRulesTest, SquashAndWingBend)
{
    EXPECT_FLOAT_EQ(BossChick::squashFor(0.0f, 1.0f), 1.03125f);
    EXPECT_FLOAT_EQ(BossChick::squashFor(0.0f, -1.0f), 0.96875f);
    // At the bottom of the flap the wings bend back by a quarter turn's half.
    EXPECT_FLOAT_EQ(BossChick::bendFor(-1.0f, 0.0, 1.0f), -3.1415927f / 4.0f);
    // At the top, with the last argument 0, the bend is 5pi/16, checked with a tolerance since
    // that value is not exact in float.
    EXPECT_NEAR(BossChick::bendFor(1.0f, 0.0, 0.0f), 5.0f * 3.1415927f / 16.0f, 1e-6f);
}

TEST(ChickBossRulesTest, CopiesFromTheWireAreChecked)
{
    FatalErrorHook hook;
    struct Case {
        float phase;
        double inState;
        int colour;
        bool bGood;
    };
    // Accepted cases: a phase in range with any colour index, even -1 or INT_MIN. Refused cases:
    // phases 1.5 and -0.25, and an infinite time in state.
    const Case cases[] = {
        {0.25f, 1.5, 2, true},
        {0.0f, 0.0, -1, true},
        {0.5f, 0.0, INT_MIN, true},
        {1.5f, 0.0, 1, false},
        {-0.25f, 0.0, 1, false},
        {0.5f, 1.0 / 0.0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        BossChickA sent;
        sent.phase = c.phase;
        sent.timeInState = c.inState;
        sent.colourIndex = c.colour;
        BossChickA copy;
        // 0.75 differs from every phase that is sent, so an accepted read is seen to overwrite it.
        copy.phase = 0.75f;
        Packet bytes(Packet::NETWORK, 64);
        sent.netReplicate(bytes);
        bytes.rewindToRead();
        copy.netReplicate(bytes);
        EXPECT_EQ(bytes.bError, !c.bGood);
        if (c.bGood) {
            EXPECT_EQ(copy.phase, c.phase);
            EXPECT_EQ(copy.colourIndex, c.colour);
            // The tint is checked after netPostReplicate, which turns the read colour index into
            // the tinted part's colour; for -1 and INT_MIN that colour is white.
            copy.netPostReplicate();
            EXPECT_EQ(copy.parts[BossChick::BODY_TINTED].color, BossChickA::colourFor(c.colour));
        }
    }
}

TEST_F(ChickBossTest, TwoChicksMadeTogetherFlapOutOfStepAlikeEverywhere)
{
    int a = 0, b = 0;
    everywhere([&](GameController& gc) {
        a = static_cast<int>(makeChick(gc, -1, -300.0f, 200.0f)->objectUID);
        b = static_cast<int>(makeChick(gc, 5, 300.0f, 200.0f)->objectUID);
    });
    // Chicks made in the same frame must not share a phase, or they would flap in step.
    EXPECT_NE(chick(server, a)->phase, chick(server, b)->phase);
    for (NetRole* r : roles) {
        EXPECT_EQ(chick(*r, a)->health, BossChick::MAX_HEALTH);
        EXPECT_EQ(chick(*r, a)->shapes.countChildren(), 3);
        EXPECT_EQ(chick(*r, a)->getMoverController()->rotationMode, 1);
        EXPECT_EQ(chick(*r, a)->parts[BossChick::BODY_TINTED].color, 0xFFFFFFFFu) << "-1 stays white";
        EXPECT_EQ(chick(*r, b)->parts[BossChick::BODY_TINTED].color, 0xFFFF4000u) << "5 takes 1's colour";
        EXPECT_EQ(chick(*r, a)->parts[BossChick::BODY].color, 0xFFFFFFFFu);
    }
    const float start = chick(server, a)->phase;
    frames(120); // one flap every 2 s
    EXPECT_NEAR(chick(server, a)->phase, start, 1e-3f);
    for (NetRole* r : clients) {
        EXPECT_EQ(chick(*r, a)->phase, chick(server, a)->phase);
        EXPECT_EQ(chick(*r, b)->position.y, chick(server, b)->position.y);
        EXPECT_EQ(chick(*r, b)->scale.x, chick(server, b)->scale.x) << "no hit: the same squash";
        EXPECT_EQ(chick(*r, a)->headFrame, 0);
    }
}

TEST_F(ChickBossTest, HitsWithinATenthOfASecondMakeOneFeatherBurst)
{
    // The physical clock the feathers go by, on the session's fake clock.
    TimeKeeper::Clocks clocks;
    // clock.now in seconds becomes microsecond ticks; with a frequency of 1000000, ticks divided
    // by the frequency give back the same seconds.
    clocks.counter = [this] { return static_cast<int64_t>(clock.now * 1e6); };
    clocks.frequency = 1000000;
    clocks.milliseconds = [this] { return static_cast<uint32_t>(clock.now * 1e3); };
    TimeKeeper keeper(clocks);
    engine.pTimeKeeper = &keeper;
    struct Restore {
        Ovx& e;
        // keeper lives on this test's stack; clearing the engine's pointer when the test ends
        // keeps later code from reaching it after it is gone.
        ~Restore() { e.pTimeKeeper = nullptr; }
    } restore{engine};

    const int id = placeChick(0, 0.0f, 200.0f);
    frames(10); // the clock well past its first 0.1 s
    shoot(id, 10);
    shoot(id, 10); // one frame later
    for (NetRole* r : clients) {
        // Two hits one frame apart, about 0.017 s, fall inside the 0.1 s window, so only the first
        // makes a burst.
        EXPECT_EQ(chick(*r, id)->featherBursts, 1);
        EXPECT_GT(chick(*r, id)->hurtFlash, 0.95f) << "every hit resets the flash";
        EXPECT_EQ(chick(*r, id)->headFrame, 3) << "the last frame right after a hit";
    }
    EXPECT_EQ(chick(server, id)->featherBursts, 0) << "feathers are the clients' own";
    EXPECT_EQ(chick(server, id)->hurtFlash, 0.0f);
    frames(6); // past 0.1 s since the burst
    shoot(id, 10);
    for (NetRole* r : clients)
        EXPECT_EQ(chick(*r, id)->featherBursts, 2);
    // 31 frames, just over half a second, let the flash and the head frame run back to 0.
    frames(31);
    for (NetRole* r : clients) {
        EXPECT_EQ(chick(*r, id)->hurtFlash, 0.0f);
        EXPECT_EQ(chick(*r, id)->headFrame, 0);
        EXPECT_EQ(chick(*r, id)->position.y, chick(server, id)->position.y) << "the squash does not move it";
    }
    // Three hits of 10 lowered the server's health: the flash and feathers are client-only, but
    // the damage is real.
    EXPECT_LT(chick(server, id)->health, BossChick::MAX_HEALTH);
}

TEST_F(ChickBossTest, EggsLieAtTheSamePlacesOnEveryMachine)
{
    shipsOutOfPlay();
    const int id = placeChick(2, 100.0f, 250.0f);
    std::set<uint32_t> seen;
    std::vector<int> eggFrames;
    // The loop runs at most 540 frames, which is 9 s, and stops once the three eggs the timing
    // checks need have appeared.
    for (int f = 0; f < 60 * 9 && eggFrames.size() < 3; ++f) {
        frame();
        for (Egg* egg : inLayer<Egg>(server, GameControllerFace::LAYER_BULLET)) {
            // Each egg is checked only on the first frame it is seen, right after it is laid.
            if (!seen.insert(egg->objectUID).second)
                continue;
            eggFrames.push_back(f);
            const BossChickA* c = chick(server, id);
            // Laid up to 50 units to either side and up to 50 below the
            // chick, then one frame's fall at most 200 units a second.
            EXPECT_NEAR(egg->position.x, c->position.x, 50.5f);
            EXPECT_LT(egg->position.y, c->position.y + 16.5f);
            // Below the chick the margin adds 50 for the laying range and 4 for one frame's fall,
            // since 200 units a second over one 60th of a second is about 3.3.
            EXPECT_GT(egg->position.y, c->position.y - 16.5f - 50.0f - 4.0f);
            for (NetRole* r : clients) {
                // on<Egg> finds the client's copy of the server's egg, and its position must match
                // the server's exactly.
                auto* there = on<Egg>(*r, egg);
                ASSERT_NE(there, nullptr);
                EXPECT_EQ(there->position.x, egg->position.x);
                EXPECT_EQ(there->position.y, egg->position.y);
            }
        }
    }
    ASSERT_GE(eggFrames.size(), 3u);
    // Frame 180 is 3 s at 60 frames a second, with 2 frames of slack.
    EXPECT_NEAR(eggFrames[0], 3 * 60, 2) << "the first egg 3 s after the timer starts";
    for (size_t i = 1; i < eggFrames.size(); ++i) {
        // 14 frames is one less than 0.25 s, and 181 is one more than 3 s, leaving a frame of
        // slack each way.
        EXPECT_GE(eggFrames[i] - eggFrames[i - 1], 14) << "at least 0.25 s apart";
        EXPECT_LE(eggFrames[i] - eggFrames[i - 1], 181) << "at most 3 s apart";
    }
}

TEST_F(ChickBossTest, TheDeathEmptiesTheBulletLayerAndLeavesTheChickEverywhere)
{
    shipsOutOfPlay();
    const int id = placeChick(1, 0.0f, 250.0f);
    frames(190); // the first egg falling
    ASSERT_FALSE(inLayer<Egg>(server, GameControllerFace::LAYER_BULLET).empty());
    // The damage is meant to kill in one shot; the next three frames must clear both the chick and
    // its eggs on every role.
    shoot(id, 100000);
    frames(3);
    for (NetRole* r : roles) {
        EXPECT_EQ(r->lookupObject(static_cast<uint32_t>(id)), nullptr);
        EXPECT_TRUE(inLayer<Egg>(*r, GameControllerFace::LAYER_BULLET).empty());
    }
}

TEST_F(ChickBossTest, ADeadSuperChickBsSmallChicksLeaveToEitherSide)
{
    shipsOutOfPlay();
    const int groupId = splittingGroup(0.0f, 100.0f);
    frame();
    const std::vector<Enemy*> firstMembers = members(server, groupId);
    ASSERT_EQ(firstMembers.size(), 1u);
    // The super chick B's server position is saved before the kill and serves as the reference for
    // the small chicks on every role.
    const Vector3 died = firstMembers[0]->position;
    // The kill happens on the server only, and the split must then reach both clients.
    serverCode([&](GameController&) { firstMembers[0]->kill(nullptr); });
    // Six frames let the two small chicks appear everywhere and move more than one unit away from
    // the death point.
    frames(6);
    for (NetRole* r : roles) {
        std::vector<BossInfinichickB*> small = members<BossInfinichickB>(*r, groupId);
        ASSERT_EQ(small.size(), 2u);
        // The group's child order decides which small chick is which: on each role the first
        // member must be to the right and the second to the left.
        EXPECT_GT(small[0]->position.x, died.x + 1.0f) << "the first to the right (angle 0)";
        EXPECT_LT(small[1]->position.x, died.x - 1.0f) << "the second to the left (angle pi)";
        for (BossInfinichickB* b : small) {
            EXPECT_EQ(b->getMoverController()->rotationMode, 2) << "left as its init set it";
            EXPECT_FALSE(b->bIntangible);
        }
    }
}

TEST_F(ChickBossTest, TheWholeSplittingChainRunsAlikeEverywhere)
{
    shipsOutOfPlay();
    const int groupId = splittingGroup(0.0f, 100.0f);
    std::set<uint32_t> seen;
    std::map<uint32_t, int> byClass;
    std::vector<int> colours;
    // Seven rounds is only a cap; the loop leaves as soon as the group has no live members.
    for (int round = 0; round < 7; ++round) {
        const std::vector<Enemy*> now = members(server, groupId);
        if (now.empty())
            break;
        for (Enemy* e : now)
            if (seen.insert(e->objectUID).second) {
                ++byClass[e->getClass()->id];
                if (auto* c = dynamic_cast<BossChickA*>(e)) {
                    // The chick A colour indexes are kept in the order first seen, and each
                    // client's tint is checked against the server's index.
                    colours.push_back(c->colourIndex);
                    for (NetRole* r : clients)
                        EXPECT_EQ(on<BossChickA>(*r, c)->parts[BossChick::BODY_TINTED].color,
                                  BossChickA::colourFor(c->colourIndex));
                }
            }
        // Every live member of this generation dies at once, on the server only.
        serverCode([&](GameController&) {
            for (Enemy* e : now)
                e->kill(nullptr);
        });
        // Two frames let the children spawn and reach the clients before the next round.
        frames(2);
    }
    frames(2);
    // 175 = 1 super chick B + 2 + 4 + 8 + 32 + 128, the per-class counts checked below.
    EXPECT_EQ(seen.size(), 175u);
    EXPECT_EQ(byClass[SplitClasses::BOSS_INFINICHICK_B], 2);
    EXPECT_EQ(byClass[SplitClasses::BOSS_CHICK_A], 4);
    EXPECT_EQ(byClass[SplitClasses::ASTRONAUT], 8) << "each chick boss two astronauts";
    EXPECT_EQ(byClass[SplitClasses::CHICKEN], 32);
    EXPECT_EQ(byClass[SplitClasses::CHICK], 128);
    // The four chick As take the indexes 0 to 3 in the order they are met.
    EXPECT_EQ(colours, (std::vector<int>{0, 1, 2, 3}));
    for (NetRole* r : roles)
        EXPECT_EQ(r->lookupObject(static_cast<uint32_t>(groupId)), nullptr) << "the empty group ends";
}
