#pragma once
// What the projectile weapons share: where a muzzle lies in the ship's frame,
// the alternation a shot counter drives, the level ramp, the shot list a
// level fires and the steps of a volley. A volley runs on every machine
// inside the fire message, so every machine makes the same bullets in the
// same order and their network ids agree.
#include "engine/present/Math3D.h"
#include "game/player/weapons/BulletRules.h"

#include <cstdint>
#include <vector>

class BulletFast;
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

// The machine guns' two barrel pairs, their sides moved out or in by the
// counter's side s (+1 or -1): the front pair at (10, +-(10 + 2 s)), the rear
// pair at (-15, +-(18 + 2 s)), each the + shot first.
struct BarrelPairs {
    Pattern& out;
    float side;
    void front(int plusKind, int minusKind) const;
    void rear(int plusKind, int minusKind) const;
    // Both pairs at a level from 3 on, with the gun's three bullet kinds
    // 0 (lightest) to 2: all four barrels fire kind 0 at level 3 and each
    // level after moves one more barrel to the next kind, in the order front
    // +, front -, rear +, rear -; from `allHeaviest` on all four fire kind 2.
    void rising(int level, int allHeaviest) const;
};

// The player-shot layer of the current controller (null: no bullets are made
// on any machine, as no machine has the layer).
OvxBase* playerShotLayer();

// A new bullet of the `kind`-th of `Kinds` (the last for a kind past the
// end), as its common base.
template <class Base, class... Kinds>
Base* makeKind(int kind)
{
    Base* (*const makers[])() = {[]() -> Base* { return new Kinds; }...};
    constexpr int n = static_cast<int>(sizeof...(Kinds));
    return makers[kind >= 0 && kind < n ? kind : n - 1]();
}

// Every machine alike, inside the fire message: for each shot of `pattern`
// in order a bullet `make(kind)`, registered, launched by `launch(bullet,
// muzzle point, heading + the shot's angle)`, posted and linked into the
// player-shot layer. Nothing without the layer.
template <class Bullet, class Launch>
void fireShots(const Pattern& pattern, const Vector3& position, float heading, Bullet* (*make)(int kind),
               Launch&& launch)
{
    OvxBase* layer = playerShotLayer();
    if (!layer)
        return;
    for (const Shot& shot : pattern) {
        const Vector3 at = muzzlePoint(position, heading, shot.forward, shot.side);
        const float angle = heading + shot.angle;
        bullets::fire(make(shot.kind), layer, [&](Bullet& b) { launch(b, at, angle); });
    }
}

// The machine guns' volley, every machine alike inside the fire message:
// `pattern`'s bullets launched at `speed` for the weapon's player, the
// ship's recoil, then the counter's next count.
void fireMachineGun(Weapon& weapon, const Pattern& pattern, const Vector3& position, float heading,
                    BulletFast* (*make)(int kind), float speed, int32_t& counter);

// The controller's alternative ship look (the unlocked hull): the machine-gun
// bullets, the railgun's sound and flashes change with it.
bool alternativeShipLook();

// Steps after the last bullet: the ship's recoil (displacement, recovery
// rate) when the weapon's player has a ship.
void recoilShip(Weapon& weapon, float displacement, float rate);
// Client only: a flash of `spriteKey` (or a flare with `size` when the key is
// null) appended as a plain local child of the particle layer.
void addMuzzleFlash(const wchar_t* spriteKey, const Vector3& at, uint32_t colour, float startScale, double rate);
void addMuzzleFlare(const Vector3& at, uint32_t colour, double rate, float size);

} // namespace volley
