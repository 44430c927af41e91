// The whole campaign, one wave at a time, on a server and two clients in the
// campaign's own states, every frame compared (ids, classes, parents,
// states, positions, every object's copy, the replicated generator): each
// wave is made, formed and played until the controller leaves it, by the
// sweep's script.
#include "sweep/SweepScript.h"
#include "waves/WaveWorld.h"

#include "game/flow/GameController.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int WAVES = 120;

struct CampaignSweepTest : WaveWorld, ::testing::WithParamInterface<int> {
    SweepScript script;
};

} // namespace

TEST_P(CampaignSweepTest, TheWaveEndsWithEveryMachineInStep)
{
    const int number = GetParam();
    ASSERT_TRUE(waveIsBuilt(number)) << "no class makes wave " << number;
    onServer([&] { SweepScript::startWave(controllerOf(server), number); });
    double played = 0.0;
    for (; played < SweepScript::LIMIT; played += testFrameStep) {
        onServer([&] { script.beforeFrame(rootOf(server)); });
        frame();
        if (HasFailure())
            return;
        if (script.waveOver(controllerOf(server)))
            break;
    }
    ASSERT_TRUE(script.bFormed) << "wave " << number << " never began";
    ASSERT_LT(played, SweepScript::LIMIT) << "wave " << number << " did not end; kills " << script.kills;
    // The clients leave the wave in the same frame.
    for (NetRole* role : roles)
        EXPECT_EQ(controllerOf(*role).OvxBase::state, controllerOf(server).OvxBase::state);
    EXPECT_GT(drawnHud.panelsCompared, 0) << "frames of a client's heads-up display compared";
    RecordProperty("seconds", std::to_string(played));
    RecordProperty("kills", std::to_string(script.kills));
}

INSTANTIATE_TEST_SUITE_P(EveryWave, CampaignSweepTest, ::testing::Range(0, WAVES),
                         [](const ::testing::TestParamInfo<int>& param) { return "wave" + std::to_string(param.param); });
