#pragma once
// The player's part of a saved mission as a plain record: what the player's
// block and its ship's block hold, read whole and checked before any of it
// reaches the live player.
#include <cstdint>
#include <vector>

class OvxBase;

struct SavedPlayer {
    // The full form only (the short form keeps the live values).
    int32_t score = 0;
    int32_t lives = 0;
    int32_t food = 0;
    int32_t nextExtraLifeScore = 0;
    int32_t extraLifeStep = 0;
    // Both forms.
    int32_t missiles = 0;
    int32_t weaponType = 0;
    int32_t powerLevel = 0;
    // Per dock, in dock order: the satellite the save packet made for it, or
    // null. The packet owns them until the save is applied.
    std::vector<OvxBase*> satellites;
};
