#pragma once
// The campaign played as players play it: the waves suite's world (a server
// and two clients, every frame compared) with a bot on every client, a
// further client that joins while a wave runs, ships that fight, are hit and
// die, and enemies that attack. Every frame compares ids, classes, parents,
// states, health, the replicated generator and positions; only the fields
// of the table in RealPlay.cpp, which the design shows differently on each
// machine on purpose, leave the comparison.
#include "support/BotPlayer.h"
#include "support/TestSupport.h"
#include "waves/WaveWorld.h"

#include <cstdint>
#include <memory>
#include <string>

class GameConfiguration;
class GameController;
class ProfileData;

// The seed of a run: PV7_SWEEP_SEED from the environment (decimal), or 1.
uint32_t sweepSeed();
// A number in [0, span) from `seed` and `salt`, always the same for them.
uint32_t drawFromSeed(uint32_t seed, uint32_t salt, uint32_t span);

// A campaign as a new player meets it: while one lives, the profile is a
// fresh one ("Ada") and the game's options and settings come from a
// configuration of their own, whose files go to a temporary folder.
class NewPlayerCampaign {
public:
    explicit NewPlayerCampaign(ProfileData& profile);
    ~NewPlayerCampaign();
    NewPlayerCampaign(const NewPlayerCampaign&) = delete;
    NewPlayerCampaign& operator=(const NewPlayerCampaign&) = delete;

private:
    TempFolder tmp;
    std::unique_ptr<GameConfiguration> config;
    GameConfiguration* (*savedOptions)() = nullptr;
    GameConfiguration* (*savedSettings)() = nullptr;
};

// Expects both saved missions of `profile` (after a wave, after a planet)
// to resume at wave `wave` of planet `planet`.
void expectMissionsSavedAt(ProfileData& profile, int wave, int planet);

// Server code at the start of each frame, before the server's turn: once a
// running wave has been fought for FIGHT_FIRST seconds, the server shields
// the ships and kills the first enemy that holds it open every
// SweepScript::GAP frames (the bots may be too weak to end it, and what the
// kills let loose may end their lives); with livesKept, a player on its last
// life gets lives back.
struct GraceHelp {
    static constexpr double FIGHT_FIRST = 20.0; // seconds of a running wave the bots fight alone

    void beforeFrame(GameController& gc);

    // Lives a player down to its last is given back (0: none): bots that
    // must last a whole planet die, warp in again and lose lives, but never
    // the last one.
    int livesKept = 0;
    // How the help keeps the ships from harm while it kills: by switching
    // their shapes off (nothing reaches them, and they take no pick-up
    // either), or with bRingsWorn by keeping on each ship the ring a
    // warping-in ship wears (hits do nothing, pick-ups are still taken).
    bool bRingsWorn = false;

    double fought = 0.0; // seconds of the running wave
    int frames = 0;      // frames of help
    int kills = 0;
    bool bWasRunning = false;
};

struct RealPlayWorld : WaveWorld {

    RealPlayWorld();
    ~RealPlayWorld() override;
    void SetUp() override;
    void TearDown() override;
    // The server's help (GraceHelp) before the server's turn; the bot of
    // each connected client moves its machine's controls.
    void beforeTurn(NetRole& role) override;

    // The third client asks to join with a third bot (`name`); the server
    // admits it in its next frame.
    void joinThird(const std::wstring& name = L"Cid");
    // "seed S": what a failure names to replay the run.
    std::string seedNote() const;

    PipeClient third;
    std::unique_ptr<BotPlayer> bots[3];
    uint32_t seed = 1;
    GraceHelp help;
};
