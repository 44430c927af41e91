#pragma once
// What the enemies' shots share: the hit of the first ship a sphere meets,
// the sprite-sheet animation and its random start, and the sheets they are
// drawn from.
#include <cstdint>

class DamageSource;
class Packet;
class GameObject;
class Texture;
struct Vector3;

namespace hostile {

// A speed as a 16-bit float; a copy with one that is not finite is refused.
void replicateSpeed(Packet& packet, float& speed);

// The launch body's common steps on every machine: no owner, the position,
// the heading and, with `bTurn`, the z rotation along it.
void launchStraight(DamageSource& shot, const Vector3& at, float heading, bool bTurn);
// One tick's flight of a straight shot: along its heading at `speed`; on the
// server the first ship within `radius` is hit, then the off-screen rule.
void flyStraight(DamageSource& shot, float speed, float radius, double dt);

// Server: walks the player-shape list and hits (DamageSource::hit) the first
// candidate shape the sphere of `radius` at `at` meets; at most one per call.
// True when one was hit.
bool hitFirstShip(DamageSource& source, const Vector3& at, float radius);

// The sheet registered under `name`; a missing sheet is fatal (the data set
// lacks it).
Texture* sheetNamed(const wchar_t* name);
// The number of skins of a sheet (0 for none).
int skinCount(const Texture* sheet);
// `index` clamped into the sheet's skins, with a log line naming `what` when
// it had to be; 0 for an empty sheet.
int32_t clampIntoSheet(const Texture* sheet, int32_t index, const wchar_t* what);

// A start in [0, 1) from the private effects generator.
float randomPhase();
// Advances `phase` by rate x dt (wrapped into [0, 1)) and shows the sheet's
// frame for it, refreshing the transform when the skin changes. With
// `backAndForth` the frames run forwards and back once per cycle. Nothing
// without a sheet.
void animateSheet(GameObject& object, const Texture* sheet, float& phase, double rate, double dt,
                  bool backAndForth = false);

} // namespace hostile
