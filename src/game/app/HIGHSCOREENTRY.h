#pragma once
// One row of the high-score table.
#include "engine/core/FixedUTF8String.h"

#include <cstddef>
#include <cstdint>

struct HIGHSCOREENTRY {
    // Stored form (little-endian):
    //   offset size field
    //        0    1 bDebugGame
    //        1   15 zero
    //       16  256 name, UTF-8 ended by a zero byte
    //      272    4 score
    //      276    4 level
    //      280    4 difficulty
    //      284    4 zero
    //      288    8 time
    static constexpr size_t STORED_SIZE = 296;
    static constexpr int32_t LEVEL_WON = 121; // the campaign was won

    // Writes exactly STORED_SIZE bytes.
    void write(uint8_t* out) const;
    // Reads exactly STORED_SIZE bytes.
    void read(const uint8_t* in);
    // Brings a stored row into its domain: the name ends inside its field,
    // the level is 1 to LEVEL_WON, the difficulty 0 to 2. Returns how many
    // fields changed.
    int validate();

    bool bDebugGame = false; // the game used the debug functions
    FixedUTF8String<256> name; // the player's profile name
    int32_t score = 0;
    int32_t level = 1; // the wave reached, from 1; LEVEL_WON for a won campaign
    int32_t difficulty = 0;
    int64_t time = 0; // seconds since 1970 (UTC) when the row was made
};
