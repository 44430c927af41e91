#pragma once
// What every bullet class shares: which target-list entries it may test,
// the off-screen removal, the firer's sequence and its numbers' copy.
#include "engine/core/Packet.h"

#include <cmath>
#include <cstddef>

class BasicLink;
struct Vector3;
class CollisionShape;
class GameObject;
class OvxBase;

namespace bullets {

// The shape of a target-list entry when a bullet may test it: a live,
// active shape on screen whose owner is live and not intangible; else null.
CollisionShape* candidateShape(BasicLink* entry);

// The first candidate of `targets` whose shape reaches within `extra` units
// of `position` (a point test at the current positions, in 3D, not swept);
// null for none.
CollisionShape* touchingShape(OvxBase& targets, const Vector3& position, float extra);

// Server: the visibility, computed at most once per engine frame (a hidden
// bullet keeps its last result); a bullet that is not visible is marked
// dead. True when it was.
bool removeOffScreen(GameObject& bullet);

// The firer's sequence around a launch, on every machine alike: register
// with the current role (no preset id), launch (the caller's body), post-
// replicate, post-spawn, then link under `layer` with the layer's networked
// insertion.
template <class Bullet, class Launch>
Bullet* fire(Bullet* bullet, OvxBase* layer, Launch&& launch);

// A bullet's numbers as 16-bit floats. On reading, true when every one
// arrived finite (the caller then takes them); one that is not finite fails
// the packet. False on writing.
template <size_t N>
bool replicateFinite(Packet& packet, float (&values)[N])
{
    for (float& v : values)
        packet.doFloat(v);
    if (packet.bWriting)
        return false;
    for (float v : values)
        if (!std::isfinite(v)) {
            packet.fail();
            return false;
        }
    return true;
}

void registerBullet(OvxBase* bullet);
void finishFiring(OvxBase* bullet, OvxBase* layer);

template <class Bullet, class Launch>
Bullet* fire(Bullet* bullet, OvxBase* layer, Launch&& launch)
{
    registerBullet(bullet);
    launch(*bullet);
    finishFiring(bullet, layer);
    return bullet;
}

} // namespace bullets
