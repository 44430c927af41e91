/*
 * Fills the weapon maker table with the six projectile weapons built here, one slot per class
 * TYPE. Each slot holds a lambda that builds a new weapon of that kind and returns it as a Weapon
 * pointer.
 */
#include "game/player/weapons/ProjectileWeapons.h"

#include "game/player/weapons/BoronRailgun.h"
#include "game/player/weapons/IonBlaster.h"
#include "game/player/weapons/NeutronGun.h"
#include "game/player/weapons/PhotonSwarm.h"
#include "game/player/weapons/UtensilPoker.h"
#include "game/player/weapons/VulcanChaingun.h"

void installProjectileWeapons(Weapon::Maker* table)
{
    // The table is indexed by TYPE, so it must reach PhotonSwarm's slot 8.
    table[BoronRailgun::TYPE] = [] { return static_cast<Weapon*>(new BoronRailgun); };
    table[IonBlaster::TYPE] = [] { return static_cast<Weapon*>(new IonBlaster); };
    table[NeutronGun::TYPE] = [] { return static_cast<Weapon*>(new NeutronGun); };
    table[PhotonSwarm::TYPE] = [] { return static_cast<Weapon*>(new PhotonSwarm); };
    table[UtensilPoker::TYPE] = [] { return static_cast<Weapon*>(new UtensilPoker); };
    table[VulcanChaingun::TYPE] = [] { return static_cast<Weapon*>(new VulcanChaingun); };
}
