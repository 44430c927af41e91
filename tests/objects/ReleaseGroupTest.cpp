// Release and kill-limit groups on the server/client pair: timed and capped
// releases, waiting members, and the kill limit.
#include "EnemyProbe.h"
#include "ObjectsWorld.h"
#include "engine/core/Ovx.h"
#include "engine/core/PrivateRandom.h"
#include "game/objects/EnemyGroupCappedRelease.h"
#include "game/objects/EnemyGroupKillLimit.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "support/Lockstep.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct ReleaseFixture : ObjectsLockstep {
    void SetUp() override
    {
        ObjectsLockstep::SetUp();
        // Both clients connect and one frame passes before any test creates objects.
        server.connect(first);
        server.connect(second);
        frame();
    }

    // A group of class G made, initialised by `init` and linked on the server.
    template <class G>
    G* makeGroup(const std::function<void(G*)>& init)
    {
        G* g = nullptr;
        onServer([&] {
            // Each group is registered and initialised, then posted for replication and spawn, and
            // only then linked under the server root.
            g = new G;
            server.registerObject(g, 0);
            init(g);
            g->netPostReplicateAll();
            g->netPostSpawnAll();
            server.root->netAddChild(g);
        });
        return g;
    }
    template <class G>
    std::vector<ProbeEnemy*> addMembers(G* g, int n, TestPlayerInfo* owner = nullptr)
    {
        std::vector<ProbeEnemy*> members;
        onServer([&] {
            for (int i = 0; i < n; ++i) {
                // Each member has health 10 and is worth 10 points, so five kills score 50 in the
                // kill-limit test. Adding a member to a group puts it in the group's queue.
                auto* e = new ProbeEnemy;
                server.registerObject(e, 0);
                e->init();
                e->setHealth(10, -1);
                e->basePoints = 10;
                e->netPostReplicateAll();
                if (owner)
                    e->setPlayerOwner(owner);
                g->addMember(e);
                members.push_back(e);
            }
        });
        return members;
    }
};

} // namespace

TEST_F(ReleaseFixture, TimedReleaseLetsMembersInOneAtATime)
{
    struct Case {
        const char* what;
        double firstDelay, minimum, maximum;
        // At 60 frames a second, a 0.2 s first delay is frame 12, and a 0.3 s gap is 18 frames.
        int firstFrame;   // the frame that lets the first member in
        int framesApart;  // between releases (0: all together; -1: drawn)
    };
    const Case cases[] = {
        {"0 then 0.3", 0.0, 0.3, 0.3, 1, 18},
        {"0 and 0", 0.0, 0.0, 0.0, 1, 0},
        {"0.2 then 0.3", 0.2, 0.3, 0.3, 12, 18},
        {"0 then 0.2 to 0.6", 0.0, 0.2, 0.6, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The seed is fixed so that the random gaps can be replayed below from the same value, 99.
        privateRandomSeed = 99;
        auto* g = makeGroup<EnemyGroupTimedRelease>(
            [&](EnemyGroupTimedRelease* group) { group->init(c.firstDelay, c.minimum, c.maximum); });
        std::vector<ProbeEnemy*> members = addMembers(g, 4);
        for (ProbeEnemy* e : members) {
            EXPECT_TRUE(e->bIntangible) << "waiting";
            EXPECT_EQ(e->parent, g->getQueue());
        }
        std::vector<int> releaseFrames;
        int inPlay = 0;
        // The loop runs for at most 80 frames and stops once all four members are in play.
        for (int f = 1; f <= 80 && inPlay < 4; ++f) {
            // The count is reset before each frame, so the check below sees only this frame's
            // essential objects.
            controller().numEssential = 0;
            frame();
            EXPECT_GE(controller().numEssential, inPlay < 4 ? 1 : 0) << "waiting members hold the wave";
            // The group's children are the released members, and the queue holds the waiting ones.
            // Each newly counted child is recorded against the current frame.
            const int now = g->countChildren();
            for (; inPlay < now; ++inPlay)
                releaseFrames.push_back(f);
        }
        ASSERT_EQ(releaseFrames.size(), 4u);
        EXPECT_EQ(releaseFrames[0], c.firstFrame);
        uint32_t mirror = 99; // one private draw after each release
        for (size_t i = 1; i < releaseFrames.size(); ++i) {
            // This replays one step of the generator from seed 99 for each release after the
            // first. The top 16 bits scaled to [0, 1) pick the gap between `minimum` and
            // `maximum`, and multiplying by 60 turns it into frames.
            mirror = mirror * 214013u + 2531011u;
            const float u = static_cast<float>((mirror >> 16) / 65536.0);
            const float lo = static_cast<float>(c.minimum), hi = static_cast<float>(c.maximum);
            const double apart = c.framesApart >= 0 ? c.framesApart : (u * (hi - lo) + lo) * 60.0;
            EXPECT_NEAR(releaseFrames[i] - releaseFrames[i - 1], apart, 1);
        }
        for (ProbeEnemy* e : members)
            EXPECT_FALSE(e->bIntangible) << "let in";
        // Marking the group dead and running one frame clears it away before the next case.
        onServer([&] { g->bDead = true; });
        frame();
    }
}

TEST_F(ReleaseFixture, AMemberQueuedAfterTheQueueRanDryComesInAtOnce)
{
    auto* g = makeGroup<EnemyGroupTimedRelease>([](EnemyGroupTimedRelease* group) { group->init(0.0, 0.1, 0.1); });
    addMembers(g, 1);
    // With a zero first delay and one member, the queue is empty long before these 30 frames end.
    for (int f = 0; f < 30; ++f)
        frame();
    EXPECT_EQ(g->countChildren(), 1);
    addMembers(g, 1);
    // The new member comes in on the very next frame, not after the 0.1 s gap (6 frames).
    frame();
    EXPECT_EQ(g->countChildren(), 2);
}

TEST_F(ReleaseFixture, CappedReleaseKeepsThreeOfSevenInPlay)
{
    auto* g = makeGroup<EnemyGroupCappedRelease>([](EnemyGroupCappedRelease* group) { group->init(3); });
    std::vector<ProbeEnemy*> members = addMembers(g, 7);
    frame();
    // The cap of 3 lets three of the seven in. Each of the four kills then frees a place, and the
    // queue empties after 7 - 4 = 3 are left.
    EXPECT_EQ(g->countChildren(), 3);
    for (int killed = 0; killed < 4; ++killed) {
        onServer([&] { members[killed]->kill(nullptr); });
        frame(); // destroys the dead member
        frame(); // lets the next one in
        EXPECT_EQ(g->countChildren(), 3);
    }
    EXPECT_EQ(g->getQueue()->countChildren(), 0);
}

TEST_F(ReleaseFixture, TheKillLimitKillsTheRestWithoutPoints)
{
    TestPlayerInfo* player = nullptr;
    onServer([&] {
        player = new TestPlayerInfo;
        server.registerObject(player, 0);
        server.root->netAddChild(player);
    });
    auto* g = makeGroup<EnemyGroupKillLimit>([](EnemyGroupKillLimit* group) { group->init(5); });
    std::vector<ProbeEnemy*> members = addMembers(g, 8, player);
    frame();
    TestPlane* shooter = nullptr;
    onServer([&] {
        shooter = new TestPlane;
        server.registerObject(shooter, 0);
        server.root->netAddChild(shooter);
        // The shooter and the members share one owning player, so points for the kills go to that
        // player's score.
        shooter->setPlayerOwner(player);
    });
    for (int i = 0; i < 5; ++i)
        onServer([&] { members[i]->kill(shooter); });
    // Five kills at 10 points each make 50.
    EXPECT_EQ(player->score, 50);
    EXPECT_EQ(g->numKilled, 5);
    const int id = g->objectUID;
    // The ids are read before the frame that takes the objects away.
    std::vector<int> memberIds;
    for (ProbeEnemy* e : members)
        memberIds.push_back(e->objectUID);
    frame();
    for (int memberId : memberIds)
        EXPECT_EQ(first.lookupObject(memberId), nullptr) << "the rest died in the group's next tick";
    EXPECT_EQ(player->score, 50) << "no points for them";
    EXPECT_EQ(server.lookupObject(id), nullptr) << "emptied in the same tick";
    EXPECT_EQ(first.lookupObject(id), nullptr);
}

TEST_F(ReleaseFixture, IntangibilityReachesTheWaitingMembers)
{
    auto* g = makeGroup<EnemyGroupCappedRelease>([](EnemyGroupCappedRelease* group) { group->init(1); });
    std::vector<ProbeEnemy*> members = addMembers(g, 2);
    frame();
    onServer([&] { g->setIntangible(true); });
    // The flag is set through the group and reaches the queued member as well as the one in play.
    EXPECT_TRUE(members[0]->bIntangible);
    EXPECT_TRUE(members[1]->bIntangible);
    onServer([&] { g->setIntangible(false); });
    // Timed-release members wait intangible, but clearing the flag through the group makes this
    // waiting member tangible while it stays queued.
    EXPECT_FALSE(members[1]->bIntangible) << "tangible again while it still waits";
    EXPECT_EQ(members[1]->parent, g->getQueue());
    frame();
}

TEST_F(ReleaseFixture, NothingJoinsBeforeTheQueueExists)
{
    // No `init` call is made, so the group never has a queue.
    auto* g = makeGroup<EnemyGroupCappedRelease>([](EnemyGroupCappedRelease*) {});
    std::vector<ProbeEnemy*> members = addMembers(g, 1);
    EXPECT_EQ(members[0]->parent, nullptr) << "refused";
    EXPECT_EQ(members[0]->getGroup(), nullptr);
    onServer([&] {
        // A refused member belongs to no group, so the test marks it dead and destroys it itself.
        members[0]->bDead = true;
        members[0]->destroy();
    });
    frame();
}
