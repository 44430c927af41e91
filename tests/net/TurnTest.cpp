// Every object gets one tick in each turn of its role's tree, however late in
// the server's turn it was made or moved: a client makes its copy from the
// server's commands before its own turn, so the copy gets the tick of the
// turn it arrives in, and the server's object must get it too. The copy has
// it in its list's pass, before the objects after the server's maker; the
// server's object has it right after its maker's tick, before those too.
#include "support/Lockstep.h"

#include "engine/core/RuntimeClass.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

// Id of the counter every other counter reads in its tick (0: none).
static int watchedCounter = 0;

// A registered object that counts its ticks.
class TurnCounter : public OvxBase {
    OVX_DECLARE_CLASS();

public:
    void tick(double time, double dt) override
    {
        OvxBase::tick(time, dt);
        ++turns;
        lastDt = dt;
        if (watchedCounter != objectUID)
            if (auto* watched = dynamic_cast<TurnCounter*>(NetRoleBase::current->lookupObject(watchedCounter)))
                watchedTurns = watched->turns;
        if (bEndInTick)
            bDead = true;
    }

    int turns = 0;
    double lastDt = 0.0;     // seconds
    bool bEndInTick = false; // set on the server's object: it ends in its next tick
    int watchedTurns = -1;   // the watched counter's ticks as this one's last tick saw them
};
OVX_DEFINE_NETWORKED_CLASS(TurnCounter, OvxBase)

// A registered object whose server copy runs a test's per-frame server code
// once, in its own tick.
class TurnMaker : public OvxBase {
    OVX_DECLARE_CLASS();

public:
    void tick(double time, double dt) override
    {
        OvxBase::tick(time, dt);
        if (action)
            std::exchange(action, nullptr)();
    }

    std::function<void()> action;
};
OVX_DEFINE_NETWORKED_CLASS(TurnMaker, OvxBase)

namespace {

// Three lists under the root, ticked in order; the maker is the last child
// of the middle one and has a maker of its own as its child (its tick runs
// inside the middle list's pass); a counter stands in the first list and a
// watched one in the last.
struct TurnFixture : LockstepFixture {
    void SetUp() override
    {
        LockstepFixture::SetUp();
        server.connect(first);
        server.connect(second);
        frame();
        onServer([&] {
            for (OvxBase*& list : lists) {
                list = new Drone;
                server.registerObject(list, 0);
                server.root->netAddChild(list);
            }
            maker = new TurnMaker;
            server.registerObject(maker, 0);
            lists[1]->netAddChild(maker);
            nested = new TurnMaker;
            server.registerObject(nested, 0);
            maker->netAddChild(nested);
            early = new TurnCounter;
            server.registerObject(early, 0);
            lists[0]->netAddChild(early);
            later = new TurnCounter;
            server.registerObject(later, 0);
            lists[2]->netAddChild(later);
            watchedCounter = later->objectUID;
        });
        frame();
    }

    static TurnCounter* counter(NetRole& role, int id)
    {
        return dynamic_cast<TurnCounter*>(role.lookupObject(id));
    }

    // The counter `id` has as many ticks, the last as long, on the server
    // as on each client; with bSameSight, its last tick saw the watched
    // counter alike.
    void expectSameTurns(int id, const char* what, bool bSameSight = false)
    {
        const TurnCounter* s = counter(server, id);
        ASSERT_NE(s, nullptr) << what;
        for (PipeClient* client : {&first, &second}) {
            const TurnCounter* c = counter(*client, id);
            ASSERT_NE(c, nullptr) << what;
            EXPECT_EQ(s->turns, c->turns) << what;
            EXPECT_EQ(s->lastDt, c->lastDt) << what;
            if (bSameSight) {
                EXPECT_EQ(s->watchedTurns, c->watchedTurns) << what;
            }
        }
    }

    OvxBase* lists[3] = {};
    TurnMaker* maker = nullptr;
    TurnMaker* nested = nullptr; // the maker's child
    TurnCounter* early = nullptr; // in the first list from the start
    TurnCounter* later = nullptr; // in the last list from the start
};

struct NewObjectCase {
    const char* what;
    int list;     // where the maker links it
    bool bNested; // made by the nested maker
};

} // namespace

// The server's object sees the objects after its list's place in the
// turn as its clients' copies do: not yet ticked where its list was passed
// already.
TEST_F(TurnFixture, AnObjectMadeInTheServersTurnHasOneTickThereAndInEveryCopy)
{
    const NewObjectCase CASES[] = {
        {"a list already passed", 0, false},
        {"the maker's own list, after the maker", 1, false},
        {"a list still to come", 2, false},
        {"a list already passed, by a maker inside another's tick", 0, true},
        {"a list whose pass goes on further out", 1, true},
    };
    for (const NewObjectCase& c : CASES) {
        SCOPED_TRACE(c.what);
        int id = 0;
        (c.bNested ? nested : maker)->action = [&] {
            auto* made = new TurnCounter;
            server.registerObject(made, 0);
            lists[c.list]->netAddChild(made);
            id = made->objectUID;
        };
        frame();
        ASSERT_NE(counter(server, id), nullptr);
        EXPECT_EQ(counter(server, id)->turns, 1);
        EXPECT_EQ(counter(server, id)->lastDt, testFrameStep);
        expectSameTurns(id, "the frame it was made", true);
        frame();
        expectSameTurns(id, "the next frame", true);
    }
}

TEST_F(TurnFixture, AnObjectMovedFromAPassedListToOneToComeHasOneTickInThatTurn)
{
    const int id = early->objectUID;
    expectSameTurns(id, "before the move");
    const int before = early->turns;
    maker->action = [&] {
        lists[0]->netRemoveChild(early);
        lists[2]->netAddChild(early);
    };
    frame();
    EXPECT_EQ(early->turns, before + 1);
    expectSameTurns(id, "the frame it moved");
}

TEST_F(TurnFixture, ATickTheLateObjectTakesMayMakeAnotherThatGetsItsTickToo)
{
    int madeLate = 0;
    maker->action = [&] {
        auto* made = new TurnMaker;
        server.registerObject(made, 0);
        lists[0]->netAddChild(made);
        made->action = [&] {
            auto* last = new TurnCounter;
            server.registerObject(last, 0);
            lists[0]->netAddChild(last);
            madeLate = last->objectUID;
        };
    };
    frame();
    ASSERT_NE(counter(server, madeLate), nullptr);
    EXPECT_EQ(counter(server, madeLate)->turns, 1);
    expectSameTurns(madeLate, "made by a late tick");
}

TEST_F(TurnFixture, AnObjectThatEndsInItsLateTickIsGoneOnEveryMachineThatFrame)
{
    int id = 0;
    maker->action = [&] {
        auto* made = new TurnCounter;
        server.registerObject(made, 0);
        made->bEndInTick = true;
        lists[0]->netAddChild(made);
        id = made->objectUID;
    };
    frame();
    ASSERT_GT(id, 0);
    EXPECT_EQ(server.lookupObject(id), nullptr);
    EXPECT_EQ(first.lookupObject(id), nullptr);
    EXPECT_EQ(second.lookupObject(id), nullptr);
}
