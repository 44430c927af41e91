/*
 * Sets up and plays the campaign run. SetUp draws the run's seed from the sweep seed and the salt,
 * makes the campaign, runs the real-play world's own SetUp, marks every bot careful and sets
 * help.livesKept to the start lives. playUntil then steps frames: it joins and removes the third
 * client at fixed waves of the first planet, and records the server controller's states, the waves
 * it fought and whether a story overlay showed. It stops on `done`, a test failure, the game over
 * or the frame limit. TearDown ends the world before it drops the campaign, so the campaign
 * outlives every frame the world plays.
 */
#include "sweep/CampaignRun.h"

#include "game/flow/GameController.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/OverlayStack.h"
#include "game/player/PlayerInfo.h"

#include <gtest/gtest.h>

CampaignRunWorld::CampaignRunWorld()
{
    bCampaignHeld = false;
    players = 1;
}

CampaignRunWorld::~CampaignRunWorld() = default;

void CampaignRunWorld::SetUp()
{
    // Index 0 of the draw seeded by the sweep seed and this run's salt.
    seed = drawFromSeed(sweepSeed(), salt, 0);
    campaign = std::make_unique<NewPlayerCampaign>(profile);
    RealPlayWorld::SetUp();
    for (auto& bot : bots)
        bot->bCareful = true;
    help.livesKept = PlayerInfo::START_LIVES;
}

void CampaignRunWorld::TearDown()
{
    RealPlayWorld::TearDown();
    campaign.reset();
}

bool CampaignRunWorld::playUntil(const std::function<bool(GameController&)>& done, double limitSeconds, Log& log)
{
    GameController& gc = controllerOf(server);
    // The limit counts on from the frames already in `log`, so calls sharing one Log extend a
    // single count; at a step of 1/60 s, 10 s allows 600 frames past log.frames.
    const int limit = log.frames + static_cast<int>(limitSeconds / testFrameStep);
    for (; log.frames < limit; ++log.frames) {
        const bool bRunning = gc.OvxBase::state == GameController::STATE_WAVE_RUNNING;
        // Checked before the frame and only while wave JOIN_WAVE of planet 0 runs; the flag keeps
        // the join to one time even though the wave lasts many frames.
        if (!log.bJoined && gc.planet == 0 && gc.waveInPlanet == JOIN_WAVE && bRunning) {
            joinThird();
            log.bJoined = true;
        }
        if (!log.bLeft && gc.planet == 0 && gc.waveInPlanet == LEAVE_WAVE && bRunning) {
            leave(third);
            log.bLeft = true;
        }
        frame();
        // A difference between the machines shows up as a test failure; this adds where in the
        // campaign it happened.
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "planet " << gc.planet << ", wave " << gc.wave << ", frame " << frameNumber;
            return false;
        }
        log.states.insert(gc.OvxBase::state);
        if (gc.OvxBase::state == GameController::STATE_WAVE_RUNNING)
            log.fought.insert({gc.planet, gc.waveInPlanet});
        // Sticky: once an overlay was seen on the server, later frames cannot clear it.
        log.bOverlaySeen = log.bOverlaySeen || dynamic_cast<OverlayStack*>(rootOf(server).getContextOverlay());
        if (done(gc)) {
            // The loop's own increment is skipped by the return, so the finishing frame is counted
            // here.
            ++log.frames;
            return true;
        }
        // Tested after `done`, so a `done` that accepts the game-over state still returns true.
        if (gc.OvxBase::state == GameController::STATE_GAME_OVER) {
            ADD_FAILURE() << "the bots lost every life: planet " << gc.planet << ", wave " << gc.wave;
            return false;
        }
    }
    ADD_FAILURE() << "the run did not end within " << limitSeconds << " s: planet " << gc.planet << ", wave "
                  << gc.wave << ", state " << gc.OvxBase::state;
    return false;
}
