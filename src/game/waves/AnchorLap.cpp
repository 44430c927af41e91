/*
 * Spawns an anchor enemy and queues on it one closed two-knot Bezier loop, repeated for ever, with
 * the knots mirrored across x = 0.
 */
#include "game/waves/AnchorLap.h"

#include "game/enemies/droids/AnchorEnemy.h"
#include "game/objects/FlightModes.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/waves/WaveScript.h"

AnchorEnemy* spawnLappingAnchor(WaveScript& s, const AnchorLap& lap)
{
    auto* anchor = s.spawnEnemy<AnchorEnemy>();
    s.setRotationMode(*anchor, lap.rotationMode);
    s.setLoop(*anchor, loop::FOREVER);
    auto* loop = s.make<MoverBezier>([&](MoverBezier& m) { m.setSpeed(lap.lapsPerSecond, true); });
    loop->addKnot({lap.halfSpan, lap.y, 0.0f}, {0.0f, lap.rightTangentY, 0.0f});
    // The left tangent is the right one negated, so the path turns the same way at both ends.
    loop->addKnot({-lap.halfSpan, lap.y, 0.0f}, {0.0f, -lap.rightTangentY, 0.0f});
    loop->closePath();
    s.queue(*anchor, *loop);
    return anchor;
}
