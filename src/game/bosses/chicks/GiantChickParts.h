#pragma once
// What the giant chicks share (the chick boss and the body of the super and
// infinite chicks): the bent limbs, the bounce along the path, the head that
// follows the last hit, the copied bounce phase, the feathers of a hit and
// the end of the death.
#include "engine/present/Math3D.h"

#include <cstdint>

class Enemy;
class GameControllerFace;
class OvxBase;
class Packet;
class Quad;
class Renderable;
class Texture;

namespace giantchick {

// A limb that bends: its own strip of 16 segments (8 at low detail) cut
// from `source`'s frame, owned by the part. Nothing without a source.
void makeBentLimb(Renderable& part, Quad* source);
// The two wings at the shoulders, tilted by +-`angle` (radians), the second
// mirrored.
void placeWings(Renderable& first, Renderable& second, float angle);
// The path's tick; the bounce phase moved on by `rate` cycles a second; the
// boss `height` units below its path point at the phase's cosine and turned
// as the path. Returns the cosine.
float bounceAlongPath(Enemy& boss, float& phase, float rate, float height, double time, double dt);
// The head's frame for a hit reaction, shown; returns it.
int showHeadFrame(Renderable& head, Texture* sheet, float reaction);
// The bounce phase as a 16-bit float; a value outside [0, 1) fails the copy.
void replicatePhase(Packet& packet, float& phase);
// The attack cycle after the body's part: the state (varint), the time in
// it (16-bit float) and `counter` (varint). A state outside
// firstState..lastState, a time that is not finite or a counter outside
// 0..lastCount fails the copy.
void replicateAttackCycle(Enemy& boss, Packet& packet, int firstState, int lastState, int32_t& counter,
                          int lastCount);
// Clients: none to two feathers (high detail) of `kind` thrown off a hit at
// `hit`, away from `centre` and turned by `turn` radians.
void throwHitFeathers(const Vector3& centre, const Vector3& hit, int kind, float turn);
// Clients: the death's two flares at `at` (sized by `s`), its two sounds and
// this machine's jolt.
void endOfDeath(GameControllerFace& gc, OvxBase* effects, const Vector3& at, float s);

} // namespace giantchick
