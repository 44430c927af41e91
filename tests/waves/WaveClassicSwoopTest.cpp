// Wave 40 on a server and two clients: four chicks a column released half
// a second apart, top slot first, every column at once; swoops cut at 3 s
// (three fifths) that crossfade in 2 s into their slots on the swaying
// anchor; a column's chickens only once its last chick is dead, the other
// columns untouched; the chickens' frames by row; and four chicks of a
// release group shot in release order paying "Pecking order" 4.
#include "waves/ClassicBlocks.h"

#include "game/enemies/droids/AnchorEnemy.h"
#include "game/flow/GameHud.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/player/BonusTable.h"
#include "game/waves/classic/WaveClassicSwoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace classic_blocks;

namespace {

constexpr int COLUMNS = WaveClassicSwoop::COLUMNS;
constexpr int SLOTS = WaveClassicSwoop::SLOTS;

struct WaveClassicSwoopTest : WaveWorld {
    AnchorEnemy* block = nullptr;
    std::vector<EnemyGroupTimedRelease*> releases; // by column: chicks', chickens'
    std::vector<Enemy*> birds;                     // by column, chicks then chickens, top slot first
    double sinceScript = 0.0;

    void build() { collect(census(40)); }
    void collect(const WaveCensus& c)
    {
        sinceScript = testFrameStep;
        for (const CensusEntry& e : c.created) {
            OvxBase* o = server.lookupObject(e.id);
            if (auto* a = dynamic_cast<AnchorEnemy*>(o))
                block = a;
            else if (auto* g = dynamic_cast<EnemyGroupTimedRelease*>(o))
                releases.push_back(g);
            else if (auto* b = dynamic_cast<Enemy*>(o); b && isBird(b))
                birds.push_back(b);
        }
        ASSERT_NE(block, nullptr);
        ASSERT_EQ(releases.size(), 16u);
        ASSERT_EQ(birds.size(), 64u);
    }
    Enemy* bird(int column, int kind, int slot) const { return birds[(2 * column + kind) * SLOTS + slot]; }
    EnemyGroupTimedRelease* release(int column, int kind) const { return releases[2 * column + kind]; }
    bool out(int column, int kind, int slot) const
    {
        const Enemy* b = bird(column, kind, slot);
        return b->parent == release(column, kind);
    }
    void step()
    {
        onServer([&] { keepShipsAlive(*this, controllerOf(server)); });
        frame();
        sinceScript += testFrameStep;
    }
};

} // namespace

TEST_F(WaveClassicSwoopTest, ChicksSwoopInHalfASecondApartAndCrossfadeIntoTheirSlotsOnTheSwayingAnchor)
{
    startWave(40);
    for (NetRole* role : roles) {
        GameHud* hud = controllerOf(*role).getHud();
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->lineTexts[0], L"Wave 41");
        EXPECT_EQ(hud->lineTexts[1], L"The Replacements");
    }
    collect(censusOf(waveOf(server)));
    ASSERT_FALSE(HasFailure());

    std::vector<double> releasedAt(64, -1.0), cutAt(64, -1.0);
    std::vector<MoverBezier*> swoop(64, nullptr);
    float worst = 0.0f, minX = 1e9f, maxX = -1e9f;
    int settledChecks = 0;
    // The last chick is out at 1.5 s, cut at 4.5 s and in its slot at 6.5 s.
    while (sinceScript < 7.0 && !HasFailure()) {
        for (int i = 0; i < COLUMNS; ++i)
            for (int m = 0; m < SLOTS; ++m) {
                const size_t k = static_cast<size_t>((2 * i) * SLOTS + m);
                MoverController* mc = birds[k]->getMoverController();
                if (releasedAt[k] < 0.0 && out(i, 0, m)) {
                    releasedAt[k] = sinceScript - testFrameStep;
                    swoop[k] = dynamic_cast<MoverBezier*>(mc->getActiveMover());
                }
                if (swoop[k] && cutAt[k] < 0.0 && mc->getActiveMover() != swoop[k]) {
                    cutAt[k] = sinceScript;
                    EXPECT_NE(dynamic_cast<MoverPoint*>(mc->getActiveMover()), nullptr);
                    // Three fifths, and the frame or two it ran on as the held leg.
                    EXPECT_NEAR(swoop[k]->progress, 0.6f, 3 * 0.2f * static_cast<float>(testFrameStep));
                }
                // Fully blended: exactly in its slot in the anchor's frame.
                if (auto* slot = dynamic_cast<MoverPoint*>(mc->getActiveMover()); slot && slot->weight >= 1.0f) {
                    const Vector3 local = inFrameOf(flownAt(*birds[k]), *block);
                    worst = std::max(worst, std::hypot(local.x - WaveClassicSwoop::columnX(i),
                                                       local.y - WaveClassicSwoop::slotY(m)));
                    ++settledChecks;
                }
            }
        step();
        minX = std::min(minX, block->position.x);
        maxX = std::max(maxX, block->position.x);
    }
    ASSERT_FALSE(HasFailure());
    EXPECT_NEAR(minX, -100.0f, 1.0f);
    EXPECT_NEAR(maxX, 100.0f, 1.0f);
    EXPECT_GT(settledChecks, 32 * 25);
    EXPECT_LT(worst, 0.15f) << "the slot points travel as 16-bit floats";
    for (int i = 0; i < COLUMNS; ++i)
        for (int m = 0; m < SLOTS; ++m) {
            SCOPED_TRACE(testing::Message() << "column " << i << " slot " << m);
            const size_t k = static_cast<size_t>((2 * i) * SLOTS + m);
            // 0.5 s apart in whole frames, top slot first, every column alike.
            EXPECT_GE(releasedAt[k], 0.5 * m - 1e-9);
            EXPECT_LE(releasedAt[k], 0.5 * m + m * testFrameStep + 1e-9);
            EXPECT_EQ(releasedAt[k], releasedAt[static_cast<size_t>(m)]);
            EXPECT_GE(cutAt[k] - releasedAt[k], 3.0 - 1e-9);
            EXPECT_LE(cutAt[k] - releasedAt[k], 3.0 + 2 * testFrameStep);
            // Nothing of the chickens yet.
            EXPECT_FALSE(out(i, 1, m));
        }
}

TEST_F(WaveClassicSwoopTest, AColumnsChickensComeOnlyOnceItsChicksAreDeadAndChicksShotInOrderPayPeckingOrder)
{
    build();
    for (int m = 0; m < SLOTS; ++m)
        for (NetRole* role : roles) {
            auto* chicken = on<Chicken>(*role, bird(5, 1, m));
            ASSERT_NE(chicken, nullptr);
            EXPECT_EQ(chicken->skinFrame, 28 + 2 * m);
        }
    while (sinceScript < 2.0)
        step();
    const int planet = controllerOf(server).planet;
    EXPECT_EQ(scoreOf(*this), 0);
    // Column 3's chicks, in release order, one every few frames; three of
    // column 5's, out of order (the top one left alive).
    for (int m = 0; m < SLOTS; ++m) {
        EXPECT_FALSE(out(3, 1, 0)) << "a chick of the column still flies";
        killOnServer(bird(3, 0, m));
        if (m >= 1)
            killOnServer(bird(5, 0, SLOTS - m));
        for (int f = 0; f < 3; ++f)
            step();
    }
    std::vector<double> chickenOut(SLOTS, -1.0);
    const double killedAt = sinceScript;
    while (sinceScript < killedAt + 2.5) {
        step();
        for (int m = 0; m < SLOTS; ++m)
            if (chickenOut[m] < 0.0 && out(3, 1, m))
                chickenOut[m] = sinceScript - killedAt;
        for (int i = 0; i < COLUMNS; ++i) {
            if (i != 3) {
                for (int m = 0; m < SLOTS; ++m)
                    ASSERT_FALSE(out(i, 1, m)) << "column " << i;
            }
        }
    }
    for (int m = 0; m < SLOTS; ++m) {
        SCOPED_TRACE(m);
        ASSERT_GE(chickenOut[m], 0.0);
        EXPECT_NEAR(chickenOut[m] - chickenOut[0], 0.5 * m, m * testFrameStep + 1e-9);
    }
    // Every player got "Pecking order" for four kills in order, once.
    EXPECT_EQ(scoreOf(*this), 2 * BonusTable::pointsOf(EnemyGroup::SEQUENCE_BONUS, 4, planet));
    EXPECT_GT(BonusTable::pointsOf(EnemyGroup::SEQUENCE_BONUS, 4, planet), 0);
}
