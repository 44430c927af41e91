// The super chick's fighting kinds on a server and two clients, compared
// every frame: A's cycle (entrance, warning and ring beam straight down, the
// choice by the wander's end, seven eggs 0.05 s apart, three bolts 0.25 s
// apart, eggs where every machine lays them), B's cross of four arcs on its
// warning lines, B's successors in a splitting group, copies from the wire.
#include "BossesWorld.h"

#include "game/bosses/chicks/BossInfinichickB.h"
#include "game/bosses/chicks/BossSuperchickA.h"
#include "game/bosses/chicks/BossSuperchickB.h"
#include "game/enemies/projectiles/Egg.h"
#include "game/objects/EnemyGroupSplitting.h"
#include "game/objects/MoverController.h"
#include "game/objects/effects/BeamSprite.h"
#include "game/player/hostile/BulletBolt1LargeMagenta.h"
#include "game/player/hostile/BulletElectricityArcB2.h"
#include "game/player/hostile/BulletTaperRings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace {

// Checks the super chick bosses' fighting states on a server and two clients. Two rules tests call
// the state choice and the wire copy directly, with no world. The fixture tests place a boss
// through BossesWorld, run frames until a given state, and compare what each role holds: beams,
// bullets, eggs, headings and positions. newShots collects the new bullets of one type frame by
// frame. wrapAngle brings angles into one turn so that warning lines and arc directions can be
// matched.
constexpr float PI = 3.1415927f;

// std::fmod keeps the sign of its argument, so a negative remainder is moved up by one turn. For
// example, -PI/2 leaves fmod as about -1.5708 and returns about 4.7124.
float wrapAngle(float a)
{
    a = std::fmod(a, 2 * PI);
    return a < 0 ? a + 2 * PI : a;
}

// The fixture adds only newShots to BossesWorld. Placement, running to a state and lookups come
// from the base.
struct SuperchickTest : BossesWorld {
    // The frames at which new objects of T appear in the server's bullet
    // layer over `count` frames, with the objects.
    template <class T>
    std::vector<std::pair<int, T*>> newShots(int count, std::set<uint32_t>& seen)
    {
        std::vector<std::pair<int, T*>> out;
        for (int f = 0; f < count; ++f) {
            frame();
            // The caller passes in `seen` and may fill it beforehand. insert(...).second is true
            // only for a UID not yet in it, so bullets already counted, whether before the call or
            // in an earlier frame, are skipped. f counts from 0 at the first frame run here.
            for (T* s : inLayer<T>(server, GameControllerFace::LAYER_BULLET))
                if (seen.insert(s->objectUID).second)
                    out.emplace_back(f, s);
        }
        return out;
    }
};

} // namespace

TEST(SuperchickRulesTest, AWanderEndingAboveTheMiddleRainsEggsOrWarnsElseShivers)
{
    struct Case {
        float y;
        uint32_t draw;
        int32_t next;
    };
    // y = 0 is the boundary. Exactly 0 and below give the shiver, whatever the draw. 0.5 and 200
    // go on to the warning or the eggs for the draws given, and a draw with all its low 16 bits
    // set still gives the eggs.
    for (const Case& c : {Case{0.0f, 0u, BossSuperchickA::STATE_SHIVER},
                          Case{-120.0f, 1u << 16, BossSuperchickA::STATE_SHIVER},
                          Case{0.5f, 0u, BossSuperchickA::STATE_WARNING},
                          Case{0.5f, 3u << 16, BossSuperchickA::STATE_WARNING},
                          Case{200.0f, 1u << 16, BossSuperchickA::STATE_EGGS},
                          Case{200.0f, (2u << 16) | 0xFFFFu, BossSuperchickA::STATE_EGGS}})
        EXPECT_EQ(BossSuperchickA::afterWander(c.y, c.draw), c.next) << c.y << " " << c.draw;
}

TEST(SuperchickRulesTest, CopiesFromTheWireAreChecked)
{
    FatalErrorHook hook;
    struct Case {
        int state;
        int counter;
        bool bGood;
    };
    // These are the edges of the ranges: A's state 7 with counter 6 reads back, while state 8 or
    // -1, and counter 7 or -1, set the packet's error. On a rejected read the copy's state stays
    // 0.
    for (const Case& c : {Case{7, 6, true}, Case{8, 0, false}, Case{-1, 0, false}, Case{6, 7, false},
                          Case{6, -1, false}}) {
        BossSuperchickA sent;
        sent.state = c.state;
        sent.attackCounter = c.counter;
        BossSuperchickA copy;
        Packet bytes(Packet::NETWORK, 64);
        // The same netReplicate call fills the packet from `sent`, and after the rewind it fills
        // the fresh `copy` from those bytes. One round trip therefore checks both the write and
        // the bounds of the read.
        sent.netReplicate(bytes);
        bytes.rewindToRead();
        copy.netReplicate(bytes);
        EXPECT_EQ(bytes.bError, !c.bGood) << c.state << " " << c.counter;
        EXPECT_EQ(copy.state, c.bGood ? c.state : 0);
    }
    // B accepts states up to 4 and rejects 5 and -1. arcAngle is given a value so the packet also
    // carries a real angle next to the state.
    for (const Case& c : {Case{4, 0, true}, Case{5, 0, false}, Case{-1, 0, false}}) {
        BossSuperchickB sent;
        sent.state = c.state;
        sent.arcAngle = 1.0f;
        BossSuperchickB copy;
        Packet bytes(Packet::NETWORK, 64);
        sent.netReplicate(bytes);
        bytes.rewindToRead();
        copy.netReplicate(bytes);
        EXPECT_EQ(bytes.bError, !c.bGood) << c.state;
    }
}

TEST_F(SuperchickTest, AEntersWarnsAndFiresTheRingBeamStraightDown)
{
    shipsOutOfPlay();
    placeBoss<BossSuperchickA>();
    for (NetRole* r : roles) {
        EXPECT_EQ(at<BossSuperchickA>(*r, id)->health, 60000);
        EXPECT_EQ(at<BossSuperchickA>(*r, id)->state, BossSuperchickA::STATE_ENTRANCE);
    }
    const PlayfieldRect rect = controllerOf(server).getPlayfieldBounds();
    // hh is half the playfield height. The entrance must begin above 2·hh, and the warning must
    // start within 2 units of 0.5·hh.
    const float hh = (rect.top - rect.bottom) / 2;
    EXPECT_GT(at<BossSuperchickA>(server, id)->getMoverController()->position.y, 2.0f * hh) << "from above";
    ASSERT_TRUE(runUntil<BossSuperchickA>(BossSuperchickA::STATE_WARNING, 60 * 20));
    EXPECT_NEAR(at<BossSuperchickA>(server, id)->getMoverController()->position.y, 0.5f * hh, 2.0f);
    frame();
    // The clients show the two warning strips of the cone.
    for (NetRole* r : clients) {
        std::multiset<float> turns;
        for (BeamSprite* b : inLayer<BeamSprite>(*r, GameControllerFace::LAYER_BACK))
            turns.insert(b->rotation.z);
        ASSERT_EQ(turns.size(), 2u);
        // The multiset sorts the two rotations, so the first is the strip to the right of straight
        // down and the last the one to the left. Together they form a cone π/8 wide around -π/2.
        EXPECT_NEAR(*turns.begin(), -PI / 2 - PI / 16, 1e-5f);
        EXPECT_NEAR(*turns.rbegin(), -PI / 2 + PI / 16, 1e-5f);
    }
    // The strips are drawn only on the clients, so the server's back layer holds no BeamSprite.
    EXPECT_TRUE(inLayer<BeamSprite>(server, GameControllerFace::LAYER_BACK).empty());
    // Turned away, the chick still fires straight down.
    everywhere([&](GameController&) { at<BossSuperchickA>(*THEROLE, id)->getMoverController()->rotation = 1.0f; });
    ASSERT_TRUE(runUntil<BossSuperchickA>(BossSuperchickA::STATE_BEAM, 70));
    frame();
    for (NetRole* r : roles) {
        auto beams = inLayer<BulletTaperRings>(*r, GameControllerFace::LAYER_BULLET);
        ASSERT_EQ(beams.size(), 1u);
        // The tolerance of 1e-3 allows for the heading's reduced precision on the way to the
        // clients.
        EXPECT_NEAR(beams[0]->heading, -PI / 2, 1e-3f) << "a 16-bit float";
    }
    ASSERT_TRUE(runUntil<BossSuperchickA>(BossSuperchickA::STATE_WANDER, 60 * 4));
}

TEST_F(SuperchickTest, ARunsTwoCyclesChoosingByTheWandersEnd)
{
    shipsOutOfPlay();
    placeBoss<BossSuperchickA>();
    std::vector<std::pair<int, float>> after; // state after a wander, y then
    int last = at<BossSuperchickA>(server, id)->state;
    float endY = 0.0f;
    bool bChosen = false;
    // The loop ends after three choices or after a minute of frames. At least two are needed, so
    // the two cycles in the test's name are covered.
    for (int f = 0; f < 60 * 60 && after.size() < 3; ++f) {
        frame();
        const int s = at<BossSuperchickA>(server, id)->state;
        // The choice is taken in the frame the server leaves the wander. The y recorded there is
        // the position the rule saw, not one a frame later.
        if (last == BossSuperchickA::STATE_WANDER && s != last) {
            // Where the server's tick stood when it chose.
            endY = at<BossSuperchickA>(server, id)->position.y;
            bChosen = true;
        }
        // An egg or a bolt re-arms at once: the choice is the next state.
        if (bChosen && s != BossSuperchickA::STATE_REARM) {
            after.emplace_back(s, endY);
            bChosen = false;
        }
        last = s;
    }
    ASSERT_GE(after.size(), 2u);
    for (const auto& [s, y] : after) {
        // This matches afterWander's rule: at or below the middle it shivers, and above it either
        // warns or rains eggs.
        if (y <= 0.0f) {
            EXPECT_EQ(s, BossSuperchickA::STATE_SHIVER) << y;
        } else {
            EXPECT_TRUE(s == BossSuperchickA::STATE_WARNING || s == BossSuperchickA::STATE_EGGS) << s;
        }
    }
}

TEST_F(SuperchickTest, AnEggRainIsSevenEggs0_05sApartLaidAlikeEverywhere)
{
    shipsOutOfPlay();
    placeBoss<BossSuperchickA>();
    // Waiting for the wander gives a settled state before the eggs are forced. Eggs from earlier
    // cycles go into `seen` so that only this rain is counted.
    ASSERT_TRUE(runUntil<BossSuperchickA>(BossSuperchickA::STATE_WANDER, 60 * 20));
    std::set<uint32_t> seen;
    for (Egg* e : inLayer<Egg>(server, GameControllerFace::LAYER_BULLET))
        seen.insert(e->objectUID);
    const size_t before = seen.size();
    serverCode([&](GameController&) {
        BossSuperchickA* boss = at<BossSuperchickA>(server, id);
        boss->setState(BossSuperchickA::STATE_EGGS, 0.0);
        // The first egg is laid at once and the next is due in 0.05 s.
        EXPECT_EQ(boss->stateGoto, BossSuperchickA::STATE_EGGS);
        EXPECT_NEAR(boss->stateLeft, 0.05, 1e-4);
    });
    std::vector<std::pair<int, Egg*>> eggs;
    for (Egg* e : inLayer<Egg>(server, GameControllerFace::LAYER_BULLET))
        if (seen.insert(e->objectUID).second)
            eggs.emplace_back(-1, e); // laid in the frame of the change
    // With a 60-frame window, seven eggs about 3 to 4 frames apart (some 24 frames) all fall
    // inside it.
    const auto rest = newShots<Egg>(60, seen);
    EXPECT_EQ(seen.size() - before, 7u) << "seven eggs";
    eggs.insert(eggs.end(), rest.begin(), rest.end());
    ASSERT_EQ(eggs.size(), 7u);
    // 0.05 s is three frames; the timer fires in the frame reaching it.
    for (size_t i = 1; i < eggs.size(); ++i) {
        EXPECT_GE(eggs[i].first - eggs[i - 1].first, 3);
        EXPECT_LE(eggs[i].first - eggs[i - 1].first, 4);
    }
    for (const auto& [f, e] : eggs) {
        EXPECT_NEAR(e->heading, -PI / 2, 1e-3f);
        for (NetRole* r : clients) {
            Egg* copy = on<Egg>(*r, e);
            if (!copy)
                continue; // already cracked
            EXPECT_NEAR(copy->position.x, e->position.x, 1e-3f);
            EXPECT_NEAR(copy->position.y, e->position.y, 1e-3f);
        }
    }
    // By the end of the window the rain has finished. The counter is back at 0 and the boss has
    // returned to the wander.
    EXPECT_EQ(at<BossSuperchickA>(server, id)->attackCounter, 0);
    EXPECT_EQ(at<BossSuperchickA>(server, id)->state, BossSuperchickA::STATE_WANDER);
}

TEST_F(SuperchickTest, AShiversThenFiresThreeBolts0_25sApart)
{
    shipsOutOfPlay();
    placeBoss<BossSuperchickA>();
    ASSERT_TRUE(runUntil<BossSuperchickA>(BossSuperchickA::STATE_WANDER, 60 * 20));
    serverCode(
        [&](GameController&) { at<BossSuperchickA>(server, id)->setState(BossSuperchickA::STATE_SHIVER, 0.0); });
    std::set<uint32_t> seen;
    // Three seconds covers about 60 frames of shivering plus two gaps of 15 frames. At 60 frames a
    // second, 0.25 s is 15 frames, and the tolerances of 2 and 1 allow for a frame of timer
    // rounding.
    const auto bolts = newShots<BulletBolt1LargeMagenta>(60 * 3, seen);
    ASSERT_EQ(bolts.size(), 3u);
    EXPECT_NEAR(bolts[0].first, 60, 2) << "after the second of shivering";
    for (size_t i = 1; i < bolts.size(); ++i)
        EXPECT_NEAR(bolts[i].first - bolts[i - 1].first, 15, 1) << "0.25 s apart";
    for (const auto& [f, b] : bolts)
        for (NetRole* r : clients)
            if (auto* copy = on<BulletBolt1LargeMagenta>(*r, b)) {
                // The heading must be equal exactly, not just near, because a copy must aim its
                // bolt the same way as the server.
                EXPECT_EQ(copy->heading, b->heading);
            }
}

TEST_F(SuperchickTest, BFiresFourArcsAtRightAnglesOnItsWarningLines)
{
    shipsOutOfPlay();
    placeBoss<BossSuperchickB>();
    for (NetRole* r : roles)
        EXPECT_EQ(at<BossSuperchickB>(*r, id)->health, 125000);
    // Two cycles are run so that a second warning and its arcs are matched as well, not just the
    // first ones.
    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(cycle);
        ASSERT_TRUE(runUntil<BossSuperchickB>(BossSuperchickB::STATE_WARNING, 60 * 30));
        frame();
        const float a = at<BossSuperchickB>(server, id)->arcAngle;
        std::set<float> lines;
        for (NetRole* r : clients) {
            EXPECT_EQ(at<BossSuperchickB>(*r, id)->arcAngle, a);
            auto beams = inLayer<BeamSprite>(*r, GameControllerFace::LAYER_BACK);
            ASSERT_EQ(beams.size(), 4u);
            for (BeamSprite* b : beams)
                lines.insert(std::round(wrapAngle(b->rotation.z) * 1000.0f));
        }
        ASSERT_TRUE(runUntil<BossSuperchickB>(BossSuperchickB::STATE_ARCS, 70));
        frame();
        auto arcs = inLayer<BulletElectricityArcB2>(server, GameControllerFace::LAYER_BULLET);
        ASSERT_EQ(arcs.size(), 4u);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(lines.count(std::round(wrapAngle(a + static_cast<float>(i) * PI / 2) * 1000.0f))) << i;
        for (NetRole* r : clients)
            EXPECT_EQ(inLayer<BulletElectricityArcB2>(*r, GameControllerFace::LAYER_BULLET).size(), 4u);
        ASSERT_TRUE(runUntil<BossSuperchickB>(BossSuperchickB::STATE_WANDER, 60 * 4));
    }
}

TEST_F(SuperchickTest, ADeadBInASplittingGroupGivesTwoInfiniteChicksB)
{
    shipsOutOfPlay();
    int groupId = 0;
    serverCode([&](GameController& gc) {
        id = static_cast<int>(splittingGroupWith<BossSuperchickB>(gc, groupId)->objectUID);
    });
    // The 60 frames let the group and its boss reach both clients before the boss is shot.
    frames(60);
    // The damage of 1,000,000 is far above B's health of 125,000, so a single hit kills it.
    shoot(id, 1000000);
    frames(2);
    for (NetRole* r : roles) {
        int small = 0;
        // Each role walks the group's own child list and counts only the living infinite chicks B.
        // This proves that every machine split the boss alike into exactly two.
        if (auto* g = at<OvxBase>(*r, groupId))
            for (BasicLink* c = g->firstChild; c; c = c->next)
                if (auto* b = dynamic_cast<BossInfinichickB*>(static_cast<OvxBase*>(c)); b && !b->bDead)
                    ++small;
        EXPECT_EQ(small, 2);
    }
}
