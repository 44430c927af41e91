#pragma once
// What each client's heads-up display draws against what the server's game
// gives it, every frame: the local player's score, its four counters and its
// heat gauge, the wave's progress bar (never on a second view) and, in a
// network game, the scoreboard's rows, as the display holds them to draw
// (GameHud::Shown).
// Run in the game suites (GameSessionFixture::frame) and on the digests of a
// two-process run (FrameDigest).
//
// The server's PlayerInfo and ship of the client's own player give the
// counters, the heat and the overheat exactly (every machine holds them
// alike after a frame), and the controller the progress. The score shown
// eases up to the score over 1 / GameHud::SHOWN_SCORE_RATE seconds from each
// change and is never above it: it is held at most the score, never falling
// while the score stands, and equal to it once the score has stood for the
// ease and a frame. A scoreboard row's value is its column's (0 Score, 1
// Lives, 2 Ping), and the column follows each machine's own clock. The
// round trip comes to every machine in an echo every PING_ECHO_TICKS network
// ticks and a copy does not carry it: a client that joined shows 0 ms in
// the Ping column until the first echo after its arrival.
#include "game/flow/GameHud.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class NetRole;
class PipeClient;

// One player still in the game, as a machine holds it: what a display reads.
struct PlayerSight {
    int32_t id = 0;
    uint32_t ownerHost = 0;
    int32_t score = 0;
    int32_t lives = 0;
    int32_t missiles = 0;
    int32_t food = 0;
    bool bShip = false;
    int32_t power = 0;      // the ship's weapon power level
    float heat = 1.0f;      // the ship's heat fraction (1 = cool)
    bool bOverheated = false;
    float ping = 0.0f;      // seconds
    std::wstring name;
};

struct HudSights {
    uint32_t hostUID = 0; // a client's own host; 0 on the server
    double frameStep = 0.0; // seconds
    int32_t gameType = 0;
    bool bSecondView = false;
    // The server's: its players in list order and the controller's progress.
    std::vector<PlayerSight> players;
    bool bProgressShown = false;
    float progress = 0.0f; // enemy health destroyed / spawned; 0 with none spawned
    // A client's: its display as it draws it (bDrawn false without one).
    bool bDrawn = false;
    GameHud::Shown drawn;
};
// Refills `out` in place (its lists and strings keep their room). On a
// client the display reads its render-time values as its drawing does.
void hudSightsOf(NetRole& role, double frameStep, HudSights& out);

// One client's display against the server, frame by frame (a two-process
// run pairs the client's n-th frame with the server's n-th since the join).
class HudComparison {
public:
    // Network ticks between two echoes of the round trip; every frame of
    // the tests has one (their tick interval is shorter than a frame).
    static constexpr int PING_ECHO_TICKS = 20;

    // Appends what differs, one line each; true when the client drew its
    // player's panel and it was compared.
    bool frame(const HudSights& server, const HudSights& client, std::vector<std::string>& faults);

private:
    int32_t scoredPlayer = 0;
    int32_t lastScore = 0;
    int lastShown = 0;
    int framesStood = 0; // frames the server's score has stood, this one included
    int framesCompared = 0;
};

// The comparison of the game suites: each client compared in a frame.
class DrawnHud {
public:
    void check(NetRole& server, const std::vector<PipeClient*>& compared, double frameStep);
    void forget(PipeClient& client) { pairings.erase(&client); }

    // Client frames whose player's panel was compared (a sweep checks that
    // its displays were).
    int panelsCompared = 0;

private:
    std::map<PipeClient*, HudComparison> pairings;
    HudSights serverSights;
    HudSights clientSights;
};
