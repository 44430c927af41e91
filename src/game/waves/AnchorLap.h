#pragma once
// A formation's invisible centre swaying on a closed lap of two knots, at
// (+halfSpan, y) and (-halfSpan, y), their tangents straight up and down: the
// anchor starts on the right knot, turns through the tangent there, crosses
// to the left knot, turns back and repeats for ever (loop::FOREVER). Its members'
// legs take it as their target, so the block sways with it.
#include "game/objects/FlightModes.h"

class AnchorEnemy;
class WaveScript;

struct AnchorLap {
    float halfSpan = 100.0f;    // units either side of x = 0
    float y = 0.0f;             // units
    float rightTangentY = 0.0f; // the tangent at the right knot; the left's is its opposite
    float lapsPerSecond = 0.0f;
    int rotationMode = rotation::LEVEL; // the anchor controller's
};

// The anchor spawned into the enemy layer, then its lap (one Bezier leg
// queued on it): two ids.
AnchorEnemy* spawnLappingAnchor(WaveScript& s, const AnchorLap& lap);
