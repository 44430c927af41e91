#pragma once
// Primary weapon type 2: every shot fires each of its one to five laser
// outlets once, instantly, each beam stopping at the first enemy it meets.
// The power level decides the outlets, their places, fan and strengths.
#include "game/player/Weapon.h"

#include <vector>

class OutletLaser;

class LaserCannon : public Weapon {
    OVX_DECLARE_CLASS();

public:
    static constexpr int TYPE = 2;

    // One outlet of a level: its strength (0 to 3: OutletLaser to
    // OutletLaser3), its place (forward, side) in the ship's frame and its
    // angle offset (radians).
    struct Place {
        int strength = 0;
        float forward = 0.0f;
        float side = 0.0f;
        float angle = 0.0f;
        bool operator==(const Place&) const = default;
    };
    using Row = std::vector<Place>;

    LaserCannon();

    // The outlets of a level in creation order: the outer pair (side -
    // first), the inner pair, the centre. None below 0.
    static Row row(int level);
    // A new outlet of a strength 0 to 3.
    static OutletLaser* makeOutlet(int strength);

    // Server: the fire message, every outlet's beam in child order, the recoil.
    void shoot() override;
    // Every machine: the firing sound, higher with the level.
    void local_fire(const Vector3& position, float heading) override;
    // Every machine: the level, then its outlets in place of the old.
    void local_setPowerLevel(int level) override;

    std::vector<OutletLaser*> outlets() const;
};
