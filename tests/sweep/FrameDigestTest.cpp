// The digest files of a two-process run and their comparison: what each
// kind of disagreement reads like (the ships as drawn and the heads-up
// display among them), and what does not count.
#include "sweep/FrameDigest.h"

#include "support/DrawnHud.h"
#include "support/DrawnShips.h"
#include "support/NetTestWorld.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

// Three objects: a root with id 1 and no position, and two children of it at x 20 and 30; the next
// id is 4.
WorldView sampleView()
{
    WorldView v;
    for (int id = 1; id <= 3; ++id) {
        ObjectView o;
        o.id = id;
        o.className = id == 1 ? L"MyRootObject" : L"_04f73d02";
        o.parentId = id == 1 ? 0 : 1;
        o.value = 50;
        o.bHasPosition = id != 1;
        o.x = 10.0f * static_cast<float>(id);
        v.objects.push_back(o);
    }
    v.nextObjectUID = 4;
    return v;
}

// One scenario: the server always writes 3 frames, and the client writes `clientFrames` of them,
// its frame 2 altered by `change`.
struct Case {
    const char* name;
    bool bLoose;                                // the server marks its frames
    int clientFrames;                           // of the server's 3
    std::function<void(WorldView&)> change;     // the client's view of frame 2
    const char* expected;                       // part of the report; empty: they agree
};

// Three frames written, the second changed by a case: no difference when
// `expected` is empty, else `expected` in the report of frame 2.
void expectReport(const std::string& serverPath, const std::string& clientPath, const char* expected)
{
    // `agreed` starts at -1 so the check shows that firstDifference really set it.
    int agreed = -1;
    const std::string report = FrameDigest::firstDifference(serverPath, clientPath, agreed);
    // Agreement means all 3 frames agreed; any expected report comes at frame 2 (or after the
    // client's first frame), leaving exactly 1 frame agreed.
    if (std::string(expected).empty()) {
        EXPECT_EQ(report, "");
        EXPECT_EQ(agreed, 3);
    } else {
        EXPECT_NE(report.find(expected), std::string::npos) << report;
        EXPECT_EQ(agreed, 1);
    }
}

// A server's digest file and a client's in the test's temporary folder,
// removed at the end.
struct DigestFiles {
    // The process id in the name keeps concurrent test runs from sharing files.
    explicit DigestFiles(const std::string& name)
        : serverPath(::testing::TempDir() + name + "-" + std::to_string(getpid()) + ".server"),
          clientPath(::testing::TempDir() + name + "-" + std::to_string(getpid()) + ".client")
    {
    }
    ~DigestFiles()
    {
        std::remove(serverPath.c_str());
        std::remove(clientPath.c_str());
    }
    // Both written afresh, three frames, each by `writeFrame(server, client,
    // frame)`; then the report checked as expectReport does.
    void writeAndExpect(const std::function<void(FrameDigest&, FrameDigest&, int)>& writeFrame,
                        const char* expected) const
    {
        {
            // The inner scope destroys both digests, which closes and flushes them, before
            // expectReport reads the files. Reusing the paths is fine because "wb" truncates them.
            FrameDigest server(serverPath), client(clientPath);
            ASSERT_TRUE(server.isOpen() && client.isOpen());
            for (int frame = 1; frame <= 3; ++frame)
                writeFrame(server, client, frame);
        }
        expectReport(serverPath, clientPath, expected);
    }
    const std::string serverPath;
    const std::string clientPath;
};

} // namespace

TEST(FrameDigestTest, TheComparisonNamesTheFirstFrameAndTheObjectsThatDiffer)
{
    const Case cases[] = {
        {"the same", false, 3, [](WorldView&) {}, ""},
        {"moved", false, 3, [](WorldView& v) { v.objects[2].x += 0.001f; },
         "frame 2 differs:\n  server: id 3 _04f73d02 parent 1 state 0 value 50 buddy 0 at (30, 0, 0)\n      client: "
         "id 3 _04f73d02 parent 1 state 0 value 50 buddy 0 at (30.0009995, 0, 0)"},
        {"moved while positions are loose", true, 3, [](WorldView& v) { v.objects[2].x += 0.001f; }, ""},
        {"another state, positions loose", true, 3, [](WorldView& v) { v.objects[1].state = 2; }, "id 2 _04f73d02"},
        {"missing", false, 3, [](WorldView& v) { v.objects.pop_back(); }, "only on the server: id 3"},
        {"extra", false, 3, [](WorldView& v) { v.objects.push_back(ObjectView{.id = 9, .className = L"Extra"}); },
         "only on the client: id 9 Extra"},
        {"generator", false, 3, [](WorldView& v) { v.random[5] ^= 1; }, "the replicated generators differ"},
        {"next id", false, 3, [](WorldView& v) { v.nextObjectUID = 7; }, "next id 4 on the server, 7 on the client"},
        {"stopped early", false, 1, [](WorldView&) {}, "the client stopped after frame 1"},
    };
    // One pair of paths serves all cases; each case rewrites both files.
    const DigestFiles files("digest-test");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files.writeAndExpect(
            [&](FrameDigest& server, FrameDigest& client, int frame) {
                // The server writes the view before the change; the client writes it after, so
                // only the client's frame 2 differs.
                WorldView view = sampleView();
                // Only the server is given bLoose, because the comparison reads only the server's
                // flag.
                server.write(frame, c.bLoose, view);
                if (frame == 2)
                    c.change(view);
                // With clientFrames 1 the client file ends after frame 1, giving the "stopped
                // early" report.
                if (frame <= c.clientFrames)
                    client.write(frame, false, view);
            },
            c.expected);
    }
}

TEST(FrameDigestTest, TheShipsAsDrawnTravelInTheFilesAndAreCompared)
{
    // Another player's ship, its dock and a docked satellite's kick.
    auto sights = [](uint32_t host) {
        DrawnSights s;
        s.hostUID = host;
        s.field = {-400.0f, 240.0f, 400.0f, -240.0f};
        // The client differs from the server in host and round trip on every frame, yet "the same"
        // expects agreement, so those fields alone produce no report here.
        s.roundTrip = host ? 0.001 : -1.0;
        s.frameStep = 1.0 / 64.0;
        s.ships.push_back({2, 0x102, 3, {10.0f, 20.0f, 0.0f}, {}, {-4.0f, -8.0f, 4.0f, 0.25f}});
        s.riders.push_back({3, 2, RiderSight::DOCK, {-20.0f, 50.0f, 0.0f}, 0.0f, {}});
        s.riders.push_back({4, 2, RiderSight::SATELLITE, {1.0f, 2.0f, 0.0f}, 0.5f, {-2.0f, -8.0f, 4.0f, 0.5f}});
        return s;
    };
    struct Case {
        const char* name;
        std::function<void(DrawnSights&)> change; // the client's of frame 2
        const char* expected;
    };
    const Case cases[] = {
        {"the same", [](DrawnSights&) {}, ""},
        {"the ship off", [](DrawnSights& s) { s.ships[0].at.x += 3.0f; },
         "frame 2: the ships as drawn differ:\n  ship 2 (state 3) is drawn at (13, 20), the server has it at (10, 20)"},
        {"the dock off", [](DrawnSights& s) { s.riders[0].offset.y += 1.0f; }, "the dock 3 of ship 2 sits (-20, 51)"},
        {"the satellite's kick", [](DrawnSights& s) { s.riders[1].recoil.t = 0.3f; },
         "the recoil of docked satellite 4 left step"},
    };
    const DigestFiles files("digest-sights");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files.writeAndExpect(
            [&](FrameDigest& server, FrameDigest& client, int frame) {
                const WorldView view = sampleView();
                const DrawnSights onServer = sights(0);
                DrawnSights onClient = sights(0x101);
                if (frame == 2)
                    c.change(onClient);
                // The world views are identical, so any report comes from the drawn-ship
                // comparison.
                server.write(frame, false, view, &onServer);
                client.write(frame, false, view, &onClient);
            },
            c.expected);
    }
}

TEST(FrameDigestTest, TheHeadsUpDisplayTravelsInTheFilesAndIsCompared)
{
    // The server's two players, and the client's display of the first in a
    // network game: its panel and the scoreboard's rows.
    HudSights onServer;
    onServer.frameStep = 1.0 / 60.0;
    onServer.players.resize(2);
    onServer.players[0] = {7, 0x101, 5000, 3, 2, 40, true, 4, 0.5f, false, 0.0625f, L"Ann"};
    onServer.players[1] = {8, 0x102, 90, 1, 0, 0, false, 0, 1.0f, false, 0.125f, L"Bøb"};
    onServer.bProgressShown = true;
    onServer.progress = 0.25f;
    // The client's record copies the server's progress and frame step, but lists no players and
    // carries a drawn panel for player 7 instead.
    HudSights drawing = onServer;
    drawing.players.clear();
    drawing.hostUID = 0x101;
    drawing.gameType = 3;
    drawing.bDrawn = true;
    GameHud::Shown& d = drawing.drawn;
    d.playerId = 7;
    d.score = 5000;
    for (int i = 0; i < GameHud::NUM_HEAT_BARS; ++i)
        d.heatBars[i] = GameHud::heatBar(i, 0.5f);
    d.counters[GameHud::LIVES] = 3;
    d.counters[GameHud::MISSILES] = 2;
    d.counters[GameHud::POWER] = 4;
    d.counters[GameHud::FOOD] = 40;
    d.bProgress = true;
    d.progress = 0.25f;
    d.bScoreboard = true;
    d.scoreboardColumn = 1;
    // "Bøb" carries a non-ASCII name through the UTF-8 text encoding in both the player list and
    // the rows.
    d.rows = {{7, L"Ann", L"3"}, {8, L"Bøb", L"1"}};
    struct Case {
        const char* name;
        std::function<void(HudSights&)> change; // the client's of frame 2
        const char* expected;
        int panels;
    };
    const Case cases[] = {
        {"the same", [](HudSights&) {}, "", 3},
        {"a life short", [](HudSights& h) { h.drawn.counters[GameHud::LIVES] = 2; },
         "frame 2:\n  the heads-up display shows lives 2, the server's player has 3", 2},
        {"a row's name", [](HudSights& h) { h.drawn.rows[1].name = L"Bob"; },
         "lists row 1 as player 8 \"Bob\" 1, the server's player 8 \"Bøb\" gives 1 in column 1", 2},
    };
    const DigestFiles files("digest-hud");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files.writeAndExpect(
            [&](FrameDigest& server, FrameDigest& client, int frame) {
                const WorldView view = sampleView();
                HudSights onClient = drawing;
                if (frame == 2)
                    c.change(onClient);
                server.write(frame, false, view, nullptr, &onServer);
                client.write(frame, false, view, nullptr, &onClient);
            },
            c.expected);
        // The files are compared a second time, now to count panels. With a fault on frame 2 the
        // count is 2, because frames 1 and 2 are counted before the comparison stops; with
        // agreement it is 3.
        int agreed = 0, panels = -1;
        FrameDigest::firstDifference(files.serverPath, files.clientPath, agreed, false, &panels);
        EXPECT_EQ(panels, c.panels);
    }
}
