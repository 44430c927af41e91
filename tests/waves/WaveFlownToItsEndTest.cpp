// Waves 16, 20, 43 and 82 flown in the campaign from their start to their
// end on a server and two clients, every frame compared (ids, classes,
// parents, states, positions, the generator), while the server shoots the
// targets in play one after another from the first frame of the fight -
// many during their entries, wave 43's shells before their freed chicks.
// The wave ends in one frame everywhere, once the last enemy is gone, and
// its layers are cleared.
#include "waves/WaveTargets.h"
#include "waves/WaveWorld.h"

#include "game/objects/Enemy.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FlownCase {
    int wave;
    int enemies; // every enemy that must die for the wave to end
    int gap;     // frames between kills
};

const FlownCase CASES[] = {
    {16, 32, 4},
    {20, 40, 3},
    {43, 24 + 24 + 24, 3},
    {82, 128, 2},
};

struct WaveFlownToItsEndTest : WaveWorld, ::testing::WithParamInterface<FlownCase> {};

} // namespace

TEST_P(WaveFlownToItsEndTest, EveryMachineAgreesEveryFrameAndTheWaveEndsInOneFrame)
{
    const FlownCase& c = GetParam();
    int killed = 0, running = 0;
    const double played = runCampaign(c.wave, GameController::STATE_WAVE_OVER, 180.0, [&](GameController& gc) {
        if (gc.OvxBase::state != GameController::STATE_WAVE_RUNNING)
            return;
        OvxBase* play = gc.getLayer(GameControllerFace::LAYER_PLAY);
        holdAttacksUnder(play);
        if (running++ % c.gap != 0)
            return;
        const std::vector<Enemy*> targets = targetsUnder(play);
        if (!targets.empty()) {
            targets.front()->kill(nullptr);
            ++killed;
        }
    });
    ASSERT_FALSE(HasFailure());
    ASSERT_LT(played, 180.0) << "the wave did not end";
    EXPECT_EQ(killed, c.enemies);
    for (NetRole* role : roles) {
        GameController& gc = controllerOf(*role);
        EXPECT_EQ(gc.OvxBase::state, GameController::STATE_WAVE_OVER) << "the wave ends in the same frame everywhere";
        EXPECT_EQ(gc.getLayer(GameControllerFace::LAYER_PLAY)->firstChild, nullptr);
        EXPECT_EQ(gc.getLayer(GameControllerFace::LAYER_WAVE)->firstChild, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Waves, WaveFlownToItsEndTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<FlownCase>& param) {
                             return "Wave" + std::to_string(param.param.wave);
                         });
