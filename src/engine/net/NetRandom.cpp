/*
 * Implements the replicated MT19937 generator: seed fills the 624 words by the standard recurrence
 * and leaves the index at N, next regenerates the whole block whenever the index leaves 0..623 and
 * then tempers one word, and getI and getF assert that the current role executes on both server
 * and client before they draw through next.
 */
#include "engine/net/NetRandom.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/NetRoleBase.h"

#include <cmath>

void NetRandom::seed(uint32_t s)
{
    state[0] = s;
    for (int i = 1; i < N; ++i)
        state[i] = 1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + static_cast<uint32_t>(i);
    index = N;
}

uint32_t NetRandom::next()
{
    if (index == NEVER_SEEDED)
        seed(5489u);
    // N after seed, or any value read from a recording's header, regenerates all 624 words in
    // place before the draw.
    if (index < 0 || index >= N) {
        constexpr int M = 397;
        for (int i = 0; i < N; ++i) {
            uint32_t y = (state[i] & 0x80000000u) | (state[(i + 1) % N] & 0x7FFFFFFFu);
            state[i] = state[(i + M) % N] ^ (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u);
        }
        index = 0;
    }
    uint32_t y = state[index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

void NetRandom::requireEveryMachine()
{
    NetRoleBase* role = NetRoleBase::current;
    OVX_ASSERT_TEXT(role && role->bExecutesOnServer && role->bExecutesOnClient,
                    L"THEROLE->bExecutesOnServer && THEROLE->bExecutesOnClient");
}

int NetRandom::getI(int n)
{
    requireEveryMachine();
    if (n == 0)
        return 0;
    return static_cast<int>(next() % static_cast<uint32_t>(n));
}

float NetRandom::getF(float x)
{
    requireEveryMachine();
    if (x == 0.0f)
        return 0.0f;
    return scaleDraw(next(), x);
}

float NetRandom::scaleDraw(uint32_t u, float x)
{
    return static_cast<float>(std::fmod(static_cast<double>(u) * x / 4294967295.0, static_cast<double>(x)));
}
