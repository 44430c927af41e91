// Every object gets one tick in each turn of its role's tree, however late in
// the server's turn it was made or moved: a client makes its copy from the
// server's commands before its own turn, so the copy gets the tick of the
// turn it arrives in, and the server's object must get it too.
#include "support/Lockstep.h"

#include "engine/core/RuntimeClass.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

// A registered object that counts its ticks.
class TurnCounter : public OvxBase {
    OVX_DECLARE_CLASS();

public:
    void tick(double time, double dt) override
    {
        OvxBase::tick(time, dt);
        ++turns;
        lastDt = dt;
        if (bEndInTick)
            bDead = true;
    }

    int turns = 0;
    double lastDt = 0.0;     // seconds
    bool bEndInTick = false; // set on the server's object: it ends in its next tick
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
// of the middle one.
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
            early = new TurnCounter;
            server.registerObject(early, 0);
            lists[0]->netAddChild(early);
        });
        frame();
    }

    static TurnCounter* counter(NetRole& role, int id)
    {
        return dynamic_cast<TurnCounter*>(role.lookupObject(id));
    }

    // The counter `id` has as many ticks, the last as long, on the server
    // as on each client.
    void expectSameTurns(int id, const char* what)
    {
        const TurnCounter* s = counter(server, id);
        ASSERT_NE(s, nullptr) << what;
        for (PipeClient* client : {&first, &second}) {
            const TurnCounter* c = counter(*client, id);
            ASSERT_NE(c, nullptr) << what;
            EXPECT_EQ(s->turns, c->turns) << what;
            EXPECT_EQ(s->lastDt, c->lastDt) << what;
        }
    }

    OvxBase* lists[3] = {};
    TurnMaker* maker = nullptr;
    TurnCounter* early = nullptr; // in the first list from the start
};

struct NewObjectCase {
    const char* what;
    int list; // where the maker links it
};

} // namespace

TEST_F(TurnFixture, AnObjectMadeInTheServersTurnHasOneTickThereAndInEveryCopy)
{
    const NewObjectCase CASES[] = {
        {"a list already passed", 0},
        {"the maker's own list, after the maker", 1},
        {"a list still to come", 2},
    };
    for (const NewObjectCase& c : CASES) {
        SCOPED_TRACE(c.what);
        int id = 0;
        maker->action = [&] {
            auto* made = new TurnCounter;
            server.registerObject(made, 0);
            lists[c.list]->netAddChild(made);
            id = made->objectUID;
        };
        frame();
        ASSERT_NE(counter(server, id), nullptr);
        EXPECT_EQ(counter(server, id)->turns, 1);
        EXPECT_EQ(counter(server, id)->lastDt, testFrameStep);
        expectSameTurns(id, "the frame it was made");
        frame();
        expectSameTurns(id, "the next frame");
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
