#pragma once
// What the projectile weapons share: where a muzzle lies in the ship's frame,
// the alternation a shot counter drives, the level ramp, the shot list a
// level fires and the steps of a volley. A volley runs on every machine
// inside the fire message, so every machine makes the same bullets in the
// same order and their network ids agree.
#include "engine/present/Math3D.h"

#include <cstdint>
#include <vector>

class OvxBase;
class Packet;
class Weapon;

namespace volley {

// (forward, side) in the ship's frame, rotated by the heading about z and
// added to `position`; z is the position's.
Vector3 muzzlePoint(const Vector3& position, float heading, float forward, float side);

// clamp(level / n, 0, 1) in single precision.
float levelRamp(int level, float n);

// +1 after an odd count, -1 after an even one (a negative count from the
// wire included: only the low bit is read).
int counterSide(int32_t counter);
// -1, 0, +1, 0 for the count's low two bits 0 to 3.
int counterSweep(int32_t counter);
// The count after a volley; wraps instead of overflowing.
int32_t nextCounter(int32_t counter);

// The replicated part of the weapons with a shot counter: the weapon's own
// fields, then the counter as a signed varint.
void replicateWithCounter(Weapon& weapon, Packet& packet, int32_t& counter);

// One shot of a level's pattern. `kind` is the weapon's own bullet index.
struct Shot {
    int kind = 0;
    float forward = 0.0f;
    float side = 0.0f;
    float angle = 0.0f; // radians, added to the heading
    bool operator==(const Shot&) const = default;
};
using Pattern = std::vector<Shot>;

// Appends a pair at (forward, +side) then (forward, -side): the + shot first.
void addPairPlusFirst(Pattern& out, int plusKind, int minusKind, float forward, float side);

// Appends a pair at (forward, -side) with -angle then (forward, +side) with
// +angle: the - shot first.
void addPairMinusFirst(Pattern& out, int kind, float forward, float side, float angle = 0.0f);

// The player-shot layer of the current controller (null: no bullets are made
// on any machine, as no machine has the layer).
OvxBase* playerShotLayer();

// The controller's alternative ship look (the unlocked hull): the machine-gun
// bullets, the railgun's sound and flashes change with it.
bool alternativeShipLook();

// Steps after the last bullet: the ship's recoil (displacement, recovery
// rate) when the weapon's player has a ship.
void recoilShip(Weapon& weapon, float displacement, float rate);
// Client only: the sound `key` at `position`, ratio 1 + lo + r (hi - lo).
void playWeaponSound(const wchar_t* key, const Vector3& position, float lo, float hi);
// Client only: a flash of `spriteKey` (or a flare with `size` when the key is
// null) appended as a plain local child of the particle layer.
void addMuzzleFlash(const wchar_t* spriteKey, const Vector3& at, uint32_t colour, float startScale, double rate);
void addMuzzleFlare(const Vector3& at, uint32_t colour, double rate, float size);

} // namespace volley
