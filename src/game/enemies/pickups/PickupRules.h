#pragma once
// What the pick-up kinds share: the three motion models, the spawn draws
// from the replicated generator, the frame animation and the checks of a
// received copy. Positions and speeds in world units (per second), y up.
#include "engine/present/Math3D.h"

class GameControllerFace;
class GameObject;
class Packet;
class Skin;
class Texture;

namespace pickups {

// Units per second squared of the bouncing fall.
inline constexpr float GRAVITY = 256.0f;
// Below this upward speed after a floor bounce the item stops and goes.
inline constexpr float MIN_BOUNCE_SPEED = 50.0f;

// The floor of the play field this frame: the view's bottom edge plus
// 12.5 (1 + zoom); 50 above the bottom at the usual zoom of 3.
float floorHeight(GameControllerFace& gc);

// Motion model A (coins, food, keys). The server's part, at the start of
// the item's tick (before this frame's move, so that its correction reaches
// the clients before they move the item too): the side walls, the floor
// bounce with halving and the stop below MIN_BOUNCE_SPEED (the dead flag).
// True after a bounce that left the item alive: the kind then sends its
// motion. Nothing on a client.
bool bounce(GameObject& item, Vector3& velocity);
// Every role: gravity, then the move with the new velocity.
void fall(GameObject& item, Vector3& velocity, const Vector3& acceleration, double dt);
// Motion model B (gifts, atoms): the move; on the server, once below the
// logical half height under the centre, the item goes when no longer seen.
void sink(GameObject& item, const Vector3& velocity, double dt);
// Motion model C (floating coins): the move; on the server the item goes
// when unseen beyond an edge and not heading back, or when its lifetime
// (seconds) runs out.
void drift(GameObject& item, const Vector3& velocity, double& lifetime, double dt);

// The burst of a bouncing item: a direction, then a speed of 100 to 300,
// both from the replicated generator.
Vector3 drawSpawnDrift();
// The sinking speed of gifts and atoms: 50 to 100 downwards.
Vector3 drawSinkVelocity();

// Advances `phase` by dt (wrapped into [0, 1)) and shows frame
// int((n - 1) phase) of the sheet when it changed. Nothing without a sheet.
void animateFrames(GameObject& item, const Texture* sheet, float& phase, double dt);
int frameCount(const Texture* sheet);
Skin* frameOf(const Texture* sheet, int index);

// x and y as 16-bit floats, z 0 on reading; a value that is not finite
// fails the packet.
void replicateXY(Packet& packet, Vector3& v);

// After a copy's fields are read: a received type outside `isType` fails the
// packet and the old type stays; a good one is taken. Nothing on writing.
void acceptType(Packet& packet, int received, int& type, bool (*isType)(int));
// Whether `type` is known. An unknown one arriving on a client is logged ("A
// <what> of type N; shown <shownAs>.") and the copy stays as it is; on the
// machine's own calls it is fatal.
bool knownType(int type, bool (*isType)(int), const wchar_t* what, const wchar_t* shownAs);

} // namespace pickups
