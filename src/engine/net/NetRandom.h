#pragma once
// The random generator whose numbers are equal on every machine: MT19937 in
// its standard 32-bit form. Draw from it only in code that runs on every
// machine (inside an every-machine remote call); everything else uses the
// private generator.
//
// The record is exactly the 624 state words and the index (2500 bytes), the
// block a recording's header stores.
#include <cstdint>

class NetRandom {
public:
    static constexpr int N = 624;
    static constexpr int32_t NEVER_SEEDED = 625;

    // The standard initialisation; the next draw regenerates the state.
    void seed(uint32_t s);
    // One tempered word; a generator never seeded starts from 5489. Any
    // index outside 0..623 (a block read from a file, say) regenerates.
    uint32_t next();
    // next() mod n, n taken as unsigned; 0 without a draw for n = 0.
    // Asserts that the running code runs on every machine.
    int getI(int n);
    // (next() * x / 4294967295.0) reduced by fmod with x, as a float; 0
    // without a draw for x = 0. Same assertion.
    float getF(float x);
    // getF's arithmetic for one drawn word u. The divisor is 2^32 - 1, so
    // u = 4294967295 gives exactly x before the reduction, and so 0.
    static float scaleDraw(uint32_t u, float x);

    uint32_t state[N] = {};
    int32_t index = NEVER_SEEDED;

private:
    static void requireEveryMachine();
};

static_assert(sizeof(NetRandom) == 2500, "the generator's record is 2500 bytes");
