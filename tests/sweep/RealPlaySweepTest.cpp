// The whole campaign played for real, one wave at a time: the campaign makes
// the wave and plays it to its end on a server and two clients, each client
// with a bot that flies, fires, dodges and dies; after a number of frames
// drawn from the run's seed a third client joins with a third bot. Every
// frame every machine is compared (RealPlay.h). A wave the bots have not
// ended after fighting GraceHelp::FIGHT_FIRST seconds gets the server's
// help.
#include "sweep/RealPlay.h"
#include "sweep/SweepScript.h"

#include "game/flow/GameController.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int WAVES = 120;
constexpr uint32_t JOIN_SPAN = 1200; // frames from the wave's creation within which the third client joins

// Waves whose run this sweep has found a fault in, not mended yet, with the
// first difference seen (seed 1). Each is skipped with its note until the
// fault is mended; then its entry goes. None is open now.
struct KnownFault {
    std::vector<int> waves;
    const char* fault;
};

const std::vector<KnownFault> KNOWN_FAULTS = {};

const char* knownFault(int wave)
{
    for (const KnownFault& k : KNOWN_FAULTS)
        for (int w : k.waves)
            if (w == wave)
                return k.fault;
    return nullptr;
}

struct RealPlaySweepTest : RealPlayWorld, ::testing::WithParamInterface<int> {
    void SetUp() override
    {
        seed = drawFromSeed(sweepSeed(), static_cast<uint32_t>(GetParam()), 0);
        RealPlayWorld::SetUp();
    }
};

} // namespace

TEST_P(RealPlaySweepTest, TheBotsPlayTheWaveToItsEndInStep)
{
    const int number = GetParam();
    ASSERT_TRUE(waveIsBuilt(number)) << "no class makes wave " << number;
    if (const char* fault = knownFault(number); fault && !std::getenv("PV7_SWEEP_KNOWN"))
        GTEST_SKIP() << "known fault, not mended yet (PV7_SWEEP_KNOWN=1 plays it): " << fault;
    const int joinAt = static_cast<int>(drawFromSeed(seed, 0x101, JOIN_SPAN));
    SCOPED_TRACE("wave " + std::to_string(number) + ", " + seedNote() + ", the third client joining at frame " +
                 std::to_string(joinAt));
    std::cout << "wave " << number << ": run seed " << sweepSeed() << ", " << seedNote() << ", join at frame "
              << joinAt << std::endl;
    RecordProperty("seed", std::to_string(seed));
    onServer([&] { SweepScript::startWave(controllerOf(server), number); });
    SweepScript script;
    int played = 0;
    bool bJoined = false;
    const int limit = static_cast<int>(SweepScript::LIMIT / testFrameStep);
    for (; played < limit; ++played) {
        if (played == joinAt) {
            joinThird();
            bJoined = true;
        }
        frame();
        if (HasFailure())
            return;
        if (script.waveOver(controllerOf(server)))
            break;
        ASSERT_NE(controllerOf(server).OvxBase::state, GameController::STATE_GAME_OVER)
            << "the bots lost every life in wave " << number << " at frame " << played;
    }
    ASSERT_TRUE(script.bFormed) << "wave " << number << " never began";
    ASSERT_LT(played, limit) << "wave " << number << " did not end; the server's kills " << help.kills;
    if (bJoined) {
        EXPECT_EQ(third.link->state, PipeLink::CONNECTED) << "the joined client plays to the wave's end";
    }
    for (PipeClient* client : clients)
        EXPECT_EQ(controllerOf(*client).OvxBase::state, controllerOf(server).OvxBase::state);
    EXPECT_GT(drawnHud.panelsCompared, played) << "frames of a client's heads-up display compared";
    RecordProperty("frames", std::to_string(played));
    RecordProperty("serverKills", std::to_string(help.kills));
    std::cout << "wave " << number << ": " << played << " frames, " << (bJoined ? "joined" : "ended before the join")
              << ", the server's kills " << help.kills << std::endl;
}

INSTANTIATE_TEST_SUITE_P(EveryWave, RealPlaySweepTest, ::testing::Range(0, WAVES),
                         [](const ::testing::TestParamInfo<int>& param) { return "wave" + std::to_string(param.param); });
