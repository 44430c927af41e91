#pragma once
// What the three crab kinds share in their set-up and copies: the health,
// the tentacles made on every machine, the movement (a descent into place,
// then a sway left and right for ever) and the replicated cycle.
#include "engine/net/NetRole.h"
#include "game/bosses/crab/BossCrab.h"
#include "game/bosses/crab/CrabTentacle.h"

class Packet;

namespace crabkind {

struct Sway {
    float x;           // units either side of the middle
    float heightShare; // of the play field's height, above the middle
    float tangent;     // units, downwards at both knots
};

// A tentacle of `Kind` in the crab's frame, made on every machine and a
// member of the crab; `ref` holds it.
template <class Kind>
Kind* addTentacle(BossCrab& crab, ObjectRef& ref, float x, float y, float angle, int type)
{
    auto* t = new Kind;
    THEROLE->registerObject(t, 0);
    t->construct(Vector3(x, y, 0.0f), angle, type);
    t->netPostReplicateAll();
    t->netPostSpawnAll();
    crab.addMember(t);
    ref.set(t);
    return t;
}

// maxHealth and health `health` (the statistics count it too).
void setFullHealth(BossCrab& crab, int health);
// Placed half a field height above the top edge, then a 2 s descent to a
// quarter height above the middle, then the closed sway of `sway` at one lap
// in 8 s; the first two legs are dropped when done, the sway loops.
void startMoving(BossCrab& crab, const Sway& sway);
// The tentacle held by `ref`, when it is one of `Kind`.
template <class Kind>
Kind* tentacleOf(const ObjectRef& ref)
{
    return dynamic_cast<Kind*>(ref.target);
}
// The laser tentacle held by `ref` fires for `seconds`; anything else does
// nothing.
void fireLaser(const ObjectRef& ref, double seconds);
// After the body's part: the state (integer), its time (32-bit float), then
// the references. A state outside 0..lastState, a time that is not finite
// or a reference to anything but a tentacle fails the copy.
void replicateCycle(BossCrab& crab, Packet& packet, int lastState, ObjectRef* refs, int count);

} // namespace crabkind
