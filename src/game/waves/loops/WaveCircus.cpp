/*
 * Builds six trains of birds that come in beyond a side edge, circle a loop carried in turn by
 * three pivot enemies and fly out past the opposite edge to be removed. The loops and pivots are
 * made first, since every bird's legs refer to them. Trains join one capped release group
 * alternately side 0 then side 1, and each train is a timed release group whose birds get their
 * full move queue when made.
 */
#include "game/waves/loops/WaveCircus.h"

#include "engine/net/NetRole.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/objects/EnemyGroupCappedRelease.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/FlightModes.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverOnPath.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"

#include <cmath>

DEFINE_WAVE_CLASS(WaveCircus)
DEFINE_WAVE_MESSAGE(WaveCircus, CreateWave, 0xce379806u)

namespace {

constexpr float PI = 3.1415927f;
constexpr float LOOP = 100.0f;       // units, the loops' radius
constexpr float LOOP_RATE = 0.4f;    // laps a second
constexpr float BIRD_SPACING = 0.1f; // laps between neighbours
constexpr float PIVOT_SWING = 60.0f; // units up or down from H/8
constexpr int PIVOTS = 3;            // a side's
constexpr int MAX_TRAINS = 2;        // in the air at once
constexpr int PAIRS = 3;
constexpr int MIN_TRAIN = 8;
constexpr int TRAIN_SPREAD = 13; // the draw: 8 to 20 birds
constexpr double BIRD_INTERVAL = 0.25; // seconds
constexpr float BLEND_RATE = 0.3f; // per second
constexpr double LEG = 4.0;        // seconds
constexpr float EDGE = 1.1f;       // half widths out
constexpr float ENTRY_Y = 100.0f;  // units below (side 0) or above (side 1)
constexpr int LOOK_AT_PLAYER = 2;

} // namespace

WaveCircus::WaveCircus()
{
    applyIndexedSettings(*this);
}

void WaveCircus::local_createWave()
{
    WaveScript s;
    const float halfW = s.halfWidth(), H = 2.0f * s.halfHeight();

    // One loop a side; side 1's runs the other way, its headings turned.
    PathObject* loops[2];
    for (int p = 0; p < 2; ++p) {
        const float side = p == 0 ? 1.0f : -1.0f;
        loops[p] = s.spawnInto<PathObject>(
            s.pathLayer(), [&](PathObject& o) { o.setMotion(0, LOOP_RATE * side, p == 0 ? 0.0f : PI); });
        // Four knots a quarter turn apart on a circle of radius LOOP, with tangents half the
        // radius long pointing anticlockwise; closePath joins the last knot back to the first.
        const float h = LOOP / 2.0f;
        loops[p]->addKnot({LOOP, 0.0f, 0.0f}, {0.0f, h, 0.0f});
        loops[p]->addKnot({0.0f, LOOP, 0.0f}, {-h, 0.0f, 0.0f});
        loops[p]->addKnot({-LOOP, 0.0f, 0.0f}, {0.0f, -h, 0.0f});
        loops[p]->addKnot({0.0f, -LOOP, 0.0f}, {h, 0.0f, 0.0f});
        loops[p]->closePath();
    }

    AnchorEnemy* pivots[2 * PIVOTS];
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? 1.0f : -1.0f;
        for (int j = 0; j < PIVOTS; ++j) {
            // t runs 0, 0.5, 1. Side 0 puts pivots at x = -halfW/2, 0, +halfW/2 with y = H/8 + 60,
            // H/8 - 60, H/8 + 60; side 1 mirrors x and, with the added PI, flips y.
            const float t = static_cast<float>(j) / 2.0f;
            AnchorEnemy* pivot = s.spawnEnemy<AnchorEnemy>();
            s.placeAt(*pivot, side * (-halfW / 2.0f + t * halfW),
                      H / 8.0f + PIVOT_SWING * std::cos(2.0f * PI * t + static_cast<float>(i) * PI), 0.0f);
            pivots[PIVOTS * i + j] = pivot;
        }
    }

    auto* cap = s.spawnEnemy<EnemyGroupCappedRelease>([](EnemyGroupCappedRelease& g) { g.init(MAX_TRAINS); });

    for (int r = 0; r < PAIRS; ++r) {
        for (int i = 0; i < 2; ++i) {
            const float side = i == 0 ? 1.0f : -1.0f;
            auto* train = s.make<EnemyGroupTimedRelease>(
                [](EnemyGroupTimedRelease& g) { g.init(0.0, BIRD_INTERVAL, BIRD_INTERVAL); });
            cap->addMember(train);
            // One draw per train, made before its birds, so the script draws six times in all.
            const int n = MIN_TRAIN + THEROLE->netRandom.getI(TRAIN_SPREAD);
            for (int k = 0; k < n; ++k) {
                // Negative on side 0 and positive on side 1, matching the loops' opposite
                // directions: bird 4 of a side 0 train sits at -0.4, and the last of a 20-bird
                // train at -1.9.
                const float offset = -BIRD_SPACING * static_cast<float>(k) * side;
                Enemy* bird;
                if (k == 0) {
                    auto* leader = s.make<Chicken>([](Chicken& c) { c.init(); });
                    leader->setSkin(0, 0);
                    leader->setLookMode(LOOK_AT_PLAYER);
                    bird = leader;
                } else {
                    bird = s.make<Chick>([](Chick& c) { c.init(); });
                }
                train->addMember(bird);
                // Side 0 enters beyond the left edge 100 units below the centre line, side 1
                // beyond the right edge and as far above.
                s.placeAt(*bird, -side * EDGE * halfW, -ENTRY_Y * side, 0.0f);
                // Three 4 s legs on the side's own loop, each carried by the side's next pivot in
                // index order.
                for (int m = 0; m < PIVOTS; ++m) {
                    auto* leg = s.make<MoverOnPath>([&](MoverOnPath& o) { o.setup(loops[i], offset); });
                    leg->setTarget(pivots[PIVOTS * i + m]);
                    leg->setBlendIn(blend::LINEAR, BLEND_RATE);
                    leg->setDuration(LEG);
                    s.queue(*bird, *leg);
                }
                // Mirrors the entry in x at the same height, so each bird crosses the field before
                // removal.
                auto* exit = s.make<MoverPoint>(
                    [&](MoverPoint& o) { o.setPoint({side * EDGE * halfW, -ENTRY_Y * side, 0.0f}, 0.0f); });
                exit->setBlendIn(blend::LINEAR, BLEND_RATE);
                exit->setDuration(LEG);
                s.queue(*bird, *exit);
                s.queueRemoval(*bird);
            }
        }
    }
}
