/*
 * Converts a high-score row to and from its fixed stored layout, with each field at a constant
 * byte offset, and brings rows read back into range.
 */
#include "game/app/HIGHSCOREENTRY.h"

#include "game/app/StoredBytes.h"

#include <algorithm>

namespace {
constexpr size_t DEBUG_OFFSET = 0;
constexpr size_t NAME_OFFSET = 16;
constexpr size_t SCORE_OFFSET = 272;
constexpr size_t LEVEL_OFFSET = 276;
constexpr size_t DIFFICULTY_OFFSET = 280;
constexpr size_t TIME_OFFSET = 288;
// The last field must end exactly at STORED_SIZE; an offset moved without the size no longer
// compiles.
static_assert(TIME_OFFSET + 8 == HIGHSCOREENTRY::STORED_SIZE);

// Returns whether the value moved: a level of 0 becomes 1 and returns true, while a difficulty of
// 2 stays and returns false.
bool clampInto(int32_t& v, int32_t lo, int32_t hi)
{
    int32_t c = std::clamp(v, lo, hi);
    bool changed = c != v;
    v = c;
    return changed;
}
} // namespace

void HIGHSCOREENTRY::write(uint8_t* out) const
{
    // Zeroing the whole record first leaves the gap bytes zero.
    std::memset(out, 0, STORED_SIZE);
    stored::putBool(out, DEBUG_OFFSET, bDebugGame);
    stored::putText(out, NAME_OFFSET, name);
    stored::putI32(out, SCORE_OFFSET, score);
    stored::putI32(out, LEVEL_OFFSET, level);
    stored::putI32(out, DIFFICULTY_OFFSET, difficulty);
    stored::putI64(out, TIME_OFFSET, time);
}

void HIGHSCOREENTRY::read(const uint8_t* in)
{
    bDebugGame = stored::getU8(in, DEBUG_OFFSET) != 0;
    stored::getText(in, NAME_OFFSET, name);
    score = stored::getI32(in, SCORE_OFFSET);
    level = stored::getI32(in, LEVEL_OFFSET);
    difficulty = stored::getI32(in, DIFFICULTY_OFFSET);
    time = stored::getI64(in, TIME_OFFSET);
}

int HIGHSCOREENTRY::validate()
{
    // The booleans add as 0 or 1, so a level of 200 with a difficulty of -1 adds 2 to the name's
    // count.
    return stored::terminate(name) + clampInto(level, 1, LEVEL_WON) + clampInto(difficulty, 0, 2);
}
