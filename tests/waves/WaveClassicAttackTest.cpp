// Wave 80 on a server and two clients: its three banner lines; the columns'
// first swoops in the shuffled order, each to the bottom edge and back, and
// the next round 29 s later; the slot queues letting out chick, chicken,
// then shooter, a replacement entering in its column's frame also while the
// column swoops; every settled enemy exactly in its slot in its column's
// frame, every frame; and a client joining mid-swoop flying on with the
// server.
#include "waves/ClassicBlocks.h"

#include "game/enemies/chickens/ChickenShooter.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/flow/GameHud.h"
#include "game/objects/EnemyGroupCappedRelease.h"
#include "game/objects/MoverController.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/waves/classic/WaveClassicAttack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace classic_blocks;

namespace {

constexpr int COLUMNS = WaveClassicAttack::COLUMNS;
constexpr int ROWS = WaveClassicAttack::ROWS;

struct WaveClassicAttackTest : WaveWorld {
    AnchorEnemy* block = nullptr;
    std::vector<AnchorEnemy*> columns;
    std::vector<EnemyGroupCappedRelease*> slots;  // column by column, top row first
    std::vector<std::vector<Enemy*>> queue;       // by slot: chick, chicken, shooter, as made
    std::vector<std::vector<int>> ids;            // the same by id: shot ones are deleted
    double sinceScript = 0.0;

    void build()
    {
        const WaveCensus c = census(80);
        sinceScript = testFrameStep;
        for (const CensusEntry& e : c.created) {
            OvxBase* o = server.lookupObject(e.id);
            if (auto* a = dynamic_cast<AnchorEnemy*>(o))
                (block ? columns.push_back(a) : void(block = a));
            else if (auto* g = dynamic_cast<EnemyGroupCappedRelease*>(o)) {
                slots.push_back(g);
                queue.emplace_back();
                ids.emplace_back();
            } else if (auto* m = dynamic_cast<Enemy*>(o); m && isBird(m)) {
                queue.back().push_back(m);
                ids.back().push_back(m->objectUID);
            }
        }
        ASSERT_NE(block, nullptr);
        ASSERT_EQ(columns.size(), 8u);
        ASSERT_EQ(slots.size(), 24u);
        for (const auto& q : queue)
            ASSERT_EQ(q.size(), 3u);
    }
    void step()
    {
        onServer([&] { keepShipsAlive(*this, controllerOf(server)); });
        frame();
        sinceScript += testFrameStep;
    }
    // The slot's member m while it is out (null otherwise).
    Enemy* out(size_t s, int m)
    {
        Enemy* e = alive(server, ids[s][static_cast<size_t>(m)]);
        return e && e->parent == slots[s] ? e : nullptr;
    }
    void kill(size_t s, int m) { killOnServer(alive(server, ids[s][static_cast<size_t>(m)])); }
};

} // namespace

TEST_F(WaveClassicAttackTest, TheBannerWarnsInPlaceOfTheWaveNumber)
{
    startWave(80);
    for (NetRole* role : roles) {
        GameHud* hud = controllerOf(*role).getHud();
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->lineTexts[0], L"Warning:");
        EXPECT_EQ(hud->lineTexts[1], L"Attack Formations");
        EXPECT_EQ(hud->lineTexts[2], L"Watch out for swooping turkeys!");
    }
}

TEST_F(WaveClassicAttackTest, ColumnsSwoopInTurnAndEvery29SecondsWithTheirEnemiesHeldExactlyInTheirSlots)
{
    build();
    // Two shooters' skins, on every machine.
    for (NetRole* role : roles) {
        auto* chicken = on<Chicken>(*role, queue[0][1]);
        auto* shooter = on<ChickenShooter>(*role, queue[0][2]);
        ASSERT_NE(chicken, nullptr);
        ASSERT_NE(shooter, nullptr);
        EXPECT_EQ(chicken->bodySkin, Chicken::SKIN_STRIPES);
        EXPECT_EQ(chicken->skinFrame, 4);
        EXPECT_EQ(shooter->bodySkin, Chicken::SKIN_METAL);
        EXPECT_EQ(shooter->skinFrame, 0);
    }
    // Bottom visits of each column: when it first comes within a unit of
    // the bottom edge (the eased blend gets there a few frames early).
    std::vector<std::vector<double>> bottoms(COLUMNS);
    std::vector<bool> atBottom(COLUMNS, false);
    // Slot kinds in the order they came out, for the slots of column 2
    // (shot at once) and column 0 (left alone).
    std::vector<std::vector<int>> cameOut(slots.size());
    std::vector<Enemy*> seenOut(slots.size(), nullptr);
    Vector3 replacementStart{};
    bool bReplacementSeen = false;
    int settledChecks = 0;
    float worst = 0.0f;

    const int swoopingColumn = 2; // turn 0: down from 4 s, at the bottom at 6 s
    while (sinceScript < 35.5 && !HasFailure()) {
        // Column 2's first occupants die mid-dive, 5 s in: their
        // replacements enter wherever the column is.
        if (std::abs(sinceScript - 5.0) < testFrameStep / 2)
            for (int r = 0; r < ROWS; ++r)
                kill(swoopingColumn * ROWS + r, 0);
        // Its chickens go at 12 s: the shooters come.
        if (std::abs(sinceScript - 12.0) < testFrameStep / 2)
            for (int r = 0; r < ROWS; ++r)
                kill(swoopingColumn * ROWS + r, 1);
        step();

        for (int c = 0; c < COLUMNS; ++c) {
            const bool bDown = columns[c]->position.y < -239.0f;
            if (bDown && !atBottom[c])
                bottoms[c].push_back(sinceScript);
            atBottom[c] = bDown;
        }
        for (size_t s = 0; s < slots.size(); ++s) {
            const int c = static_cast<int>(s) / ROWS, r = static_cast<int>(s) % ROWS;
            for (int m = 0; m < 3; ++m) {
                Enemy* e = out(s, m);
                if (!e)
                    continue;
                if (seenOut[s] != e) {
                    seenOut[s] = e;
                    cameOut[s].push_back(m);
                    if (c == swoopingColumn && r == 0 && m == 1) {
                        bReplacementSeen = true;
                        replacementStart = inFrameOf(flownAt(*e), *columns[c]);
                        EXPECT_LT(columns[c]->position.y, -60.0f) << "the column is mid-dive";
                    }
                }
                // Settled: its entry has run to its end (and is held).
                MoverController* mc = e->getMoverController();
                auto* entry = dynamic_cast<MoverBezier*>(mc->getActiveMover());
                if (!entry)
                    entry = dynamic_cast<MoverBezier*>(mc->getHeldMover());
                if (entry && entry->progress >= 1.0f) {
                    const Vector3 local = inFrameOf(flownAt(*e), *columns[c]);
                    worst = std::max(worst, std::hypot(local.x, local.y - WaveClassicAttack::rowY(r)));
                    ++settledChecks;
                }
            }
        }
    }
    ASSERT_FALSE(HasFailure());
    EXPECT_GT(settledChecks, 10000);
    EXPECT_LT(worst, 0.01f) << "no frame of lag behind the column and the block";

    // First swoops: the bottom 3 (k + 1) + 1 + 2 s after the script, in the
    // column order 2, 6, 1, 5, 3, 0, 7, 4.
    std::vector<int> order(COLUMNS);
    for (int c = 0; c < COLUMNS; ++c) {
        SCOPED_TRACE(c);
        ASSERT_FALSE(bottoms[c].empty());
        const double expected = 3.0 * (WaveClassicAttack::TURN[c] + 1) + 3.0;
        EXPECT_GE(bottoms[c][0], expected - 0.1);
        EXPECT_LE(bottoms[c][0], expected + 3 * testFrameStep);
        order[WaveClassicAttack::TURN[c]] = c;
    }
    EXPECT_EQ(order, (std::vector<int>{2, 6, 1, 5, 3, 0, 7, 4}));
    // Column 2 comes down again 29 s later.
    ASSERT_EQ(bottoms[swoopingColumn].size(), 2u);
    EXPECT_NEAR(bottoms[swoopingColumn][1] - bottoms[swoopingColumn][0], 29.0, 3 * testFrameStep);

    // Column 2's slots: chick, chicken, shooter; column 0's only the chick.
    for (int r = 0; r < ROWS; ++r) {
        EXPECT_EQ(cameOut[swoopingColumn * ROWS + r], (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(cameOut[r], (std::vector<int>{0}));
    }
    // The replacement entered from its knot in the column's frame: twice
    // the column's offset, 276 above the row (its release frame and the next
    // flown, straight down at the ease-out's fastest: about 4 units each).
    ASSERT_TRUE(bReplacementSeen);
    EXPECT_NEAR(replacementStart.x, 2.0f * WaveClassicAttack::columnX(swoopingColumn), 1.0f);
    EXPECT_NEAR(replacementStart.y, WaveClassicAttack::rowY(0) + 276.0f, 10.0f);
    EXPECT_LT(replacementStart.y, WaveClassicAttack::rowY(0) + 276.0f);
}

namespace {

struct AttackLateJoinTest : WaveClassicAttackTest {
    AttackLateJoinTest()
    {
        players = 1;
    }
    static void collect(OvxBase& list, std::vector<Enemy*>& out)
    {
        for (BasicLink* c = list.firstChild; c; c = c->next) {
            auto* o = static_cast<OvxBase*>(c);
            if (auto* e = dynamic_cast<Enemy*>(o); e && !o->bDead) {
                out.push_back(e);
                collect(*o, out);
            }
        }
    }
};

} // namespace

TEST_F(AttackLateJoinTest, AClientJoiningMidSwoopFliesOnWithTheServer)
{
    build();
    // Column 2 dives from 4 s; its chicks die first, so their chickens
    // enter on the diving column as the copy is made.
    while (sinceScript < 4.9)
        step();
    for (int r = 0; r < ROWS; ++r)
        kill(2 * ROWS + r, 0);
    step();
    ASSERT_GT(columns[2]->position.y, -240.0f);
    ASSERT_LT(columns[2]->position.y, -60.0f);
    join(second, 0x102, L"Bob");
    ASSERT_FALSE(HasFailure());
    std::vector<Enemy*> served;
    collect(*controllerOf(server).getLayer(GameControllerFace::LAYER_PLAY), served);
    EXPECT_EQ(served.size(), 9u + 24u + 24u) << "anchors, slot queues, one enemy out in each";
    // Through the climb back, the block's lap ending at 8 s (its heading
    // turns fast at the lap's knot) and column 6's dive, the session
    // compares every place of the joiner's with the server's, every frame.
    while (sinceScript < 10.0 && !HasFailure())
        step();
}
