#pragma once
// Installs the weapon kinds without bullets into the weapon base's table:
// the beam weapons (types 4, 5 and 9) and the Laser Cannon (type 2). Called
// once, before the table is first read.
#include "game/player/Weapon.h"

void installBeamWeapons(Weapon::Maker* table);
