// A client joining in the middle of a wave whose objects name objects made
// after them (egg shells holding their content in waves 3 and 115): it
// copies the whole world in id order, stays in the game and plays on with
// the server to the wave's end.
#include "WaveKiller.h"
#include "WaveWorld.h"

#include "game/enemies/shells/EggShell.h"
#include "game/flow/GameController.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct JoinCase {
    int wave;
    int joinFrame; // frames of the running wave before the client joins
};

struct JoinMidWaveTest : WaveWorld, ::testing::WithParamInterface<JoinCase> {
    JoinMidWaveTest() { players = 1; }

    // Whether a shell under `node` (groups and queues searched) holds a
    // content.
    static bool shellHolds(const OvxBase* node)
    {
        for (BasicLink* c = node ? node->firstChild : nullptr; c; c = c->next) {
            auto* o = static_cast<OvxBase*>(c);
            if (auto* s = dynamic_cast<EggShell*>(o); (s && s->content.target) || shellHolds(o))
                return true;
        }
        return false;
    }
};

constexpr double LIMIT = 400.0; // seconds of play before a wave counts as stuck

} // namespace

TEST_P(JoinMidWaveTest, TheJoinerStaysInTheGameToTheWavesEnd)
{
    const JoinCase c = GetParam();
    onServer([&] {
        controllerOf(server).setWave(c.wave);
        controllerOf(server).setState(GameController::STATE_WAVE_CREATION, 0.0);
    });
    WaveKiller killer{.every = 6};
    int running = 0;
    bool bJoined = false;
    bool bHeldAtJoin = false;
    double played = 0.0;
    for (; played < LIMIT; played += testFrameStep) {
        const int state = controllerOf(server).OvxBase::state;
        if (state == GameController::STATE_WAVE_RUNNING && ++running == c.joinFrame) {
            bHeldAtJoin = shellHolds(controllerOf(server).getLayer(GameControllerFace::LAYER_PLAY)) ||
                          shellHolds(controllerOf(server).getLayer(GameControllerFace::LAYER_WAVE));
            join(second, 0x102, L"Bob");
            bJoined = true;
            ASSERT_EQ(second.link->state, PipeLink::CONNECTED) << "the joiner's copy was refused";
        }
        onServer([&] {
            shieldShipsOf(rootOf(server));
            if (bJoined && state == GameController::STATE_WAVE_RUNNING)
                killer(controllerOf(server));
        });
        frame();
        if (HasFailure())
            return;
        const int after = controllerOf(server).OvxBase::state;
        if (bJoined && (after == GameController::STATE_WAVE_OVER || after == GameController::STATE_PLANET_CLEARED))
            break;
    }
    ASSERT_TRUE(bJoined) << "the wave ended before frame " << c.joinFrame;
    EXPECT_TRUE(bHeldAtJoin) << "a shell held its content when the client joined";
    ASSERT_LT(played, LIMIT) << "the wave did not end; kills " << killer.kills;
    EXPECT_EQ(second.link->state, PipeLink::CONNECTED) << "the joiner played to the wave's end";
    EXPECT_EQ(controllerOf(second).OvxBase::state, controllerOf(server).OvxBase::state);
    EXPECT_EQ(controllerOf(second).wave, controllerOf(server).wave);
}

INSTANTIATE_TEST_SUITE_P(ShellWaves, JoinMidWaveTest,
                         ::testing::Values(JoinCase{3, 1}, JoinCase{3, 90}, JoinCase{3, 400}, JoinCase{115, 1},
                                           JoinCase{115, 90}, JoinCase{115, 400}),
                         [](const ::testing::TestParamInfo<JoinCase>& param) {
                             return "wave" + std::to_string(param.param.wave) + "frame" +
                                    std::to_string(param.param.joinFrame);
                         });
