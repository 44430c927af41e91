// A phase carried bit for bit in a copy: a received value in [0, 1) is
// taken; 1.0, a negative value and one that is not a number fail the copy
// and leave the phase as it was.
#include "game/objects/CarriedPhase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(CarriedPhaseTest, OnlyAReceivedValueInZeroToOneIsTaken)
{
    struct Case {
        const char* what;
        float value;
        bool bTaken;
    };
    const Case cases[] = {
        {"0", 0.0f, true},
        {"0.5", 0.5f, true},
        {"just below 1", std::nextafter(1.0f, 0.0f), true},
        {"1", 1.0f, false},
        {"-0.25", -0.25f, false},
        {"just below 0", -std::numeric_limits<float>::denorm_min(), false},
        {"NaN", std::numeric_limits<float>::quiet_NaN(), false},
        {"infinity", std::numeric_limits<float>::infinity(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(isPhase(c.value), c.bTaken);
        Packet out(Packet::NETWORK, 16);
        float sent = c.value;
        replicatePhase(out, sent, L"a phase");
        Packet in(Packet::NETWORK, 16);
        in.setContent(out.data(), out.contentLength());
        float phase = 0.75f;
        replicatePhase(in, phase, L"a phase");
        EXPECT_EQ(in.bError, !c.bTaken);
        EXPECT_EQ(phase, c.bTaken ? c.value : 0.75f);
    }
}
