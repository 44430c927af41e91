/*
 * Holds the weapon maker, which stays null until the weapon library installs one.
 */
#include "game/player/ShipWeapon.h"

ShipWeapon* (*ShipWeapon::createByType)(int type) = nullptr;
