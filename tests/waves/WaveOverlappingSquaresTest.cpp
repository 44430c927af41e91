// The overlapping squares (wave 102) on a server and two clients: the two
// grids of loops, who rides where, the riders of a loop half a lap apart
// whatever happens to the others, the turning directions, the top row
// leaving the wide view at the top of each lap; and the whole wave played
// to its end.
#include "waves/CensusObjects.h"
#include "waves/WaveTargets.h"
#include "waves/WaveWorld.h"

#include "game/enemies/astronauts/Astronaut.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chicks/Chick.h"
#include "game/flow/Wave.h"
#include "game/objects/BezierSegment.h"
#include "game/objects/Enemy.h"
#include "game/objects/MoverController.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverOnPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

constexpr double FRAME = 1.0 / 60.0;
constexpr int CHICK_LOOPS = 25;
constexpr int LOOPS = 25 + 16;
constexpr int CENTRE_LOOP = 2 * 5 + 2; // column 2, row 2 of the chicks' grid

// Loops by column, then row from the top: 5 x 5 centres 125 apart from
// (-250, 350), then 4 x 4 centres 125.33 apart from (-188, 288).
Vector3 centreOf(int loop)
{
    if (loop < CHICK_LOOPS)
        return {static_cast<float>(loop / 5) / 4.0f * 500.0f - 250.0f,
                350.0f - static_cast<float>(loop % 5) / 4.0f * 500.0f, 0.0f};
    const int n = loop - CHICK_LOOPS;
    return {static_cast<float>(n / 4) / 3.0f * 376.0f - 188.0f, 288.0f - static_cast<float>(n % 4) / 3.0f * 376.0f,
            0.0f};
}

// Where the rider's program holds it (a chicken's body bobs around that).
Vector3 programmeAt(const Enemy& rider)
{
    const MoverController* mc = rider.getMoverController();
    return mc ? mc->position : rider.position;
}

// Halfway between the loop's first knot (top right) and its third (bottom
// left), as the knots arrived.
Vector3 centreOfKnots(const PathObject& loop)
{
    const BasicLink* second = loop.path.segments.firstChild;
    const BasicLink* third = second ? second->next : nullptr;
    if (!third)
        return {};
    const Vector3 bottomLeft = static_cast<const BezierSegment*>(static_cast<const OvxBase*>(third))->end;
    return {(loop.path.firstKnot.x + bottomLeft.x) / 2.0f, (loop.path.firstKnot.y + bottomLeft.y) / 2.0f, 0.0f};
}

// The formation as the server made it: per loop, its two riders and legs.
struct Squares {
    std::vector<PathObject*> loops;
    std::vector<Enemy*> riders; // 2 per loop, loop by loop
    std::vector<MoverOnPath*> legs;

    Squares(WaveWorld& w, const WaveCensus& census)
    {
        loops = censusObjectsOf<PathObject>(w, census);
        for (Enemy* e : censusObjectsOf<Enemy>(w, census))
            riders.push_back(e);
        legs = censusObjectsOf<MoverOnPath>(w, census);
    }
};

struct OverlappingSquaresTest : WaveWorld {
    double since = 0.0;

    void untilSince(double seconds)
    {
        while (since + 1e-9 < seconds && !HasFailure()) {
            onServer([&] {
                shieldShips();
                holdAttacksUnder(controllerOf(server).getLayer(GameControllerFace::LAYER_PLAY));
            });
            frame();
            since += FRAME;
        }
    }
};

} // namespace

TEST_F(OverlappingSquaresTest, TwoGridsOfLoopsEachWithTwoRidersAndBothAstronautsOnTheCentreLoop)
{
    const WaveCensus census = this->census(102);
    ASSERT_FALSE(HasFailure());
    const Squares s(*this, census);
    ASSERT_EQ(s.loops.size(), static_cast<size_t>(LOOPS));
    ASSERT_EQ(s.riders.size(), 2u * LOOPS);
    ASSERT_EQ(s.legs.size(), 2u * LOOPS);
    for (NetRole* role : roles)
        EXPECT_FLOAT_EQ(controllerOf(*role).getPlayfieldBounds().top, 360.0f) << "the wide view";

    for (int l = 0; l < LOOPS; ++l) {
        SCOPED_TRACE(testing::Message() << "loop " << l);
        const PathObject* loop = s.loops[static_cast<size_t>(l)];
        const Vector3 c = centreOf(l);
        // Counter-clockwise from the top right corner, closed.
        // Knots travel as 16-bit floats.
        EXPECT_NEAR(loop->path.firstKnot.x, c.x + 50.0f, 0.07f);
        EXPECT_NEAR(loop->path.firstKnot.y, c.y + 50.0f, 0.07f);
        const Vector3 own = centreOfKnots(*loop);
        EXPECT_NEAR(own.x, c.x, 0.07f);
        EXPECT_NEAR(own.y, c.y, 0.07f);
        EXPECT_TRUE(loop->bLoop);
        EXPECT_EQ(loop->style, 2);
        EXPECT_NEAR(loop->speed, l < CHICK_LOOPS ? 0.1f : -0.1f, 1e-4f);
        const bool bChicks = l < CHICK_LOOPS;
        for (int k = 0; k < 2; ++k) {
            const size_t r = static_cast<size_t>(2 * l + k);
            const Enemy* rider = s.riders[r];
            const bool bAstronaut = l == CENTRE_LOOP;
            EXPECT_EQ(dynamic_cast<const Astronaut*>(rider) != nullptr, bAstronaut);
            EXPECT_EQ(dynamic_cast<const Chick*>(rider) != nullptr, bChicks && !bAstronaut);
            EXPECT_EQ(dynamic_cast<const Chicken*>(rider) != nullptr, !bChicks);
            EXPECT_EQ(s.legs[r]->getPathObject(), loop);
            EXPECT_NEAR(s.legs[r]->offset, (bChicks ? 0.0f : 0.125f) + 0.5f * static_cast<float>(k), 1e-4f);
            if (const auto* chicken = dynamic_cast<const Chicken*>(rider)) {
                EXPECT_EQ(chicken->bodySkin, Chicken::SKIN_STRIPES);
                EXPECT_EQ(chicken->lookMode, Chicken::LOOK_AT_PLAYER);
            }
        }
    }
    // The centre loop of the chicks' grid is the only one with astronauts.
    EXPECT_NEAR(centreOf(CENTRE_LOOP).x, 0.0f, 1e-3f);
    EXPECT_NEAR(centreOf(CENTRE_LOOP).y, 100.0f, 1e-3f);
}

TEST_F(OverlappingSquaresTest, RidersStayHalfALapApartWhateverHappensToTheOthersAndTheTopRowLeavesTheView)
{
    const WaveCensus census = this->census(102);
    since = FRAME;
    ASSERT_FALSE(HasFailure());
    const Squares s(*this, census);
    ASSERT_EQ(s.riders.size(), 2u * LOOPS);
    untilSince(5.5); // the 5 s blends are over

    // Shot: one rider of the top-left loop, the other of a chickens' loop,
    // both astronauts, and every rider of the chicks' right column.
    std::set<size_t> shot{0, 2 * 30 + 1, 2 * CENTRE_LOOP, 2 * CENTRE_LOOP + 1};
    for (int j = 0; j < 5; ++j)
        for (int k = 0; k < 2; ++k)
            shot.insert(static_cast<size_t>(2 * (4 * 5 + j) + k));
    std::vector<int> shotIds;
    for (size_t r : shot) {
        shotIds.push_back(s.riders[r]->objectUID);
        killOnServer(s.riders[r]);
    }
    untilSince(since + 3 * FRAME);
    for (const int id : shotIds)
        for (NetRole* role : roles) {
            const auto* copy = dynamic_cast<Enemy*>(role->lookupObject(id));
            EXPECT_TRUE(!copy || copy->bDead || copy->health <= 0) << "rider " << id;
        }

    // The top row's surviving riders (loop 5: column 1, row 0) leave the
    // view at the top once a lap.
    const float top = controllerOf(server).getPlayfieldBounds().top;
    const Enemy* topRider = s.riders[2 * 5];
    int exits = 0;
    bool bAbove = programmeAt(*topRider).y > top;
    float highest = 0.0f;
    std::vector<Vector3> before(s.riders.size());
    for (size_t r = 0; r < s.riders.size(); ++r)
        if (!shot.count(r))
            before[r] = programmeAt(*s.riders[r]);
    const double end = since + 20.0;
    while (since < end && !HasFailure()) {
        untilSince(since + FRAME);
        for (int l = 0; l < LOOPS; ++l) {
            const size_t a = static_cast<size_t>(2 * l), b = a + 1;
            const Vector3 c = centreOfKnots(*s.loops[static_cast<size_t>(l)]);
            for (size_t r : {a, b}) {
                if (shot.count(r))
                    continue;
                // The loop's own turn: counter-clockwise on the chicks' grid.
                const Vector3 p = programmeAt(*s.riders[r]), q = before[r];
                const float turn = (q.x - c.x) * (p.y - c.y) - (q.y - c.y) * (p.x - c.x);
                EXPECT_TRUE(l < CHICK_LOOPS ? turn > 0.0f : turn < 0.0f) << "loop " << l << " rider " << r;
                before[r] = p;
            }
            if (shot.count(a) || shot.count(b))
                continue;
            // Half a lap apart: opposite each other across the centre, on
            // every machine.
            for (NetRole* role : roles) {
                const auto* ra = on<Enemy>(*role, s.riders[a]);
                const auto* rb = on<Enemy>(*role, s.riders[b]);
                ASSERT_TRUE(ra && rb);
                const Vector3 pa = programmeAt(*ra), pb = programmeAt(*rb);
                EXPECT_NEAR(pa.x + pb.x, 2.0f * c.x, 0.05f) << "loop " << l;
                EXPECT_NEAR(pa.y + pb.y, 2.0f * c.y, 0.05f) << "loop " << l;
            }
        }
        const bool bNowAbove = programmeAt(*topRider).y > top;
        exits += bNowAbove && !bAbove ? 1 : 0;
        bAbove = bNowAbove;
        highest = std::max(highest, programmeAt(*topRider).y);
    }
    EXPECT_EQ(exits, 2) << "two laps of 10 s";
    EXPECT_NEAR(highest, 400.0f, 1.0f);
}

TEST_F(OverlappingSquaresTest, EveryMachineAgreesEveryFrameUntilTheLastRiderIsShot)
{
    int running = 0, kills = 0;
    const double played = runCampaign(102, GameController::STATE_WAVE_OVER, 60.0, [&](GameController& gc) {
        if (gc.OvxBase::state != GameController::STATE_WAVE_RUNNING)
            return;
        shieldShips();
        OvxBase* play = gc.getLayer(GameControllerFace::LAYER_PLAY);
        holdAttacksUnder(play);
        // The shooting starts once the riders are on their loops.
        if (running++ < 6 * 60 || running % 2 != 0)
            return;
        for (BasicLink* c = play->firstChild; c; c = c->next)
            if (auto* e = dynamic_cast<Enemy*>(static_cast<OvxBase*>(c)); e && !e->bDead && e->health > 0) {
                e->kill(nullptr);
                ++kills;
                break;
            }
    });
    ASSERT_FALSE(HasFailure());
    ASSERT_LT(played, 60.0) << "the wave did not end";
    EXPECT_EQ(kills, 82);
    for (NetRole* role : roles) {
        GameController& gc = controllerOf(*role);
        EXPECT_EQ(gc.OvxBase::state, GameController::STATE_WAVE_OVER) << "the wave ends in the same frame everywhere";
        EXPECT_EQ(gc.getLayer(GameControllerFace::LAYER_PLAY)->firstChild, nullptr);
        EXPECT_EQ(gc.getLayer(GameControllerFace::LAYER_WAVE)->firstChild, nullptr);
    }
}
