// Two waves in one session on a server and two clients, the second reached
// both ways a session goes on (the campaign's own countdown after the
// wave's end, or a wave made at once from the end's state), boss waves and
// their ten-fold top-up among them: every frame compared, so no machine
// makes an object (a top-up atom) that the server does not.
#include "WaveKiller.h"
#include "WaveWorld.h"

#include "game/enemies/pickups/CollectiblePowerup.h"
#include "game/flow/GameController.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SecondWaveCase {
    int first;       // the wave played first
    bool bAtOnce;    // the next wave made at once when the first ends
};

struct SecondWaveTest : WaveWorld, ::testing::WithParamInterface<SecondWaveCase> {};

constexpr double LIMIT = 400.0; // seconds of play for both waves

} // namespace

TEST_P(SecondWaveTest, TheSecondWaveKeepsEveryMachineInStep)
{
    const SecondWaveCase c = GetParam();
    onServer([&] {
        controllerOf(server).setWave(c.first);
        controllerOf(server).setState(GameController::STATE_WAVE_CREATION, 0.0);
    });
    WaveKiller killer{.every = 6};
    bool bSecondRan = false;
    for (double played = 0.0; played < LIMIT; played += testFrameStep) {
        GameController& gc = controllerOf(server);
        if (c.bAtOnce && gc.wave == c.first + 1 && gc.OvxBase::state == GameController::STATE_WAVE_OVER)
            onServer([&] {
                gc.setWave(c.first + 1);
                gc.setState(GameController::STATE_WAVE_CREATION, 0.0);
            });
        onServer([&] {
            shieldShipsOf(rootOf(server));
            if (gc.OvxBase::state == GameController::STATE_WAVE_RUNNING)
                killer(gc);
        });
        frame();
        if (HasFailure())
            return;
        if (gc.wave == c.first + 1 && gc.OvxBase::state == GameController::STATE_WAVE_RUNNING && !bSecondRan) {
            bSecondRan = true;
            for (PipeClient* client : {&first, &second})
                EXPECT_EQ(inLayer<CollectiblePowerup>(*client, GameControllerFace::LAYER_WORLD).size(),
                          inLayer<CollectiblePowerup>(server, GameControllerFace::LAYER_WORLD).size());
        }
        if (gc.wave == c.first + 2)
            break;
    }
    EXPECT_TRUE(bSecondRan) << "wave " << c.first + 1 << " never ran";
    EXPECT_EQ(controllerOf(server).wave, c.first + 2) << "the second wave did not end";
}

INSTANTIATE_TEST_SUITE_P(Waves, SecondWaveTest,
                         ::testing::Values(SecondWaveCase{0, false}, SecondWaveCase{0, true},
                                           SecondWaveCase{8, false}, SecondWaveCase{8, true},
                                           SecondWaveCase{10, true},
                                           SecondWaveCase{21, false}, SecondWaveCase{29, true}),
                         [](const ::testing::TestParamInfo<SecondWaveCase>& param) {
                             return "after" + std::to_string(param.param.first) +
                                    (param.param.bAtOnce ? "AtOnce" : "ByTheCampaign");
                         });
