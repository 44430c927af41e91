#pragma once
// The private random generator: numbers that need not agree between machines
// (effects, the server's own choices). One 32-bit seed for the whole process,
// seeded by the engine object. Code that runs on every machine of a network
// game draws from the replicated generator instead.
#include <cstdint>

extern uint32_t privateRandomSeed;

// Advances the seed one step (modulo 2^32) and returns the new seed; callers
// take the bits they need from its upper half.
inline uint32_t privateRandomStep()
{
    privateRandomSeed = privateRandomSeed * 214013u + 2531011u;
    return privateRandomSeed;
}

// One step as a fraction in [0, 1): its upper 16 bits over 65536.
inline float privateRandomFraction()
{
    return static_cast<float>(privateRandomStep() >> 16) / 65536.0f;
}
