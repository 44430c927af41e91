#pragma once
// The ship's primary weapon as the ship sees it. The weapon library's base
// class implements this face (as well as deriving from GameObject), and
// installs its maker in `createByType`: without a maker the ship carries no
// weapon and keeps only the type and power it was given.
#include <cstdint>

class GameObject;

class ShipWeapon {
public:
    static constexpr int NUM_TYPES = 10;
    static bool isType(int type) { return type >= 0 && type < NUM_TYPES; }

    ShipWeapon() = default;
    virtual ~ShipWeapon() = default;
    ShipWeapon(const ShipWeapon&) = delete;
    ShipWeapon& operator=(const ShipWeapon&) = delete;

    // The weapon of `type` (0 to 9), new and not registered; the ship
    // registers it, sets its player and power, and owns it.
    static ShipWeapon* (*createByType)(int type);

    virtual GameObject* asGameObject() = 0;
    virtual int getType() const = 0;
    virtual int getPowerLevel() const = 0;
    virtual void setPowerLevel(int level) = 0;
    // The ship lets go of the weapon (a new one, a death): a weapon that is
    // firing ends it first.
    virtual void stopFiring() {}
};
