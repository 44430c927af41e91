#pragma once
// What both infinite chicks' cycles share: the wandering leg, and bolts fired
// from a point at a distance from the chick's centre.
#include "engine/present/Math3D.h"

class Enemy;
class OvxBase;

namespace infinichick {

// Server: a wander inside the upper play field, queued on the chick.
void queueWander(Enemy& chick);
// Every machine: a bolt of kind T launched from at + reach (cos a, sin a),
// linked into the bullet layer.
template <class T>
void fireBolt(const Vector3& at, float angle, float reach);
// "zap4" an octave down.
void playZap(const Vector3& at);

} // namespace infinichick
