#pragma once
// The random weapon of a gift: among the weapon types (0 to 9) that the
// controller's planet and the game's unlockable switches make available,
// one at random. shared draws from the replicated generator (every machine
// must call it in step); otherwise the private generator (server-only code).
// Reads only replicated state. 10 when nothing is available (not reachable:
// four types always are).
int pickRandomWeaponType(bool bShared);

class GameControllerFace;
// Whether `type` is available in the game `gc` describes (planet 0 and no
// unlockables without a controller).
bool isWeaponTypeAvailable(const GameControllerFace* gc, int type);
