// The comparison of a client's heads-up display as drawn (DrawnHud.h) with
// the server's game, on made-up frames: what each kind of difference reads
// like, and what the design lets differ (the shown score's ease).
#include "support/DrawnHud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t OWN = 0x101;     // the client's own player
constexpr uint32_t OTHER = 0x102;   // another player
constexpr double STEP = 1.0 / 60.0; // seconds
// Longer than the score's 48-frame ease, so a shown score stuck short of the server's is reported
// within the run (at 49 frames standing).
constexpr int FRAMES = 60;          // more than the score's ease (48)
constexpr int SCORE = 5000;

// The server's frame: the client's player (7, with its ship half hot) and
// another (8, between lives), a boss wave's progress shown.
HudSights serverSights()
{
    HudSights s;
    s.frameStep = STEP;
    PlayerSight own;
    own.id = 7;
    own.ownerHost = OWN;
    own.score = SCORE;
    own.lives = 3;
    own.missiles = 2;
    own.food = 40;
    own.bShip = true;
    own.power = 4;
    // Half heat, so the heat bars are partly filled.
    own.heat = 0.5f;
    own.ping = 0.0625f;
    own.name = L"Ann";
    PlayerSight other;
    other.id = 8;
    other.ownerHost = OTHER;
    other.score = 1234567;
    other.lives = 1;
    // Ping in seconds: 0.125 shows as "125ms" in the scoreboard's column 2.
    other.ping = 0.125f;
    // A non-ASCII name, so the row text must carry it through as is, as the expected faults below
    // show.
    other.name = L"Bøb";
    s.players = {own, other};
    s.bProgressShown = true;
    s.progress = 0.375f;
    return s;
}

// The client's display drawing what the server's frame gives, its score
// already eased up.
HudSights clientSights(const HudSights& server)
{
    HudSights c;
    c.hostUID = OWN;
    c.frameStep = STEP;
    c.bDrawn = true;
    const PlayerSight& own = server.players[0];
    GameHud::Shown& d = c.drawn;
    d.playerId = own.id;
    // Equal to the server's score, so the ease is treated as already finished.
    d.score = own.score;
    // Each bar comes from the same GameHud::heatBar the server's heat is judged by, so an
    // unchanged case draws exactly what is expected.
    for (int i = 0; i < GameHud::NUM_HEAT_BARS; ++i)
        d.heatBars[i] = GameHud::heatBar(i, own.heat);
    d.counters[GameHud::LIVES] = own.lives;
    d.counters[GameHud::MISSILES] = own.missiles;
    d.counters[GameHud::POWER] = own.power;
    d.counters[GameHud::FOOD] = own.food;
    d.bProgress = true;
    d.progress = server.progress;
    return c;
}

// A network game's scoreboard in column `column`, as the server's players
// give it.
void showBoard(const HudSights& server, HudSights& client, int column)
{
    // Game type 3 lets a scoreboard be shown; the case with type 0 expects a fault.
    client.gameType = 3;
    client.drawn.bScoreboard = true;
    client.drawn.scoreboardColumn = column;
    // Each row is built from the server player's own values in `column`, so the board matches
    // unless a case changes it.
    for (const PlayerSight& p : server.players)
        client.drawn.rows.push_back({p.id, p.name, GameHud::scoreboardValue(p.score, p.lives, p.ping, column)});
}

struct Case {
    const char* name;
    // Frame n (1 to FRAMES) of the server and the client, changed.
    std::function<void(int n, HudSights& server, HudSights& client)> change;
    const char* expected; // part of the first fault; empty: none
    // How many of the frames the comparison reported as a compared panel; 0 where the client's
    // panel is another player's or absent.
    int panels;           // frames compared
};

} // namespace

TEST(DrawnHudTest, EachDifferenceIsNamedAndTheScoresEaseIsLetThrough)
{
    const Case cases[] = {
        {"as the server has it", [](int, HudSights&, HudSights&) {}, "", FRAMES},
        {"the score easing up from 0 over the ease",
         [](int n, HudSights&, HudSights& c) { c.drawn.score = std::min(SCORE, SCORE * n * n / (48 * 48)); }, "",
         FRAMES},
        {"the score short of the score after the ease", [](int, HudSights&, HudSights& c) { c.drawn.score -= 1; },
         "shows the score 4999, the server's 5000 has stood 49 frames (its ease takes 48)", FRAMES},
        {"the score above the score", [](int, HudSights&, HudSights& c) { c.drawn.score += 3; },
         "shows the score 5003, above the server's 5000", FRAMES},
        {"the score falling while the score stands",
         [](int n, HudSights&, HudSights& c) { c.drawn.score = n < 10 ? 4000 : 3000; },
         "shows the score 3000, less than the 4000 of the frame before", FRAMES},
        {"the score changing every frame, shown behind it",
         [](int n, HudSights& s, HudSights& c) {
             // The server's score climbs 10 a frame while the client still shows 5000; being below
             // and not falling is allowed while the ease runs.
             s.players[0].score = SCORE + 10 * n;
             c.drawn.score = SCORE;
         },
         "", FRAMES},
        {"the gauge drawn a tenth fuller",
         [](int, HudSights& s, HudSights& c) {
             // Bars drawn for heat 0.4 while the server has 0.5.
             for (int i = 0; i < GameHud::NUM_HEAT_BARS; ++i)
                 c.drawn.heatBars[i] = GameHud::heatBar(i, s.players[0].heat - 0.1f);
         },
         "draws heat bar 0 at 0.62500006, the server's heat 0.5 fills it to 0.520833373", FRAMES},
        {"the gauge grey while the ship is not overheated",
         [](int, HudSights&, HudSights& c) { c.drawn.bHeatGrey = true; },
         "draws the heat gauge grey, the server's ship is not overheated", FRAMES},
        {"the gauge white while the ship is overheated",
         [](int, HudSights& s, HudSights&) { s.players[0].bOverheated = true; },
         "draws the heat gauge white, the server's ship is overheated", FRAMES},
        {"a missile short", [](int, HudSights&, HudSights& c) { c.drawn.counters[GameHud::MISSILES] = 1; },
         "shows missiles 1, the server's player has 2", FRAMES},
        {"between lives: a cool gauge and no power",
         [](int, HudSights& s, HudSights& c) {
             // With no ship, the server expects cool bars and no power.
             s.players[0].bShip = false;
             std::fill(std::begin(c.drawn.heatBars), std::end(c.drawn.heatBars), 0.0f);
             c.drawn.counters[GameHud::POWER] = 0;
         },
         "", FRAMES},
        {"between lives, the power still shown",
         [](int, HudSights& s, HudSights& c) {
             s.players[0].bShip = false;
             std::fill(std::begin(c.drawn.heatBars), std::end(c.drawn.heatBars), 0.0f);
         },
         "shows power 4, the server's player has 0", FRAMES},
        {"another player's panel", [](int, HudSights&, HudSights& c) { c.drawn.playerId = 8; },
         "shows player 8, the server's player of this machine is 7", 0},
        {"no player here, no panel",
         [](int, HudSights& s, HudSights& c) {
             // With no player of this host on the server, the client draws a default Shown and no
             // panel is compared.
             s.players.erase(s.players.begin());
             c.drawn = GameHud::Shown();
         },
         "", 0},
        {"the progress hidden", [](int, HudSights&, HudSights& c) { c.drawn.bProgress = false; },
         "hides the wave's progress, the server's controller shows it", FRAMES},
        {"the progress hidden in the second view",
         [](int, HudSights&, HudSights& c) {
             // In the second view a hidden progress is no fault.
             c.bSecondView = true;
             c.drawn.bProgress = false;
         },
         "", FRAMES},
        {"the progress off", [](int, HudSights&, HudSights& c) { c.drawn.progress = 0.5f; },
         "shows the wave's progress at 0.5, the server's is 0.375", FRAMES},
        {"a network game's scoreboard, each column",
         [](int n, HudSights& s, HudSights& c) { showBoard(s, c, n % 3); }, "", FRAMES},
        {"a scoreboard in a game on one machine",
         [](int, HudSights& s, HudSights& c) {
             showBoard(s, c, 0);
             // The same board drawn in game type 0 is a fault.
             c.gameType = 0;
         },
         "shows the scoreboard in game type 0", FRAMES},
        {"a row's lives off",
         [](int, HudSights& s, HudSights& c) {
             showBoard(s, c, 1);
             c.drawn.rows[1].value = L"2";
         },
         "lists row 1 as player 8 \"Bøb\" 2, the server's player 8 \"Bøb\" gives 1 in column 1", FRAMES},
        {"a joiner's round trips before the first echo",
         [](int n, HudSights& s, HudSights& c) {
             showBoard(s, c, 2);
             // For the first PING_ECHO_TICKS frames a row may show "0ms"; after that it must give
             // the server's ping.
             if (n <= HudComparison::PING_ECHO_TICKS)
                 for (GameHud::Shown::Row& row : c.drawn.rows)
                     row.value = L"0ms";
         },
         "", FRAMES},
        {"no round trip after the echo",
         [](int, HudSights& s, HudSights& c) {
             showBoard(s, c, 2);
             c.drawn.rows[1].value = L"0ms";
         },
         "lists row 1 as player 8 \"Bøb\" 0ms, the server's player 8 \"Bøb\" gives 125ms in column 2", FRAMES},
        {"a row missing",
         [](int, HudSights& s, HudSights& c) {
             showBoard(s, c, 2);
             c.drawn.rows.pop_back();
         },
         "lists 1 players, the server has 2", FRAMES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HudComparison comparison;
        std::vector<std::string> faults;
        int panels = 0;
        // Stops at the first fault, so each case's expected text is matched against
        // faults.front().
        for (int n = 1; n <= FRAMES && faults.empty(); ++n) {
            HudSights server = serverSights();
            HudSights client = clientSights(server);
            c.change(n, server, client);
            if (comparison.frame(server, client, faults))
                ++panels;
        }
        if (std::string(c.expected).empty()) {
            EXPECT_TRUE(faults.empty()) << faults.front();
            // Cases without a fault also check how many frames actually had a panel compared.
            EXPECT_EQ(panels, c.panels);
        } else {
            ASSERT_FALSE(faults.empty());
            EXPECT_NE(faults.front().find(c.expected), std::string::npos) << faults.front();
        }
    }
}
