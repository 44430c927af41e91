// The invader run of planet 6 on a server and two clients: the fly-by's
// and the crossing's formations replayed from the generator, the block's
// march and dives, the banners by variant, and every wave number played to
// its end, every frame compared.
#include "waves/CensusObjects.h"
#include "waves/WaveWorld.h"

#include "engine/net/NetRandom.h"
#include "game/enemies/invaders/Invader.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/Wave.h"
#include "game/objects/BezierSegment.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/MoverController.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/waves/invaders/WaveInvaderCrossing.h"
#include "game/waves/invaders/WaveInvaderFlyby.h"
#include "game/waves/invaders/WaveInvaders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The census entries whose parent is `parent`, of that class.
template <class T>
std::vector<T*> childrenOf(WaveWorld& w, const WaveCensus& census, int parentId)
{
    std::vector<T*> out;
    for (const CensusEntry& e : census.created)
        if (e.parentId == parentId)
            if (auto* t = dynamic_cast<T*>(w.server.lookupObject(e.id)))
                out.push_back(t);
    return out;
}

std::vector<Vector3> knotsOf(const MoverBezier& m)
{
    // Collects the first knot, then each segment's end in list order, so a path of k segments
    // yields k+1 points: the fly-by expects 2 and the crossing 4.
    std::vector<Vector3> out{m.path.firstKnot};
    for (BasicLink* c = m.path.segments.firstChild; c; c = c->next)
        out.push_back(static_cast<BezierSegment*>(static_cast<OvxBase*>(c))->end);
    return out;
}

// Depth-first over the list's children: each child is tried as an Invader before it is tried as an
// EnemyGroup. A dead invader, or one at zero health, is passed over, and groups are searched in
// place. Returns nullptr when nothing in the tree is still in play.
Invader* firstInvaderInPlay(OvxBase& list)
{
    for (BasicLink* c = list.firstChild; c; c = c->next) {
        auto* o = static_cast<OvxBase*>(c);
        if (auto* t = dynamic_cast<Invader*>(o); t && !t->bDead && t->health > 0)
            return t;
        if (auto* g = dynamic_cast<EnemyGroup*>(o))
            if (Invader* t = firstInvaderInPlay(*g))
                return t;
    }
    return nullptr;
}

// The generator's words as getF and getI turn them, outside a script.
float drawF(NetRandom& r, float x) { return NetRandom::scaleDraw(r.next(), x); }
// Each call takes exactly one generator word, as drawF does, so the tests' draw counts match the
// census; n must be above zero.
int drawI(NetRandom& r, int n) { return static_cast<int>(r.next() % static_cast<uint32_t>(n)); }

// Zeroes both attack interval bounds on every Enemy and recurses into each EnemyGroup, so invaders
// nested in formations are reached too.
void holdFireIn(OvxBase& list)
{
    for (BasicLink* c = list.firstChild; c; c = c->next) {
        auto* o = static_cast<OvxBase*>(c);
        if (auto* e = dynamic_cast<Enemy*>(o))
            e->attackIntervalMin = e->attackIntervalMax = 0.0;
        if (dynamic_cast<EnemyGroup*>(o))
            holdFireIn(*o);
    }
}

struct InvaderWavesTest : WaveWorld {
    // The invaders sit in their groups: the fire of every enemy held.
    void holdAllFire()
    {
        // Runs on each role's controller; a controller without a play layer is skipped.
        everywhere([](GameController& gc) {
            if (OvxBase* play = gc.getLayer(GameControllerFace::LAYER_PLAY))
                holdFireIn(*play);
        });
    }
    // Qualified so the state read is the one OvxBase holds, not any other member of that name.
    int stateOf(NetRole& role) { return controllerOf(role).OvxBase::state; }
};

// A wave number with the variant that wave is expected to run as; the test name shows only the
// wave.
struct VariantCase {
    int wave;
    int variant;
};
std::string waveName(const ::testing::TestParamInfo<VariantCase>& p) { return "Wave" + std::to_string(p.param.wave); }

} // namespace

// --- The fly-by ---

struct FlybyTest : InvaderWavesTest, ::testing::WithParamInterface<VariantCase> {};

TEST_P(FlybyTest, FormationsFollowTheirDrawnSCurvesAsArrowheads)
{
    const VariantCase& c = GetParam();
    const WaveCensus census = this->census(c.wave);
    // Stops here if the census run itself failed, since every later lookup depends on it.
    ASSERT_FALSE(HasFailure());
    // A copy of the generator as it stood before the wave, so replaying the same draws in the same
    // order reproduces each formation's numbers.
    NetRandom replay = census.randomBefore;
    const auto formations = censusObjectsOfExactly<EnemyGroup>(*this, census);
    const auto paths = censusObjectsOfExactly<MoverBezier>(*this, census);
    ASSERT_EQ(formations.size(), 16u);
    ASSERT_EQ(paths.size(), 16u);
    // Formation size by variant: 0 gives 1 invader, 1 gives 3, and 2 gives 6.
    const size_t size = c.variant == 0 ? 1 : c.variant == 1 ? 3 : 6;
    int draws = 0;
    for (size_t n = 0; n < 16; ++n) {
        const float s = drawF(replay, 150.0f) + 50.0f;
        const float b = drawF(replay, 1.8f) - 0.9f;
        float x = drawF(replay, 1.8f) - 0.9f;
        draws += 3;
        // The end x is redrawn until it lies at least 0.4 from the start, which at a scale of 400
        // is the 160 units checked below. Each redraw is counted, so one draw too many or too few
        // in the wave fails the total at the end.
        while (std::fabs(static_cast<double>(b) - x) < 0.4) {
            x = drawF(replay, 1.8f) - 0.9f;
            ++draws;
        }
        EXPECT_GE(std::fabs(b - x) * 400.0f, 160.0f - 1e-3f);
        for (NetRole* role : roles) {
            auto* path = on<MoverBezier>(*role, paths[n]);
            ASSERT_NE(path, nullptr);
            EXPECT_NEAR(path->speed, s, 0.2f) << "units a second, no rate";
            EXPECT_FALSE(path->bRateGiven);
            const std::vector<Vector3> knots = knotsOf(*path);
            ASSERT_EQ(knots.size(), 2u);
            // Each path is one segment, from x = b·400 at y 276 down to x = x·400 at y −358.8.
            EXPECT_NEAR(knots[0].x, b * 400.0f, 0.5f);
            EXPECT_NEAR(knots[0].y, 276.0f, 0.5f);
            EXPECT_NEAR(knots[1].x, x * 400.0f, 0.5f);
            EXPECT_NEAR(knots[1].y, -358.8f, 0.5f);
        }
        const auto members = childrenOf<Invader>(*this, census, formations[n]->objectUID);
        ASSERT_EQ(members.size(), size) << "formation " << n;
        for (Invader* i : members)
            EXPECT_EQ(i->alienType, 5);
    }
    // Every draw the wave made is accounted for by the replay: none left over, none extra.
    EXPECT_EQ(draws, census.draws);
    for (NetRole* role : roles)
        EXPECT_EQ(waveOf(*role)->subtitleText, 1525 + c.variant);
}

// The three fly-by waves, one for each variant, in the order 0, 1, 2.
INSTANTIATE_TEST_SUITE_P(Waves, FlybyTest,
                         ::testing::Values(VariantCase{61, 0}, VariantCase{64, 1}, VariantCase{67, 2}), waveName);

TEST_F(InvaderWavesTest, FlybyLeaderShotLeavesTheOthersAtTheirOffsets)
{
    const WaveCensus census = this->census(67);
    holdAllFire();
    const auto formations = censusObjectsOfExactly<EnemyGroup>(*this, census);
    // The first formation has six members in variant 2; its first member is the leader.
    EnemyGroup* f = formations[0];
    const auto members = childrenOf<Invader>(*this, census, f->objectUID);
    ASSERT_EQ(members.size(), 6u);
    frames(30);
    // The leader is killed on the server only; the clients must follow through replication during
    // the next 60 frames.
    onServer([&] { members[0]->kill(nullptr); });
    frames(60);
    // Slot offsets from the group's position, in rows of 1, 2 and 3: for example, slot 3 sits at
    // (−60, 120).
    const float dx[] = {0, -30, 30, -60, 0, 60}, dy[] = {0, 60, 60, 120, 120, 120};
    for (NetRole* role : roles) {
        auto* group = on<EnemyGroup>(*role, f);
        ASSERT_NE(group, nullptr);
        EXPECT_FALSE(group->bDead);
        for (size_t i = 1; i < 6; ++i) {
            auto* inv = on<Invader>(*role, members[i]);
            ASSERT_NE(inv, nullptr);
            // Drawn on a grid of 10: a grid step off at most.
            EXPECT_NEAR(inv->position.x, group->position.x + dx[i], Invader::GRID);
            EXPECT_NEAR(inv->position.y, group->position.y + dy[i], Invader::GRID);
        }
    }
}

TEST_F(InvaderWavesTest, FlybySubtitleOnlyForVariantsZeroToTwo)
{
    startWave(61);
    // −1 and 3 lie outside the range, so they must leave the subtitle at 0.
    for (const int v : {-1, 0, 1, 2, 3}) {
        everywhere([v](GameController& gc) {
            auto* wave = static_cast<Wave*>(gc.currentWave.target);
            wave->local_setVariant(v);
            // Cleared before each restart, so a value left from the previous variant cannot pass
            // the check.
            wave->subtitleText = 0;
            wave->start();
        });
        for (NetRole* role : roles)
            EXPECT_EQ(waveOf(*role)->subtitleText, v >= 0 && v <= 2 ? 1525 + v : 0) << "variant " << v;
    }
}

// --- The crossing ---

struct CrossingTest : InvaderWavesTest, ::testing::WithParamInterface<VariantCase> {};

TEST_P(CrossingTest, TracksJogAtTheirDrawnColumnAndAlternateFromTheSecondVariant)
{
    const VariantCase& c = GetParam();
    const WaveCensus census = this->census(c.wave);
    ASSERT_FALSE(HasFailure());
    NetRandom replay = census.randomBefore;
    auto groups = censusObjectsOfExactly<EnemyGroupTimedRelease>(*this, census);
    ASSERT_EQ(groups.size(), 13u);
    // The alien type for each of the 12 tracks, cycling with period 5; the census holds 13
    // timed-release groups, but only 12 tracks are drawn.
    const int types[] = {6, 0, 1, 2, 3, 6, 0, 1, 2, 3, 6, 0};
    // Variant 0 gives 620, 1 gives 800, and 2 gives 980.
    const int health = 620 + 180 * c.variant; // 500 + 60 x the wave within the planet
    const auto invaders = censusObjectsOfExactly<Invader>(*this, census);
    const auto paths = censusObjectsOfExactly<MoverBezier>(*this, census);
    ASSERT_EQ(invaders.size(), paths.size());
    size_t next = 0;
    int draws = 0;
    for (int i = 0; i < 12; ++i) {
        // The track's invader count runs from 1 up to 3·(variant+1): at most 3 in variant 0, and
        // at most 9 in variant 2.
        const int n = drawI(replay, 3 * (c.variant + 1)) + 1;
        const float x0 = drawF(replay, 640.0f) - 320.0f;
        const float y1 = drawF(replay, 336.0f) - 120.0f;
        float y2 = drawF(replay, 336.0f) - 120.0f;
        draws += 4;
        // y2 is redrawn until the jog is at least 48; as with the fly-by, each extra draw is
        // counted.
        while (std::fabs(static_cast<double>(y1) - y2) < 48.0) {
            y2 = drawF(replay, 336.0f) - 120.0f;
            ++draws;
        }
        // Variant 0 runs every track with d = −1; later variants use −1 on even tracks and +1 on
        // odd ones, so track 1 of variant 1 goes from x −440 to +440.
        const float d = c.variant == 0 || i % 2 == 0 ? -1.0f : 1.0f;
        EXPECT_EQ(WaveInvaderCrossing::direction(c.variant, i), d);
        // A track's invaders wait in its queue: the next n made, in order,
        // each with its one path.
        ASSERT_LE(next + static_cast<size_t>(n), invaders.size()) << "track " << i;
        for (int j = 0; j < n; ++j, ++next) {
            Invader* inv = invaders[next];
            MoverBezier* path = paths[next];
            for (NetRole* role : roles) {
                auto* copy = on<Invader>(*role, inv);
                ASSERT_NE(copy, nullptr);
                EXPECT_EQ(copy->alienType, types[i]);
                EXPECT_EQ(copy->health, health);
                auto* leg = on<MoverBezier>(*role, path);
                ASSERT_NE(leg, nullptr);
                const std::vector<Vector3> k = knotsOf(*leg);
                ASSERT_EQ(k.size(), 4u);
                // Each path enters from one side at y1, reaches the column x0, jogs at that column
                // to y2, and leaves on the other side, all mirrored by d.
                EXPECT_NEAR(k[0].x, -d * 440.0f, 0.5f);
                EXPECT_NEAR(k[1].x, d * x0, 0.5f);
                EXPECT_NEAR(k[2].x, d * x0, 0.5f);
                EXPECT_NEAR(k[3].x, d * 440.0f, 0.5f);
                EXPECT_NEAR(k[0].y, y1, 0.5f);
                EXPECT_NEAR(k[1].y, y1, 0.5f);
                EXPECT_NEAR(k[2].y, y2, 0.5f);
                EXPECT_NEAR(k[3].y, y2, 0.5f);
                EXPECT_GE(std::fabs(k[2].y - k[1].y), 47.5f) << "a jog of at least 48";
                // Unlike the fly-by, these paths are timed by a given rate rather than by a speed
                // in units.
                EXPECT_TRUE(leg->bRateGiven);
                EXPECT_FLOAT_EQ(leg->speed, 0.125f);
            }
        }
    }
    // The tracks together consume every invader made, with none left unassigned.
    EXPECT_EQ(next, invaders.size());
    EXPECT_EQ(draws, census.draws);
    for (NetRole* role : roles)
        EXPECT_EQ(waveOf(*role)->subtitleText, c.variant > 0 ? 1523 : 0);
}

INSTANTIATE_TEST_SUITE_P(Waves, CrossingTest,
                         ::testing::Values(VariantCase{62, 0}, VariantCase{65, 1}, VariantCase{68, 2}), waveName);

// --- The block ---

TEST_F(InvaderWavesTest, BlockMarchesTheZigzagAtItsPathsPaceWithTheInvadersInPlace)
{
    const WaveCensus census = this->census(60);
    holdAllFire();
    const auto blocks = censusObjectsOfExactly<EnemyGroup>(*this, census);
    ASSERT_EQ(blocks.size(), 1u);
    EnemyGroup* block = blocks[0];
    const auto invaders = censusObjectsOfExactly<Invader>(*this, census);
    ASSERT_EQ(invaders.size(), 24u);
    // One second of blend onto the path, then 15.6 units a second along the
    // first row (y 192), joined about 15.6 right of its start.
    frames(60);
    // After 60 frames, one second has passed, and the block has just joined the row.
    EXPECT_NEAR(block->position.x, -100.0f + 15.6f, 1.0f);
    EXPECT_NEAR(block->position.y, 192.0f, 0.5f);
    frames(120);
    // By frame 180, two more seconds of travel at 15.6 add 31.2: −100 + 15.6 + 31.2 = −100 +
    // 3·15.6.
    EXPECT_NEAR(block->position.x, -100.0f + 3 * 15.6f, 1.0f);
    for (NetRole* role : roles) {
        auto* b = on<EnemyGroup>(*role, block);
        ASSERT_NE(b, nullptr);
        // The invaders are laid out as 6 columns r by 4 rows k at index r·4 + k. Column 0 sits 250
        // left of the block and column 5 sits 250 right of it, and rows step 60 down from the
        // block's y.
        for (int r = 0; r < 6; ++r)
            for (int k = 0; k < 4; ++k) {
                auto* inv = on<Invader>(*role, invaders[static_cast<size_t>(r * 4 + k)]);
                ASSERT_NE(inv, nullptr);
                EXPECT_EQ(inv->alienType, 0);
                EXPECT_NEAR(inv->position.x, b->position.x + 100.0f * r - 250.0f, Invader::GRID);
                EXPECT_NEAR(inv->position.y, b->position.y - 60.0f * k, Invader::GRID);
            }
    }
    // 12.8 s a row: the first step down ends 16 s after the script.
    frames(60 * 16 - 180);
    // The row ends at x 100, and the step down lowers y by 50, from 192 to 142.
    EXPECT_NEAR(block->position.x, 100.0f, 1.0f);
    EXPECT_NEAR(block->position.y, 142.0f, 1.0f);
}

TEST_F(InvaderWavesTest, DivingInvaderFallsToItsColumnAndFliesBackIntoTheBlock)
{
    const WaveCensus census = this->census(63);
    holdAllFire();
    const auto invaders = censusObjectsOfExactly<Invader>(*this, census);
    ASSERT_EQ(invaders.size(), 24u);
    const auto blocks = censusObjectsOfExactly<EnemyGroup>(*this, census);
    ASSERT_EQ(blocks.size(), 1u);
    // Column 1, top row: waits 4 s, dives 4 s, jumps in 0.1 s, flies home
    // in 4 s.
    Invader* inv = invaders[4];
    EXPECT_EQ(inv->alienType, 4);
    EXPECT_EQ(invaders[3]->alienType, 1);
    frames(60 * 3);
    EXPECT_NEAR(inv->position.y, blocks[0]->position.y, Invader::GRID) << "still in the block";
    // At 8 s, the 4 s wait plus the 4 s dive have ended, leaving the invader at the bottom of its
    // column.
    frames(60 * 5);
    for (NetRole* role : roles) {
        auto* copy = on<Invader>(*role, inv);
        ASSERT_NE(copy, nullptr);
        // Column 1's offset is 100·1 − 250 = −150.
        EXPECT_NEAR(copy->position.x, -150.0f, Invader::GRID) << "the column's x as if the block were at 0";
        EXPECT_NEAR(copy->position.y, -276.0f, Invader::GRID);
    }
    // The row below waits six seconds longer: 10 s in column 1.
    frames(60 * 2 - 6);
    // Index 5 is column 1, second row, whose dive begins only at 10 s.
    EXPECT_NEAR(invaders[5]->position.y, blocks[0]->position.y - 60.0f, Invader::GRID)
        << "the second row still in the block at 9.9 s";
    // The total is 594 + 132 = 726 frames, which is 12.1 s: 4 s waiting, 4 s diving, 0.1 s jumping
    // and 4 s flying home.
    frames(12 + 60 * 2);
    for (NetRole* role : roles) {
        auto* copy = on<Invader>(*role, inv);
        auto* b = on<EnemyGroup>(*role, blocks[0]);
        ASSERT_NE(copy, nullptr);
        EXPECT_NEAR(copy->position.x, b->position.x - 150.0f, Invader::GRID) << "home again";
        EXPECT_NEAR(copy->position.y, b->position.y, Invader::GRID);
    }
}

// --- Every number played whole ---

struct InvaderRun {
    int wave;
    bool bKill;
    double limit; // seconds of play
};

struct InvaderRunTest : InvaderWavesTest, ::testing::WithParamInterface<InvaderRun> {};

TEST_P(InvaderRunTest, TheWholeWaveAgreesEveryFrameAndEndsTogether)
{
    const InvaderRun& c = GetParam();
    int kills = 0, frameNo = 0;
    // Play runs until the server reaches the wave-over state or the limit passes; the callback
    // runs once each frame.
    const double played = runCampaign(c.wave, GameController::STATE_WAVE_OVER, c.limit, [&](GameController& gc) {
        shieldShips();
        // Because of short-circuit evaluation, frameNo advances only in shooting runs, where every
        // sixth frame kills the first invader still in play.
        if (c.bKill && ++frameNo % 6 == 0)
            if (Invader* e = firstInvaderInPlay(*gc.getLayer(GameControllerFace::LAYER_PLAY))) {
                e->kill(nullptr);
                ++kills;
            }
    });
    // If this fails, played shows how far the run got before the limit.
    ASSERT_EQ(stateOf(server), GameController::STATE_WAVE_OVER) << "after " << played << " s";
    for (NetRole* role : {static_cast<NetRole*>(&first), static_cast<NetRole*>(&second)})
        EXPECT_EQ(stateOf(*role), GameController::STATE_WAVE_OVER);
    // The server's kill count must match the test's own shots exactly, so invaders removed at the
    // wave's end are never counted as kills.
    EXPECT_EQ(controllerOf(server).waveStats.enemiesKilled, kills);
    if (c.bKill)
        EXPECT_GT(kills, 10);
    else
        EXPECT_EQ(kills, 0) << "removed at the end, without kills";
}

// Each of the nine waves runs once, either shot or unshot; the name adds Shot or Unshot to the
// wave number.
INSTANTIATE_TEST_SUITE_P(Waves, InvaderRunTest,
                         ::testing::Values(InvaderRun{60, false, 140.0}, InvaderRun{63, true, 40.0},
                                           InvaderRun{66, true, 40.0}, InvaderRun{61, false, 60.0},
                                           InvaderRun{64, true, 60.0}, InvaderRun{67, true, 60.0},
                                           InvaderRun{62, false, 60.0}, InvaderRun{65, true, 60.0},
                                           InvaderRun{68, true, 60.0}),
                         [](const ::testing::TestParamInfo<InvaderRun>& param) {
                             return "Wave" + std::to_string(param.param.wave) +
                                    (param.param.bKill ? std::string("Shot") : std::string("Unshot"));
                         });
