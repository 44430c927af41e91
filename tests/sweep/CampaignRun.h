#pragma once
// The campaign from its opening as players meet it, in one session: each
// wave made, fought by careful bots and ended, the results, the saves, the
// story overlays between the chapters and the hyperspace jumps. The first
// client plays alone (a mission is saved after each wave); a third joins in
// the first planet's third wave (nothing is saved while two play) and
// leaves in its seventh, so the first plays on alone and its mission is saved again.
// A player down to its last life gets lives back: the bots die, but the
// game is not over for them. Every frame every machine is compared
// (RealPlay.h).
#include "sweep/RealPlay.h"

#include <functional>
#include <memory>
#include <set>
#include <utility>

class GameController;

struct CampaignRunWorld : RealPlayWorld {
    static constexpr int JOIN_WAVE = 2;  // the first planet's third wave
    static constexpr int LEAVE_WAVE = 6; // its seventh

    // What a run met.
    struct Log {
        int frames = 0;
        std::set<int> states;                   // the controller's, on the server
        std::set<std::pair<int, int>> fought;   // (planet, wave) of every running wave
        bool bOverlaySeen = false;              // a story overlay over the game
        bool bJoined = false, bLeft = false;
    };

    CampaignRunWorld();
    ~CampaignRunWorld() override;
    void SetUp() override;
    void TearDown() override;
    // Plays from the current frame until `done` holds for the server's
    // controller after a frame, a difference between the machines, the game
    // over or `limitSeconds` of play; fills `log`. Whether `done` held.
    bool playUntil(const std::function<bool(GameController&)>& done, double limitSeconds, Log& log);

    // The salt of this run's seed among the runs of one PV7_SWEEP_SEED.
    uint32_t salt = 0x91A7E7;
    std::unique_ptr<NewPlayerCampaign> campaign;
};
