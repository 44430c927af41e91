/*
 * Decides which weapon types a game offers and draws one of them at random. isWeaponTypeAvailable
 * gates each type on the controller's planet and unlockable switches. pickRandomWeaponType
 * collects the types that pass, in ascending order, and indexes that list with either the
 * replicated net generator or the private one.
 */
#include "game/objects/WeaponChoice.h"

#include "engine/core/PrivateRandom.h"
#include "engine/net/NetRole.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"

namespace {

constexpr int NUM_WEAPON_TYPES = 10;

} // namespace

bool isWeaponTypeAvailable(const GameControllerFace* gc, int type)
{
    const int planet = gc ? gc->planet : 0;
    auto on = [&](int unlockable) { return gc && gc->unlockables[unlockable]; };
    const bool bRush = on(GameControllerFace::UNLOCKABLE_WEAPONS_RUSH);
    // The three unlockable types also need planet 4 or the rush switch: on planet 2 without rush,
    // types 3, 5 and 6 stay off even when their own switches are on.
    const bool bLate = planet >= 4 || bRush;
    switch (type) {
    case 0:
    case 1:
    case 2:
    case 7:
        return true;
    case 3:
        return on(GameControllerFace::UNLOCKABLE_GATLING_WEAPON) && bLate;
    case 4:
        return planet >= 1 || bRush;
    case 5:
        return on(GameControllerFace::UNLOCKABLE_PLASMA_WEAPON) && bLate;
    case 6:
        return on(GameControllerFace::UNLOCKABLE_FORK_WEAPON) && bLate;
    case 8:
        return planet >= 3 || bRush;
    case 9:
        return planet >= 2 || bRush;
    default:
        return false;
    }
}

int pickRandomWeaponType(bool bShared)
{
    const GameControllerFace* gc = currentGameController();
    int available[NUM_WEAPON_TYPES];
    int n = 0;
    for (int type = 0; type < NUM_WEAPON_TYPES; ++type)
        if (isWeaponTypeAvailable(gc, type))
            available[n++] = type;
    if (n == 0)
        return NUM_WEAPON_TYPES;
    int r = 0;
    // Without THEROLE, a shared request falls back to the private generator.
    if (bShared && THEROLE)
        r = THEROLE->netRandom.getI(n);
    else
        r = static_cast<int>((privateRandomStep() >> 16) % static_cast<uint32_t>(n));
    // An out-of-range draw yields NUM_WEAPON_TYPES, the same result as having no available type.
    return r >= 0 && r < n ? available[r] : NUM_WEAPON_TYPES;
}
