// Recordings: a recorded session plays back to its end, records come due at
// their recorded spacing (or at once while F11 is held), and a file that is
// not a sound recording is rejected with a message instead of a fatal check.
// Also the statistics display's contents.
#include "TransportFixture.h"

#include "engine/core/PrivateRandom.h"
#include "engine/core/SystemUtils.h"
#include "engine/net/NetPlayback.h"
#include "engine/net/NetRecorder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Appends the low n bytes of v, least significant first; an n of 8 writes the whole value.
void putLittle(Bytes& out, uint64_t v, int n)
{
    for (int i = 0; i < n; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The defaults form a header that playback accepts. The rejection test changes one field at a
// time.
struct Header {
    std::string name = "PV7Emberfeast";
    std::string version = "4.17at";
    uint32_t hostUID = 0x12345678;
    double interval = 0.05;
    uint32_t stateSize = 2500;
    int32_t index = 624;
};

// The header starts as a zeroed 48-byte block, with the name at offset 0 (at most 31 bytes) and
// the version at 32 (at most 15), so each keeps a zero after it. Then come hostUID, the interval's
// bits, stateSize, 624 generated 32-bit words and the index. With the defaults that is 48 + 4 + 8
// + 4 + 2496 + 4 = 2564 bytes.
Bytes headerBytes(const Header& h)
{
    Bytes out(48, 0);
    std::memcpy(out.data(), h.name.data(), std::min<size_t>(h.name.size(), 31));
    std::memcpy(out.data() + 32, h.version.data(), std::min<size_t>(h.version.size(), 15));
    putLittle(out, h.hostUID, 4);
    putLittle(out, std::bit_cast<uint64_t>(h.interval), 8);
    putLittle(out, h.stateSize, 4);
    // The word count is fixed and does not follow stateSize, so changing stateSize alters only its
    // own field.
    for (int i = 0; i < 624; ++i)
        putLittle(out, static_cast<uint32_t>(i * 2654435761u), 4);
    putLittle(out, static_cast<uint32_t>(h.index), 4);
    return out;
}

// Appends a record: its time as the double's 8 bytes, a 4-byte length, then the payload. A
// declaredLength other than -2 replaces the real size, and -1 becomes 0xFFFFFFFF through the
// unsigned cast.
void addRecord(Bytes& out, double time, const Bytes& payload, int64_t declaredLength = -2)
{
    putLittle(out, std::bit_cast<uint64_t>(time), 8);
    const int64_t length = declaredLength == -2 ? static_cast<int64_t>(payload.size()) : declaredLength;
    putLittle(out, static_cast<uint32_t>(length), 4);
    out.insert(out.end(), payload.begin(), payload.end());
}

// A replay client that notes the engine time of every payload it takes.
class ReplayProbe : public WorldClient {
public:
    ReplayProbe() : WorldClient(L"replay", 0.05, GAME_REPLAY) {}
    void processPacket(Packet& payload) override
    {
        // The time is noted before the base call, so it shows when the record was taken rather
        // than when its processing ended.
        times.push_back(OvxNetwork::now());
        WorldClient::processPacket(payload);
    }
    std::vector<double> times;
};

struct PlaybackTest : TransportFixture {
    TempFolder tmp;
    std::wstring file;

    void SetUp() override
    {
        TransportFixture::SetUp();
        // The same file in the temporary folder that write fills, given as a wide path for
        // startPlayback.
        file = tmp.wpath() + L"crash.PV7Emberfeast.net";
    }
    void write(const Bytes& bytes)
    {
        writeFileBytes(tmp.path() / "crash.PV7Emberfeast.net", std::string(bytes.begin(), bytes.end()));
    }
    // Ticks a role (and the clock) for `seconds`.
    void play(NetRole& role, double seconds)
    {
        // The 1e-9 margin stops accumulated rounding in t from adding one extra frame when seconds
        // is a whole number of steps.
        for (double t = 0; t < seconds - 1e-9; t += testFrameStep) {
            advance(testFrameStep);
            role.tick(0, 0);
        }
    }
};

using StatsTest = TransportFixture;

} // namespace

TEST_F(PlaybackTest, ARecordedSessionPlaysBackToItsEnd)
{
    // A fixed seed, so the recorded session is the same on every run.
    privateRandomSeed = 77;
    WorldServer server;
    attachConnection(server);
    server.start();
    WorldClient client;
    attachConnection(client);
    ASSERT_TRUE(client.startRecording(file));
    client.start(server.connection->address);
    auto frame = [&] {
        advance(testFrameStep);
        server.tick(0, 0);
        client.tick(0, 0);
    };
    // Drones spawn on frames 5, 15 and so on up to 55, which is six batches of two over 60 frames.
    for (int i = 0; i < 60; ++i) {
        if (i % 10 == 5) {
            NetRole::Scope scope(&server);
            static_cast<TestRoot*>(server.root)->spawnDrones(2);
        }
        frame();
    }
    ASSERT_FALSE(client.bFirstPayload);
    // The recording is closed before the file is read back. The client's world is kept for
    // comparison after playback.
    client.deleteRecorder();
    const WorldView recorded = viewOf(client);

    ReplayProbe replay;
    replay.startPlayback(file);
    ASSERT_NE(replay.getPlayback(), nullptr);
    EXPECT_TRUE(replay.getPlayback()->failure.empty()) << wideToUtf8(replay.getPlayback()->failure);
    // Runs up to 200 frames and stops as soon as the replay sets a quit reason.
    for (int i = 0; i < 200 && replay.quitReason == 0; ++i) {
        advance(testFrameStep);
        replay.tick(0, 0);
    }
    EXPECT_EQ(replay.quitReason, NetRole::QUIT_PLAYBACKFINISHED);
    EXPECT_EQ(replay.getQuitReasonTextId(), 651);
    EXPECT_FALSE(replay.bFirstPayload);
    EXPECT_TRUE(viewOf(replay) == recorded) << "the played world differs from the recorded one";
}

TEST_F(PlaybackTest, RecordsComeDueAtTheirRecordedSpacing)
{
    // Default header, with records at 10, 10.5 and 12 s of recorded time.
    Bytes bytes = headerBytes({});
    addRecord(bytes, 10.0, {});
    addRecord(bytes, 10.5, {});
    addRecord(bytes, 12.0, {});
    write(bytes);
    // The clock reads 100 s when playback starts. The first record is due at once, and the others
    // keep their spacing, falling due at 100.5 and 102.
    advance(100.0);
    ReplayProbe replay;
    replay.startPlayback(file);
    EXPECT_EQ(replay.hostUID, 0x12345678u);
    EXPECT_EQ(replay.netTickInterval, 0.05);
    EXPECT_EQ(replay.netRandom.index, 624);
    play(replay, 3.0);
    ASSERT_EQ(replay.times.size(), 3u);
    const double due[] = {100.0, 100.5, 102.0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(replay.times[static_cast<size_t>(i)], due[i] - 1e-9);
        // The allowed lateness is one 0.05 s network interval plus one frame step.
        EXPECT_LT(replay.times[static_cast<size_t>(i)], due[i] + 0.05 + testFrameStep);
    }
    EXPECT_EQ(replay.quitReason, NetRole::QUIT_PLAYBACKFINISHED);
}

TEST_F(PlaybackTest, HoldingF11PlaysOneRecordPerNetworkTick)
{
    Bytes bytes = headerBytes({});
    for (int i = 0; i < 6; ++i)
        addRecord(bytes, 10.0 * i, {});
    write(bytes);
    // Static so that the captureless lambda given to controlHeld can read it without a capture.
    static bool bF11;
    NetRole::controlHeld = [](int code, bool bPrevious) { return code == NetRole::KEY_F11 && !bPrevious && bF11; };
    ReplayProbe replay;
    replay.startPlayback(file);
    bF11 = true;
    play(replay, 0.2);
    EXPECT_GE(replay.times.size(), 4u); // a network tick every 0.05 s
    bF11 = false;
    const size_t held = replay.times.size();
    play(replay, 5.0);
    EXPECT_EQ(replay.times.size(), held); // the rest keep their 10 s spacing
    // Cleared so later tests see no held key.
    NetRole::controlHeld = nullptr;
}

TEST_F(PlaybackTest, AFileThatIsNotASoundRecordingIsRejected)
{
    struct Case {
        const char* what;
        Bytes bytes;
        int playedBefore; // records played before the fault stops the playback
        bool bHeaderRejected;
    };
    // Builds the default header with one field changed, followed by one valid record at 1 s.
    auto with = [](auto change) {
        Header h;
        change(h);
        Bytes b = headerBytes(h);
        addRecord(b, 1.0, {});
        return b;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    Bytes lengthNegative = headerBytes({});
    addRecord(lengthNegative, 1.0, {});
    // Each of these files starts with a valid record, so one record plays before the bad one ends
    // the playback.
    addRecord(lengthNegative, 1.0, {}, -1);
    Bytes lengthHuge = headerBytes({});
    addRecord(lengthHuge, 1.0, {});
    addRecord(lengthHuge, 1.0, {}, 300000);
    Bytes cutRecord = headerBytes({});
    addRecord(cutRecord, 1.0, {});
    addRecord(cutRecord, 1.0, {1, 2, 3});
    cutRecord.resize(cutRecord.size() - 1);
    Bytes noRecord = headerBytes({});
    Bytes cutHeader = headerBytes({});
    // 100 bytes is far short of the 2564-byte header.
    cutHeader.resize(100);
    // Both ends of the interval range, 0.0005 and 1.0, play. A valid header with no record after
    // it is rejected at the start.
    const Case cases[] = {
        {"another product", with([](Header& h) { h.name = "Elsewhere"; }), 0, true},
        {"another version", with([](Header& h) { h.version = "4.16ar"; }), 0, true},
        {"interval NaN", with([&](Header& h) { h.interval = nan; }), 0, true},
        {"interval infinite", with([&](Header& h) { h.interval = inf; }), 0, true},
        {"interval 0", with([](Header& h) { h.interval = 0.0; }), 0, true},
        {"interval negative", with([](Header& h) { h.interval = -0.05; }), 0, true},
        {"interval below the clock's step", with([](Header& h) { h.interval = 1e-300; }), 0, true},
        {"interval just below the floor", with([](Header& h) { h.interval = 0.0004; }), 0, true},
        {"interval above a second", with([](Header& h) { h.interval = 1.5; }), 0, true},
        {"interval at the floor", with([](Header& h) { h.interval = 0.0005; }), 1, false},
        {"interval of a second", with([](Header& h) { h.interval = 1.0; }), 1, false},
        {"state size 2499", with([](Header& h) { h.stateSize = 2499; }), 0, true},
        {"generator index -1", with([](Header& h) { h.index = -1; }), 0, true},
        {"generator index 626", with([](Header& h) { h.index = 626; }), 0, true},
        {"a header cut short", cutHeader, 0, true},
        {"no record", noRecord, 0, true},
        {"a record length of -1", lengthNegative, 1, false},
        {"a record longer than a packet", lengthHuge, 1, false},
        {"a file that ends inside a record", cutRecord, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(c.bytes);
        ReplayProbe replay;
        // The interval is read before startPlayback, to show that a rejected header leaves it
        // unchanged.
        const double interval = replay.netTickInterval;
        replay.startPlayback(file);
        NetPlayback* playback = replay.getPlayback();
        ASSERT_NE(playback, nullptr);
        EXPECT_EQ(!playback->failure.empty(), c.bHeaderRejected);
        if (c.bHeaderRejected) {
            EXPECT_TRUE(playback->bFinished);
            // A rejected header sets nothing on the role, so hostUID stays 0.
            EXPECT_EQ(replay.hostUID, 0u);
            EXPECT_EQ(replay.netTickInterval, interval);
        }
        play(replay, 0.5);
        EXPECT_EQ(static_cast<int>(replay.times.size()), c.playedBefore);
        // Whether the header is rejected or a later record is bad, playback ends within 0.5 s with
        // the same quit reason.
        EXPECT_EQ(replay.quitReason, NetRole::QUIT_PLAYBACKFINISHED);
    }
}

TEST_F(PlaybackTest, AMissingFileFinishesAtOnceAndASecondPlaybackIsAMistake)
{
    ReplayProbe replay;
    // A path that is never written.
    replay.startPlayback(tmp.wpath() + L"none.net");
    EXPECT_FALSE(replay.getPlayback()->failure.empty());
    play(replay, 0.1);
    EXPECT_EQ(replay.quitReason, NetRole::QUIT_PLAYBACKFINISHED);
    // The first playback object is still held, so a second start hits the fatal check, and its
    // message names the condition.
    EXPECT_NE(expectFatal([&] { replay.startPlayback(file); }).find(L"netPlayback==NULL"), std::wstring::npos);
}

TEST_F(StatsTest, TheDisplayListsTotalsNodesQueuesAndCalls)
{
    WorldServer server;
    attachConnection(server);
    server.start();
    std::vector<std::unique_ptr<WorldClient>> clients;
    // Two clients connect over the three frames below, so the server has two nodes.
    for (int i = 0; i < 2; ++i) {
        clients.push_back(std::make_unique<WorldClient>());
        attachConnection(*clients.back());
        clients.back()->start(server.connection->address);
    }
    for (int i = 0; i < 3; ++i) {
        advance(testFrameStep);
        server.tick(0, 0);
        for (auto& c : clients)
            c->tick(0, 0);
    }
    {
        NetRole::Scope scope(&server);
        static_cast<TestRoot*>(server.root)->spawnDrones(3);
    }
    advance(testFrameStep);
    server.tick(0, 0); // the calls of this tick become lastRpcCounts
    {
        NetRole::Scope scope(&server);
        // The three earlier drones plus this one make four, so setHp runs four times on this tick.
        // The list below expects four SetHpCall and one SpawnDronesCall, the calls of this tick
        // only.
        static_cast<TestRoot*>(server.root)->spawnDrones(1);
        for (BasicLink* c = server.root->firstChild; c; c = c->next)
            static_cast<Drone*>(c)->setHp(5);
    }
    advance(testFrameStep);
    server.tick(0, 0);

    const NetStatsView view = server.buildStatsView(-390, 280, 0);
    std::vector<std::wstring> texts;
    for (const auto& l : view.lines)
        texts.push_back(l.text);
    EXPECT_EQ(texts[0], format(L"hostUID: %08x", server.hostUID));
    auto at = std::find(texts.begin(), texts.end(), L"--- 2 NODES ---");
    ASSERT_NE(at, texts.end());
    // Each node takes five lines after the heading. nodeUID sits at 1 and 6, the second node ends
    // with its inQready line at 11, and the RPC heading follows at 12.
    ASSERT_GE(texts.end() - at, 12);
    EXPECT_EQ(at[1].rfind(L"nodeUID: ", 0), 0u);
    EXPECT_EQ(at[2], L"  -- sequenceIn " + std::to_wstring(server.firstNode()->sequenceIn));
    EXPECT_EQ(at[6].rfind(L"nodeUID: ", 0), 0u);
    EXPECT_EQ(at[11], L"  -- inQready 0");
    EXPECT_EQ(at[12], L"OUTGOING RPCs");
    EXPECT_EQ(std::vector<std::wstring>(at + 13, texts.end()),
              (std::vector<std::wstring>{L"4 x SetHpCall", L"1 x SpawnDronesCall"}));
    EXPECT_EQ(view.lines[1].gap, 20.0f);
    EXPECT_EQ(view.lines[2].gap, 10.0f);
    ASSERT_EQ(view.graphs.size(), 3u);
    EXPECT_EQ(view.graphs[1].caption, L"bytes out");
    EXPECT_EQ(view.graphs[2].left, -190.0f);
    EXPECT_EQ(view.graphs[2].right, -92.0f);
    EXPECT_EQ(view.graphs[0].top, NetRole::SCREEN_BOTTOM + 50.0f);

    ReplayProbe replay;
    const NetStatsView replayView = replay.buildStatsView(0, 0, 0);
    std::vector<std::wstring> replayTexts;
    for (const auto& l : replayView.lines)
        replayTexts.push_back(l.text);
    // A replay role has one node, and in its block the inQready line comes right after the
    // heading.
    auto heading = std::find(replayTexts.begin(), replayTexts.end(), L"--- 1 NODES ---");
    ASSERT_NE(heading, replayTexts.end());
    EXPECT_EQ(heading[1], L"  -- inQready 0");

    // Static so that the captureless painter lambda can count its calls.
    static int painted;
    painted = 0;
    NetRole::statsPainter = [](const NetStatsView&, FontQuad*) { ++painted; };
    // With debugLevel 0 nothing is painted; with DEBUG_NETSTATS one drawStats call paints once.
    engine.debugLevel = 0;
    server.drawStats(0, 0, 0, nullptr);
    EXPECT_EQ(painted, 0);
    engine.debugLevel = NetRole::DEBUG_NETSTATS;
    server.drawStats(0, 0, 0, nullptr);
    EXPECT_EQ(painted, 1);
    // Cleared so later tests paint nothing.
    NetRole::statsPainter = nullptr;
}
