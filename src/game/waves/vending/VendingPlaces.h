#pragma once
// The two place legs a vending member alternates between: the same leg
// twice, so each time one ends the next takes the member's place afresh
// from its group's live members, and those above a dead member close up.
class Enemy;
class PathObject;
class WaveScript;

namespace vendingPlaces {

// Two legs on `path` at place x `spacing`, relative to `anchor`, each
// blending in by easing 6 at `blendRate` over `seconds`.
void queue(WaveScript& s, Enemy& member, PathObject* path, float spacing, float blendRate, double seconds,
           Enemy* anchor);

} // namespace vendingPlaces
