#pragma once
// The campaign's 120 waves: the class id each wave number is made of and the
// variant of that class's script. The wave classes live in a higher library
// and register under these ids; flow makes them through their class records.
#include <cstdint>

namespace WaveTable {

constexpr int NUM_WAVES = 120;

struct Entry {
    uint32_t classId = 0;
    int32_t variant = 0;
};

// Waves 0 to 119; a number outside them is a program fault (fatal):
// "Unknown wave.".
Entry lookup(int wave);

} // namespace WaveTable
