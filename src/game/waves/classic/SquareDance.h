#pragma once
// The square dance of the classic waves: one dancer's program of nine legs.
// An entry curve from `from`, leaving straight down and arriving at the
// slot moving up, cut short by its duration; then four corners on a circle
// of `radius` round the slot, from `firstCorner` (radians) a quarter turn
// each (`turn` +1 counter-clockwise, -1 clockwise), each reached by a point
// leg blending in over half a second and held by a half-second wait: one
// corner a second, a lap in 4 s. With the dancer's loop count 2 the entry
// runs once and the eight corner legs repeat for ever.
#include "engine/present/Math3D.h"

class Enemy;
class WaveScript;

struct SquareDance {
    Vector3 from;            // the entry's first knot
    float entryRate = 0.0f;  // path progress a second
    double entrySeconds = 0; // where the entry is cut
    float slotX = 0.0f, slotY = 0.0f;
    float radius = 0.0f;      // units
    float firstCorner = 0.0f; // radians
    float turn = 0.0f;        // +1 or -1
};

// The nine legs made and queued on the dancer, in this order: the entry,
// then a point and a wait per corner.
void queueSquareDance(WaveScript& s, Enemy& dancer, const SquareDance& dance);
