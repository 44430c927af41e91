#pragma once
// Installs the projectile weapon kinds built here into the weapon base's
// table (types 0, 1, 3, 6 and 7). Called once, before the table is first read.
#include "game/player/Weapon.h"

void installProjectileWeapons(Weapon::Maker* table);
