/*
 * Builds a pivot pair for the brood waves. A is spawned at (x, 0) with a looping random-hop mover
 * boxed round x. B is spawned onto A with LEVEL rotation, so whatever targets B rides A's position
 * without its turning.
 */
#include "game/waves/broods/WanderingPivot.h"

#include "game/enemies/droids/AnchorEnemy.h"
#include "game/objects/FlightModes.h"
#include "game/objects/movers/MoverRandomBezier.h"
#include "game/waves/WaveScript.h"

namespace {

constexpr float HOP_SPEED = 100.0f;    // units a second, not a rate
constexpr float HOP_TANGENT = 200.0f;  // units
constexpr float BOX_HALF_WIDTH = 0.25f; // half widths
constexpr float BOX_TOP = 0.8f;        // half heights

} // namespace

WanderingPivot spawnWanderingPivot(WaveScript& s, float x, float bottom)
{
    WanderingPivot p;
    p.wandering = s.spawnEnemy<AnchorEnemy>();
    s.setLoop(*p.wandering, loop::afterFirst(1));
    s.placeAt(*p.wandering, x, 0.0f, 0.0f);
    // The centre is x as a fraction of the half width: x = -halfW/2 gives -0.5, so the box runs
    // from -0.75 to -0.25.
    const float centre = x / s.halfWidth();
    auto* hop = s.make<MoverRandomBezier>([&](MoverRandomBezier& m) {
        m.setup(HOP_SPEED, false, centre - BOX_HALF_WIDTH, BOX_TOP, centre + BOX_HALF_WIDTH, bottom, HOP_TANGENT);
    });
    s.queue(*p.wandering, *hop);

    p.level = s.spawnEnemy<AnchorEnemy>();
    s.setRotationMode(*p.level, rotation::LEVEL);
    // The last argument places B relative to A, so B follows A's hops.
    s.placeAt(*p.level, 0.0f, 0.0f, 0.0f, p.wandering);
    return p;
}
