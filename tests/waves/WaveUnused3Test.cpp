// The curtain wave that no wave number makes, built by its class record in
// a game of a server and two clients: its census, the columns' release and
// flight to their places, the chicks looping in step in their column's
// frame, a column dying alone once its chicks are dead, and the whole
// curtain shot down while every frame is compared.
#include "waves/WaveTargets.h"
#include "waves/WaveWorld.h"

#include "engine/core/RuntimeClass.h"
#include "game/enemies/chicks/Chick.h"
#include "game/flow/Wave.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/MoverController.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/ObjectHolder.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverLissajous.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The class id is only passed to makeWaveOfClass and expectUnnumberedEverywhere; nothing here
// derives from its value.
constexpr uint32_t CLASS_ID = 0x644c948bu;

// Column g's place: the twelve points -320 + 640 i / 11 from the outside in.
float placeX(int g)
{
    // Even g takes the left side and odd g its mirror, both walking inwards: g=2 gives -320 +
    // 640/11 = -261.82, and g=11 gives -(-320 + 5·640/11) = 29.09.
    const float side = g % 2 == 0 ? 1.0f : -1.0f;
    return side * (-320.0f + static_cast<float>(g / 2) / 11.0f * 640.0f);
}

// build must run before any other helper, because step, released and the tests all read the
// curtain, columns and chicks that it fills in.
struct WaveUnused3Test : WaveWorld {
    Wave* wave = nullptr; // the server's
    EnemyGroupTimedRelease* curtain = nullptr;
    // columns[g] and chicks[g] are parallel, so chicks[g] holds the chicks created after column g
    // and before column g+1.
    std::vector<EnemyGroup*> columns;
    std::vector<std::vector<Chick*>> chicks;
    WaveCensus made;
    // Seconds of play counted by step; build starts it one frame step in, not at zero.
    double sinceScript = 0.0;

    void makeWave()
    {
        wave = makeWaveOfClass(CLASS_ID);
    }
    void build()
    {
        makeWave();
        ASSERT_NE(wave, nullptr);
        made = censusOf(wave);
        sinceScript = testFrameStep;
        const auto groups = inLayer<EnemyGroupTimedRelease>(server, GameControllerFace::LAYER_PLAY);
        ASSERT_EQ(groups.size(), 1u);
        curtain = groups[0];
        // Objects are visited in UID order from just after the curtain, so each chick lands in the
        // last column seen; this relies on a column always being created before its chicks.
        for (int id = curtain->objectUID + 1; id < server.nextObjectUID; ++id) {
            OvxBase* o = server.lookupObject(id);
            if (auto* column = dynamic_cast<EnemyGroup*>(o)) {
                columns.push_back(column);
                chicks.emplace_back();
            } else if (auto* chick = dynamic_cast<Chick*>(o)) {
                chicks.back().push_back(chick);
            }
        }
        ASSERT_EQ(columns.size(), 12u);
    }
    void step()
    {
        // This runs on every step, before the frame, so attacks stay held for chicks that come
        // into play later.
        onServer([&] { holdAttacksUnder(controllerOf(server).getLayer(GameControllerFace::LAYER_PLAY)); });
        frame();
        sinceScript += testFrameStep;
    }
    // A queued column's parent is something other than the curtain; it counts as released from the
    // first frame its parent is the curtain.
    bool released(const EnemyGroup* column) const { return column->parent == curtain; }
    // Where the chick is in its column's frame.
    static Vector3 inColumn(const Chick& chick, const EnemyGroup& column)
    {
        // Rotating the offset by minus the column's z angle gives column-local axes. With a 90°
        // column, the offset (0, 10) becomes (10, 0).
        const float a = -column.rotation.z;
        const float dx = chick.position.x - column.position.x, dy = chick.position.y - column.position.y;
        return {dx * std::cos(a) - dy * std::sin(a), dx * std::sin(a) + dy * std::cos(a), 0.0f};
    }
};

} // namespace

TEST_F(WaveUnused3Test, ItsClassRecordMakesItWithoutBannerTextsOnEveryMachine)
{
    makeWave();
    ASSERT_NE(wave, nullptr);
    expectUnnumberedEverywhere(wave, CLASS_ID);
}

TEST_F(WaveUnused3Test, EveryMachineMakesTheCurtainWithoutSpawnsOrDraws)
{
    build();
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(made.count(EnemyGroupTimedRelease::classRecord), 1);
    EXPECT_EQ(made.count(EnemyGroup::classRecord), 12);
    EXPECT_EQ(made.count(Chick::classRecord), 96);
    EXPECT_EQ(made.count(MoverBezier::classRecord), 12);
    EXPECT_EQ(made.count(MoverPoint::classRecord), 96) << "one placed point per chick";
    EXPECT_EQ(made.count(MoverLissajous::classRecord), 96);
    EXPECT_EQ(made.count(MoverController::classRecord), 1 + 12 + 96);
    EXPECT_EQ(made.count(ObjectHolder::classRecord), 1 + 12 + 96 + 1) << "and the release group's queue node";
    EXPECT_EQ(made.count(CollisionShape::classRecord), 96);
    // The total is 628 objects, the per-class counts above plus 96 MoverPoints.
    EXPECT_EQ(static_cast<int>(made.created.size()), 1 + 12 + 96 + 12 + 96 + 96 + 109 + 110 + 96);
    EXPECT_EQ(made.draws, 0);
    EXPECT_EQ(made.spawnCommands, 0);
    for (size_t g = 0; g < columns.size(); ++g)
        EXPECT_EQ(chicks[g].size(), 8u);
}

TEST_F(WaveUnused3Test, ColumnsDropOneATenthApartToTheirPlacesFromBothSidesInwards)
{
    build();
    std::vector<double> releasedAt(columns.size(), -1.0), arrivedAt(columns.size(), -1.0);
    while (sinceScript < 4.5) {
        for (size_t g = 0; g < columns.size(); ++g) {
            if (releasedAt[g] < 0.0 && released(columns[g]))
                releasedAt[g] = sinceScript - testFrameStep;
            const Vector3 p = columns[g]->position;
            // A column counts as arrived only after release and only when it is within half a unit
            // of both its placeX and y = 60.
            if (releasedAt[g] >= 0.0 && arrivedAt[g] < 0.0 && std::abs(p.x - placeX(static_cast<int>(g))) < 0.5f &&
                std::abs(p.y - 60.0f) < 0.5f)
                arrivedAt[g] = sinceScript - testFrameStep;
        }
        step();
    }
    for (size_t g = 0; g < columns.size(); ++g) {
        SCOPED_TRACE(g);
        ASSERT_GE(releasedAt[g], 0.0);
        if (g > 0) {
            EXPECT_GE(releasedAt[g] - releasedAt[g - 1], 0.1 - 1e-9);
            // Releases are at least 0.1 s apart, and at most one frame later than that, because a
            // release can only show up on a frame boundary.
            EXPECT_LE(releasedAt[g] - releasedAt[g - 1], 0.1 + testFrameStep + 1e-9);
        }
        // 1 / 0.35 s to its place, easing in and out: it arrives about then.
        ASSERT_GE(arrivedAt[g], 0.0) << "never reached " << placeX(static_cast<int>(g));
        // 1 / 0.35 is about 2.857 s.
        EXPECT_NEAR(arrivedAt[g] - releasedAt[g], 1.0 / 0.35, 0.15);
        EXPECT_NEAR(columns[g]->position.x, placeX(static_cast<int>(g)), 0.5f) << "and stays";
        EXPECT_NEAR(columns[g]->position.y, 60.0f, 0.5f);
    }
    EXPECT_NEAR(placeX(2), -261.82f, 0.01f);
    EXPECT_NEAR(placeX(11), 29.09f, 0.01f);
}

TEST_F(WaveUnused3Test, EachColumnsChicksLoopInStepRoundTheirZigzagFourSecondsALoop)
{
    build();
    while (sinceScript < 4.0)
        step();
    // The offsets from the zigzag's places, per chick, now and a loop later.
    auto offsets = [&] {
        std::vector<std::vector<Vector3>> out(columns.size());
        for (size_t g = 0; g < columns.size(); ++g)
            for (size_t k = 0; k < chicks[g].size(); ++k) {
                const Vector3 local = inColumn(*chicks[g][k], *columns[g]);
                // The zigzag alternates x between 0 and 20 and spreads y evenly from -120 (k = 0)
                // to 120 (k = 7), in steps of about 34.3.
                const float x = k % 2 == 0 ? 0.0f : 20.0f;
                const float y = -120.0f + static_cast<float>(k) / 7.0f * 240.0f;
                out[g].push_back({local.x - x, local.y - y, 0.0f});
            }
        return out;
    };
    const auto now = offsets();
    while (sinceScript < 8.0)
        step();
    const auto later = offsets();
    for (size_t g = 0; g < columns.size(); ++g)
        for (size_t k = 0; k < chicks[g].size(); ++k) {
            SCOPED_TRACE(testing::Message() << "column " << g << " chick " << k);
            // Every chick is compared with chick 0 of the same column, so the check fails if any
            // chick's loop is out of phase.
            EXPECT_NEAR(now[g][k].x, now[g][0].x, 0.5f) << "in step with the column's first";
            EXPECT_NEAR(now[g][k].y, now[g][0].y, 0.5f);
            // The bound 10√2 is about 14.14, the corner of a square of half-side 10.
            EXPECT_LE(std::hypot(now[g][k].x, now[g][k].y), 10.0f * std::sqrt(2.0f) + 0.5f) << "a loop of radius 10";
            // These readings come 4 s apart, from sinceScript 4.0 and 8.0.
            EXPECT_NEAR(later[g][k].x, now[g][k].x, 0.5f) << "a loop every 4 s";
            EXPECT_NEAR(later[g][k].y, now[g][k].y, 0.5f);
        }
}

TEST_F(WaveUnused3Test, AColumnWhoseChicksAreDeadDiesAloneAndTheCurtainHoldsTheWaveUntilItsLastRelease)
{
    build();
    // Ids are kept because the column pointers dangle once their objects die.
    std::vector<int> columnIds; // the columns die during the test
    for (EnemyGroup* column : columns)
        columnIds.push_back(column->objectUID);
    // While columns wait, the wave is not over even with no chick in play.
    bool bFinishedEarly = false;
    while (sinceScript < 1.5) {
        step();
        onServer([&] {
            // Every frame until 1.5 s, each chick in play is killed unless its parent is column
            // 11. The loop also ORs isFinished across all these frames.
            for (Enemy* e : targetsUnder(controllerOf(server).getLayer(GameControllerFace::LAYER_PLAY)))
                if (dynamic_cast<Chick*>(e) && static_cast<OvxBase*>(e->parent)->objectUID != columnIds[11])
                    e->kill(nullptr);
            bFinishedEarly = bFinishedEarly || wave->isFinished();
        });
    }
    EXPECT_FALSE(bFinishedEarly);
    while (sinceScript < 2.5)
        step();
    // Column 11, the last, lost none: it lives while every other is gone.
    const int lastId = columnIds[11];
    for (size_t g = 0; g < 11; ++g)
        for (NetRole* role : roles)
            EXPECT_EQ(role->lookupObject(columnIds[g]), nullptr) << "column " << g;
    for (NetRole* role : roles)
        EXPECT_NE(role->lookupObject(lastId), nullptr);
    // Only column 11's eight chicks are left as targets.
    EXPECT_EQ(targetsUnder(controllerOf(server).getLayer(GameControllerFace::LAYER_PLAY)).size(), 8u);

    // The last eight, one after another: then the wave is over.
    while (!HasFailure() && sinceScript < 10.0) {
        const auto left = targetsUnder(controllerOf(server).getLayer(GameControllerFace::LAYER_PLAY));
        if (left.empty())
            break;
        killOnServer(left.front());
        step();
        step();
    }
    // One more frame, so that the last column's death has reached every role before it is looked
    // up.
    step();
    for (NetRole* role : roles)
        EXPECT_EQ(role->lookupObject(lastId), nullptr);
    onServer([&] { EXPECT_TRUE(wave->isFinished()); });
}
