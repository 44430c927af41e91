#pragma once
// What the pick-up kinds share: the three motion models, the spawn draws
// from the replicated generator, the frame animation, the looks and sounds
// looked up by name, and the rule for values a call carries as 16-bit
// floats. Positions and speeds in world units (per second), y up.
#include "engine/present/Math3D.h"

class GameControllerFace;
class GameObject;
class Packet;
class RPC;
class Skin;
class Sound;
class SoundGroup;
class Texture;

namespace pickups {

// Units per second squared of the bouncing fall.
inline constexpr float GRAVITY = 256.0f;
// Below this upward speed after a floor bounce the item stops and goes.
inline constexpr float MIN_BOUNCE_SPEED = 50.0f;

bool onServer();
bool onClient();

// Whether the message leaves this machine from here: the server's own code
// outside a body every machine runs. Its 16-bit floats are then rounded on
// the server too, so that every copy integrates the same numbers.
bool travels(const RPC& message);
// `v` as the receivers of `message` will read it.
float wireFloat(const RPC& message, float v);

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

// A start in [0, 1) from the private generator.
float privatePhase();
// Advances `phase` by dt (wrapped into [0, 1)) and shows frame
// int((n - 1) phase) of the sheet when it changed. Nothing without a sheet.
void animateFrames(GameObject& item, const Texture* sheet, float& phase, double dt);
int frameCount(const Texture* sheet);
Skin* frameOf(const Texture* sheet, int index);

// Registered looks and sounds, or null where the data set is not loaded.
Texture* sheetOrNull(const wchar_t* name);
Skin* skinOrNull(const wchar_t* name);
Sound* soundOrNull(const wchar_t* name);
// A random member of the group, or null.
Sound* pickFromGroup(const wchar_t* name);
// A positional sound on this machine (silent on the server); nothing when
// the sound is not registered.
void playAt(const wchar_t* name, const Vector3& at, float pitchLow, float pitchHigh);
void playGroupAt(const wchar_t* group, const Vector3& at, float pitchLow, float pitchHigh);

// x and y as 16-bit floats, z 0 on reading; a value that is not finite
// fails the packet.
void replicateXY(Packet& packet, Vector3& v);

} // namespace pickups
