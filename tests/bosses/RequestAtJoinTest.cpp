// A client that joins while a boss or the wingman has its next state asked
// for ahead. A copy carries the state but not the request (stateGoto), so
// the joiner holds the copy's, and the next request may be taken on one
// machine alone: the re-arm state 0 that the next shot of a burst asks for
// at once the joiner passes over (its request is the copy's 0), the attack
// that the infinite chick B asks for at once while the server waits for it
// the joiner takes at once. The joiner shows another state than the
// server's until a request reaches both alike, and no longer; the comparer
// holds the server's state there for that client and boss alone (the table
// of OnPurpose.h, JoinRequests), and without that hold it finds exactly
// that boss apart in exactly those frames.
#include "BossesWorld.h"

#include "game/bosses/chicks/BossInfinichickA.h"
#include "game/bosses/chicks/BossInfinichickB.h"
#include "game/bosses/chicks/BossSuperchickA.h"
#include "game/enemies/wingman/ShipEnemy.h"
#include "support/OnPurpose.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

struct RequestAtJoinTest;

struct Case {
    const char* name;
    // Places the boss and sets it going on the server; sets the test's id.
    void (*place)(RequestAtJoinTest& t);
    // The server's boss stands in the window the joiner is to join in.
    bool (*inWindow)(OvxBase& boss);
    // The joiner takes at once the request the server passes over (the
    // infinite chick B's attack), and counts the attack twice; else it
    // passes over the re-arm the server takes at its next shot.
    bool bTakenAtOnce;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

struct RequestAtJoinTest : JoiningLater<BossesWorld>, ::testing::WithParamInterface<Case> {
    static void superchickBolts(RequestAtJoinTest& t)
    {
        t.shipsOutOfPlay();
        t.placeBoss<BossSuperchickA>();
        ASSERT_TRUE(t.runUntil<BossSuperchickA>(BossSuperchickA::STATE_WANDER, 60 * 20));
        t.serverCode([&](GameController&) {
            t.at<BossSuperchickA>(t.server, t.id)->setState(BossSuperchickA::STATE_SHIVER, 0.0);
        });
    }
    static void infinichickVolleys(RequestAtJoinTest& t)
    {
        t.shipsOutOfPlay();
        t.everywhere([&](GameController& gc) {
            auto* c = new BossInfinichickA;
            THEROLE->registerObject(c, 0);
            c->setIndex(0);
            c->netPostReplicateAll();
            c->netPostSpawnAll();
            gc.getLayer(GameControllerFace::LAYER_PLAY)->netAddChild(c);
            t.id = static_cast<int>(c->objectUID);
        });
    }
    static void infinichickBAttacks(RequestAtJoinTest& t)
    {
        t.shipsOutOfPlay();
        int groupId = 0;
        t.serverCode([&](GameController& gc) {
            t.id = static_cast<int>(t.splittingGroupWith<BossInfinichickB>(gc, groupId)->objectUID);
        });
    }
    static void wingmanBursts(RequestAtJoinTest& t)
    {
        t.everywhere([](GameController& gc) { gc.bWingmanEnabled = true; });
        t.serverCode([&](GameController& gc) {
            gc.createWingman();
            t.id = static_cast<int>(gc.wingman.target->objectUID);
        });
    }
};

const Case CASES[] = {
    // Three bolts 0.25 s apart: the joiner passes over the re-arm before
    // the second and shows the bolt until the third.
    {"superchickA_bolts", &RequestAtJoinTest::superchickBolts,
     [](OvxBase& b) { return b.state == BossSuperchickA::STATE_REARM && b.stateGoto == BossSuperchickA::STATE_BOLTS; },
     false},
    // Twelve volleys 0.1 s apart: the joiner passes over the re-arm before
    // the next volley and shows the volley until the one after it.
    {"infinichickA_volleys", &RequestAtJoinTest::infinichickVolleys,
     [](OvxBase& b) {
         return b.state == BossInfinichickA::STATE_REARM && b.stateGoto == BossInfinichickA::STATE_VOLLEYS;
     },
     false},
    // A burst of two to five shots 0.095 s apart: the joiner passes over
    // the re-arm before the next shot and shows the shot until the one after.
    {"wingman_burst", &RequestAtJoinTest::wingmanBursts,
     [](OvxBase& b) {
         return b.state == ShipEnemy::STATE_REARM && b.stateGoto == ShipEnemy::STATE_SHOT &&
                static_cast<ShipEnemy&>(b).burstLeft > 1;
     },
     false},
    // Three attacks 0.5 s apart: the joiner takes the second at once and
    // shows it until the server's; it counts that attack again then, until
    // the round's wander.
    {"infinichickB_attacks", &RequestAtJoinTest::infinichickBAttacks,
     [](OvxBase& b) {
         return b.state == BossInfinichickB::STATE_START && b.stateGoto == BossInfinichickB::STATE_ATTACK &&
                b.stateLeft > 0.4;
     },
     true},
};

int attacksOf(OvxBase& o)
{
    auto* b = dynamic_cast<BossInfinichickB*>(&o);
    return b ? b->attackCounter : 0;
}

// The ids of the objects whose views differ between the two roles, made
// with whatever the table holds now.
std::vector<int> apartIds(NetRole& a, NetRole& b)
{
    const WorldView x = viewOf(a);
    const WorldView y = viewOf(b);
    std::vector<int> out;
    if (x.objects.size() != y.objects.size())
        return {-1};
    for (size_t i = 0; i < x.objects.size(); ++i)
        if (!(x.objects[i] == y.objects[i]))
            out.push_back(x.objects[i].id);
    return out;
}

} // namespace

TEST_P(RequestAtJoinTest, TheJoinerPartsFromTheServerUntilARequestReachesBoth)
{
    const Case& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(c.place(*this));
    ASSERT_TRUE(runFramesUntil([&] { return c.inWindow(*server.lookupObject(id)); }, 60 * 30));
    const int asked = server.lookupObject(id)->stateGoto;
    join(second, 0x102, L"Bob"); // from here on the comparer holds it too
    ASSERT_EQ(second.link->requestsAtJoin.at(id), asked);
    ASSERT_EQ(second.link->requestsAsRead.at(id), 0) << "the copy's request";
    // The attack the server passes over the joiner has taken in the join's
    // frames already.
    EXPECT_EQ(second.lookupObject(id)->state != server.lookupObject(id)->state, c.bTakenAtOnce);
    JoinRequests lacked;
    lacked.joined(server, second);
    EXPECT_FALSE(lacked.empty());
    std::vector<int> changes; // frames in which the server's boss changed its state
    int wander = -1;          // the frame in which it began to wander
    int firstApart = -1, lastApart = -1, attacksApart = -1;
    for (int f = 0; f < 240; ++f) {
        frame();
        lacked.frame(server, second);
        OvxBase& there = *server.lookupObject(id);
        OvxBase& here = *second.lookupObject(id);
        if (there.timeInState == 0.0)
            changes.push_back(f);
        if (wander < 0 && there.timeInState == 0.0 && there.state == BossInfinichickB::STATE_WANDER &&
            dynamic_cast<BossInfinichickB*>(&there))
            wander = f;
        const bool bStateApart = there.state != here.state;
        const bool bAttacksApart = attacksOf(there) != attacksOf(here);
        if (bStateApart) {
            if (firstApart < 0)
                firstApart = f;
            lastApart = f;
        }
        if (bAttacksApart)
            attacksApart = f;
        // Without the hold the comparer finds that boss apart, and nothing
        // else; with it nothing. The first client took every request as the
        // server did.
        const std::vector<int> apart = apartIds(server, second);
        if (bStateApart || bAttacksApart) {
            EXPECT_EQ(apart, std::vector<int>{id}) << "frame " << f;
        } else {
            EXPECT_TRUE(apart.empty()) << "frame " << f;
        }
        {
            JoinRequests::Held held(lacked);
            EXPECT_TRUE(apartIds(server, second).empty()) << "frame " << f;
        }
        EXPECT_TRUE(apartIds(server, first).empty()) << "frame " << f;
        // Held until a request has reached both machines alike and their
        // states and counts agree, and no longer.
        EXPECT_EQ(lacked.empty(), !bStateApart && !bAttacksApart && there.stateGoto == here.stateGoto)
            << "frame " << f;
    }
    EXPECT_TRUE(lacked.empty());
    ASSERT_GE(changes.size(), 2u);
    ASSERT_GE(firstApart, 0) << "the joiner never parted from the server";
    if (c.bTakenAtOnce) {
        // Apart from the join until the server's attack; the count until
        // the round's wander.
        EXPECT_EQ(firstApart, 0);
        EXPECT_EQ(lastApart, changes[0] - 1);
        EXPECT_GT(wander, lastApart);
        EXPECT_EQ(attacksApart, wander - 1);
    } else {
        // Apart from the server's next shot until the one after it.
        EXPECT_EQ(firstApart, changes[0]);
        EXPECT_EQ(lastApart, changes[1] - 1);
        EXPECT_EQ(attacksApart, -1);
    }
}

INSTANTIATE_TEST_SUITE_P(Bosses, RequestAtJoinTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });
