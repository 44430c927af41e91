/*
 * Registers the makers of the Laser Cannon and the three beam weapons in the weapon table, with
 * one lambda per type that allocates a new weapon.
 */
#include "game/player/weapons/BeamWeapons.h"

#include "game/player/weapons/LaserCannon.h"
#include "game/player/weapons/LightningFryer.h"
#include "game/player/weapons/PlasmaRifle.h"
#include "game/player/weapons/PositronStream.h"

// Writes table[TYPE] for each kind, so the table must hold the largest of these types; any earlier
// entry for one of these types is replaced.
void installBeamWeapons(Weapon::Maker* table)
{
    table[LaserCannon::TYPE] = [] { return static_cast<Weapon*>(new LaserCannon); };
    table[LightningFryer::TYPE] = [] { return static_cast<Weapon*>(new LightningFryer); };
    table[PlasmaRifle::TYPE] = [] { return static_cast<Weapon*>(new PlasmaRifle); };
    table[PositronStream::TYPE] = [] { return static_cast<Weapon*>(new PositronStream); };
}
