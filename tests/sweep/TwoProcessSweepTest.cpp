// A few waves of the campaign sweep played by a server process and a client
// process over real UDP on 127.0.0.1. In one process the roles share what
// the process holds (the private generator, statics); here each has its own.
// Both write the world view after every frame the client plays, and the two
// files are compared once both processes have ended.
//
// Pairing the frames: the server sends one message per network tick (one per
// frame here), in order, and the client plays exactly one per frame - the
// first together with the initial state that came before it. So the client's
// n-th frame is the server's tick in which it joined, plus n - 1.
//
// The client process is forked from the test's own: what the process set up
// before the fork (statics a game class filled in an earlier test of the
// same run) is the same on both sides. ctest runs each wave in a fresh
// process, where nothing of the game has run before the fork.
#include "sweep/FrameDigest.h"
#include "sweep/RealPlay.h"
#include "sweep/SweepScript.h"
#include "waves/WaveSheets.h"
#include "waves/WaveWorld.h"

#include "engine/core/PrivateRandom.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/TimeKeeper.h"
#include "engine/net/Client.h"
#include "engine/net/NetConnection.h"
#include "engine/net/Node.h"
#include "engine/net/OvxNetwork.h"
#include "engine/net/Server.h"
#include "game/flow/GameController.h"
#include "game/flow/MyRootObject.h"
#include "game/player/PlayerInfo.h"
#include "support/BotPlayer.h"
#include "support/DrawnHud.h"
#include "support/DrawnShips.h"
#include "support/EngineClock.h"
#include "support/GameSession.h"
#include "support/OnPurpose.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <iostream>
#include <ostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace {

constexpr const wchar_t* PRODUCT = L"PV7Emberfeast";
constexpr double VERSION = 4.17;
constexpr int MAX_LEAD = 96;    // datagrams the server sends ahead of the client's acknowledgements
constexpr double STALL = 20.0;  // wall seconds a process waits for the other before it gives up
constexpr float PARK_X = -300.0f, PARK_Y = -200.0f; // where the ship waits, out of the formations' way
constexpr int PARK_FRAMES = 30;

// Wall time, for the waits on the other process only (the game runs on
// the fake clock).
double wallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void waitABit()
{
    std::this_thread::sleep_for(std::chrono::microseconds(200));
}

class SweepServer : public Server {
public:
    SweepServer() : Server(NetRole::GAME_LOCAL, 4, PRODUCT, VERSION, L"host", 0.001) {}
    RootObject* createRootObject() override { return new MyRootObject; }
    void onConnect(Node* node) override
    {
        Server::onConnect(node);
        if (joinTick < 0)
            joinTick = netTickCount;
        joined.push_back({node, netTickCount});
    }
    void onDisconnect(Node* node) override
    {
        Server::onDisconnect(node);
        for (Joined& j : joined)
            if (j.node == node)
                j.node = nullptr;
    }
    // How far the client furthest behind is: the datagrams sent to it that
    // it has not acknowledged yet, or the frames written for it that it has
    // not played (it acknowledges what arrives and plays it later, sending
    // one datagram per frame played; a client left thousands of frames
    // behind at the end would play them to a server that acknowledges
    // nothing more, and end its session).
    int lead() const
    {
        int most = 0;
        for (const BasicLink* c = nodes.firstChild; c; c = c->next) {
            const Node* n = static_cast<const Node*>(c);
            most = std::max(most, n->sequenceOut - n->ackIn);
            for (const Joined& j : joined)
                if (j.node == n)
                    most = std::max(most, netTickCount - j.tick + 1 - n->sequenceIn);
        }
        return most;
    }
    // Takes in what has arrived (acknowledgements, the client's messages
    // for the next tick) without playing anything; a client asking to join
    // asks again later.
    void takeArrivals()
    {
        bBetweenTicks = true;
        while (Packet* p = connection->receive()) {
            serviceInPacket(*p);
            if (!connection->isReceiveBuffer(p))
                delete p;
        }
        bBetweenTicks = false;
    }
    // A client joins inside a tick only: its first frame is that tick's.
    bool admitConnect(const NetAddress& source) override { return !bBetweenTicks && Server::admitConnect(source); }
    // The clients already in play one message per frame: the message sent
    // to them before a join holds nothing (the test's server code runs
    // inside the tick, after the joins; see serverCode), so it is not sent
    // and the join's tick stays one message.
    void flushOutgoing() override
    {
        if (outgoing.contentLength() > 0)
            Server::flushOutgoing();
    }
    // Runs the test's server code in each tick once the arrivals are in.
    void receiveAll() override
    {
        Server::receiveAll();
        if (serverCode)
            serverCode();
    }
    std::function<void()> serverCode;
    bool bBetweenTicks = false;
    int joinTick = -1; // the tick in which the first client joined: its first frame
    struct Joined {
        Node* node;   // null once it has gone
        int tick;     // the tick in which it joined: its first frame
    };
    std::vector<Joined> joined; // in order of joining
};

// A client that plays one of the server's messages per frame, whenever
// they arrive.
class SweepClient : public Client {
public:
    SweepClient() : Client(NetRole::GAME_LOCAL, PRODUCT, VERSION, L"remote", 0.001) {}
    RootObject* createRootObject() override { return new MyRootObject; }
    // Complete messages wait here until their frame.
    void processPacket(Packet& message) override { held.push_back(contentOf(message)); }
    // The messages of the next frame have arrived.
    bool ready() const { return serverNode && held.size() >= due(); }
    // Plays the next frame's messages in a tick with bTakeFrame set (a tick
    // that asks to join plays none, even when they arrive during it).
    void receiveAll() override
    {
        NetHost::receiveAll();
        if (!bTakeFrame || !ready())
            return;
        for (size_t n = due(); n > 0; --n) {
            Incoming message(held.front(), serverNode);
            held.pop_front();
            Client::processPacket(message);
        }
    }
    std::deque<Bytes> held;
    bool bTakeFrame = false;

private:
    size_t due() const { return bFirstPayload ? 2 : 1; }
};

// How the client process ended (its exit code).
enum ClientEnd {
    CLIENT_DONE = 0,
    CLIENT_NO_FILE = 11,
    CLIENT_SESSION_ENDED,
    CLIENT_STALLED, // the server's next frame did not come
    CLIENT_NEVER_ACCEPTED,
};

const char* describeEnd(int code)
{
    switch (code) {
    case CLIENT_DONE:
        return "played to the wave's end";
    case CLIENT_NO_FILE:
        return "could not write its digest";
    case CLIENT_SESSION_ENDED:
        return "lost its session";
    case CLIENT_STALLED:
        return "waited in vain for the server's next frame";
    case CLIENT_NEVER_ACCEPTED:
        return "was never accepted";
    default:
        return "ended in an unknown way";
    }
}

struct SweptWave {
    int number;
    const char* name;
};

// Wave 0; a boss wave (the mother hen, a timed boss run to its end); the
// heaviest wave (128 dancers and 1,152 movers).
void PrintTo(const SweptWave& wave, std::ostream* out)
{
    *out << wave.name;
}

const SweptWave WAVES[] = {{0, "wave0"}, {29, "wave29"}, {82, "wave82"}};

// What both processes of a two-process run share: the engine on the fake
// clock, real UDP, the sprite sheets, stand-in story scenes and the digest
// files' stem.
struct TwoProcessWorld : GameEngineStandIn {
    StandInScenes standIns;
    WaveSheets sheets{engine};
    std::unique_ptr<TimeKeeper> timeKeeper;
    std::unique_ptr<OvxNetwork> network;
    std::string stem;

    void setUpWorld(const std::string& name)
    {
        // A power of two: the play field's step is the difference of two
        // clock readings, and the processes' clocks stand at different
        // values (the client counted frames of its own while it asked to
        // join); with 1/60 the two differences could part in their last
        // bit, and a leg's progress with them.
        testFrameStep = 1.0 / 64.0;
        privateRandomSeed = 12345;
        // The transport's resends and acknowledgements run on wall time.
        TimeKeeper::Clocks clocks;
        clocks.counter = [] { return static_cast<int64_t>(wallSeconds() * 1e9); };
        clocks.frequency = 1000000000;
        clocks.milliseconds = [] { return static_cast<uint32_t>(wallSeconds() * 1000.0); };
        timeKeeper = std::make_unique<TimeKeeper>(clocks);
        engine.pTimeKeeper = timeKeeper.get();
        // The time keeper's start sleeps, which moves the fake clock on: the
        // first frame's step is testFrameStep like every other, as it is for
        // a client that joins in the server's first frame.
        engine.timer.previousTick = engine.timer.lastTick = clock.now;
        network = std::make_unique<OvxNetwork>();
        network->bEmulateLocalhost = false;
        engine.pOvxNetwork = network.get();
        stem = ::testing::TempDir() + "digest-" + name + "-" + std::to_string(getpid());
        copyWriter = &writeAgreedCopy;
    }
    void tearDownWorld()
    {
        describeObject = nullptr;
        copyWriter = nullptr;
        engine.pOvxInput = nullptr;
        engine.pOvxNetwork = nullptr;
        network.reset();
        engine.pTimeKeeper = nullptr;
        timeKeeper.reset();
    }

    // The server role on a real UDP port of this machine (the port not yet
    // checked).
    static std::unique_ptr<SweepServer> openServer()
    {
        auto server = std::make_unique<SweepServer>();
        server->connection = new NetConnection(NetAddress(NetAddress::LOCALHOST, 0));
        server->bOwnsConnection = true;
        return server;
    }

    // A client process's part: joins the server at `address`, then plays
    // the server's frames as they come and writes each to the digest at
    // `path`, at most `frameLimit` of them. `beforeFrame(client)` runs before
    // each frame it plays, `afterFrame(client)` after it, before the frame
    // is written; the run ends once `finished(client)` holds after a written
    // frame. The exit code says how far it got (0: to the end).
    template <class Before, class After, class Finished>
    int playClient(const NetAddress& address, const std::string& path, int frameLimit, Before beforeFrame,
                   After afterFrame, Finished finished)
    {
        auto client = std::make_unique<SweepClient>();
        client->connection = new NetConnection(NetAddress(NetAddress::LOCALHOST, 0));
        client->bOwnsConnection = true;
        client->nodeTimeout = 1e6; // the session ends by DISCONNECT only
        client->start(address);
        FrameDigest digest(path);
        if (!digest.isOpen())
            return CLIENT_NO_FILE;
        double since = wallSeconds();
        HudSights hud;
        for (int played = 0; played < frameLimit;) {
            client->NetHost::receiveAll();
            if (client->quitReason != NetRole::QUIT_NONE)
                return CLIENT_SESSION_ENDED;
            if (wallSeconds() - since > STALL)
                return client->serverNode ? CLIENT_STALLED : CLIENT_NEVER_ACCEPTED;
            if (!client->serverNode) {
                frame(*client); // asks to join every second
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            if (!client->ready()) {
                waitABit();
                continue;
            }
            since = wallSeconds();
            beforeFrame(*client);
            client->bTakeFrame = true;
            frame(*client);
            client->bTakeFrame = false;
            ++played;
            afterFrame(*client);
            const DrawnSights sights = drawnSightsOf(*client, testFrameStep);
            hudSightsOf(*client, testFrameStep, hud);
            digest.write(played, false, viewOf(*client), &sights, &hud);
            if (finished(*client))
                break;
        }
        digest.close();
        engine.pOvxInput = nullptr; // a bot's, going with the client
        client.reset();             // says DISCONNECT
        return CLIENT_DONE;
    }

    // One frame of this process's game on the fake clock.
    void frame(NetRole& role)
    {
        stepEngineClock(*this);
        role.tick(0, 0);
    }
};

struct TwoProcessSweepTest : TwoProcessWorld, ::testing::TestWithParam<SweptWave> {
    std::string serverPath, clientPath;

    void SetUp() override
    {
        setUpWorld(GetParam().name);
        describeObject = &describeWaveObject;
        serverPath = stem + ".server";
        clientPath = stem + ".client";
    }
    void TearDown() override { tearDownWorld(); }

    // The client process: joins, plays the server's frames as they come and
    // writes each; ends when its copy of the campaign has left the wave. The
    // exit code says how far it got (0: to the end).
    int playClient(const NetAddress& address, int frameLimit)
    {
        SweepScript watch; // only its end of the wave
        bool bParked = false;
        auto park = [&](SweepClient& client) {
            auto* root = static_cast<MyRootObject*>(client.root);
            if (!bParked && root)
                for (BasicLink* c = root->getPlayerInfoList()->firstChild; c; c = c->next)
                    if (auto* p = static_cast<PlayerInfo*>(static_cast<OvxBase*>(c)); p->ownerId == client.hostUID) {
                        p->localTarget = Vector3(PARK_X, PARK_Y, 0.0f);
                        bParked = true;
                    }
        };
        auto waveLeft = [&](SweepClient& client) {
            auto* root = static_cast<MyRootObject*>(client.root);
            return root && watch.waveOver(*root->getController());
        };
        return TwoProcessWorld::playClient(address, clientPath, frameLimit, [](SweepClient&) {}, park, waveLeft);
    }
};

} // namespace

TEST_P(TwoProcessSweepTest, BothProcessesSeeTheSameWorldEveryFrame)
{
    const int number = GetParam().number;
    ASSERT_TRUE(waveIsBuilt(number)) << "no class makes wave " << number;
    auto server = openServer();
    ASSERT_TRUE(server->connection->isOpen() && !server->connection->bEmulated)
        << wideToUtf8(server->connection->failure);
    server->nodeTimeout = 1e6;
    server->start();
    MyRootObject& root = *static_cast<MyRootObject*>(server->root);
    GameController& gc = *root.getController();
    // The campaign waits in its first state until the wave is made.
    gc.stateLeft = 0.0;
    gc.stateGoto = gc.OvxBase::state;

    FrameDigest digest(serverPath);
    ASSERT_TRUE(digest.isOpen()) << serverPath;
    const NetAddress address = server->connection->address;
    const int frameLimit = static_cast<int>(SweepScript::LIMIT / testFrameStep) + 1000;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        server.release(); // the parent's; not this process's to end
        _exit(playClient(address, frameLimit));
    }
    SweepScript script;
    int status = -1;
    bool bChildEnded = false;
    // Whether the client process is still there; waits for nothing.
    auto childRuns = [&] {
        if (!bChildEnded && waitpid(child, &status, WNOHANG) == child)
            bChildEnded = true;
        return !bChildEnded;
    };
    // One frame of the server, once the client keeps up; false when it
    // stopped keeping up.
    HudSights hud;
    auto serverFrame = [&] {
        for (const double since = wallSeconds(); server->lead() > MAX_LEAD;) {
            if (!childRuns() || wallSeconds() - since > STALL)
                return false;
            server->takeArrivals();
            waitABit();
        }
        frame(*server);
        if (server->joinTick >= 0) {
            const DrawnSights sights = drawnSightsOf(*server, testFrameStep);
            hudSightsOf(*server, testFrameStep, hud);
            digest.write(server->netTickCount - server->joinTick + 1, false, viewOf(*server), &sights, &hud);
        }
        return true;
    };
    // The client joins; its ship goes where the in-process sweep parks it.
    const double since = wallSeconds();
    while (server->joinTick < 0 && childRuns() && wallSeconds() - since < STALL) {
        serverFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    bool bRan = server->joinTick >= 0;
    EXPECT_TRUE(bRan) << "the client never joined";
    if (auto* player = static_cast<PlayerInfo*>(static_cast<OvxBase*>(root.getPlayerInfoList()->firstChild))) {
        player->inputTarget[0] = PARK_X;
        player->inputTarget[1] = PARK_Y;
    }
    for (int i = 0; i < PARK_FRAMES && bRan; ++i)
        bRan = serverFrame();
    {
        NetRole::Scope scope(server.get());
        SweepScript::startWave(gc, number);
    }
    double played = 0.0;
    for (; bRan && played < SweepScript::LIMIT; played += testFrameStep) {
        {
            NetRole::Scope scope(server.get());
            script.beforeFrame(root);
        }
        bRan = serverFrame();
        if (script.waveOver(gc))
            break;
    }
    digest.close();
    // The client plays on to the last frame sent; the server answers its
    // acknowledgements and resend requests meanwhile.
    for (const double end = wallSeconds(); childRuns() && wallSeconds() - end < STALL;) {
        server->takeArrivals();
        waitABit();
    }
    if (childRuns()) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        ADD_FAILURE() << "the client process did not end";
    }
    EXPECT_TRUE(bRan) << "the client stopped keeping up";
    EXPECT_TRUE(script.bFormed) << "wave " << number << " never began";
    EXPECT_LT(played, SweepScript::LIMIT) << "wave " << number << " did not end";
    ASSERT_TRUE(WIFEXITED(status)) << "the client process ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), CLIENT_DONE) << "the client process " << describeEnd(WEXITSTATUS(status));
    int agreed = 0, panels = 0;
    const std::string difference = FrameDigest::firstDifference(serverPath, clientPath, agreed, false, &panels);
    EXPECT_TRUE(difference.empty()) << "after " << agreed << " frames in step: " << difference;
    EXPECT_GT(agreed, PARK_FRAMES);
    EXPECT_GT(panels, PARK_FRAMES) << "frames in which the client's heads-up display was compared";
    RecordProperty("frames", std::to_string(agreed));
    RecordProperty("kills", std::to_string(script.kills));
    std::remove(serverPath.c_str());
    std::remove(clientPath.c_str());
}

INSTANTIATE_TEST_SUITE_P(Waves, TwoProcessSweepTest, ::testing::ValuesIn(WAVES),
                         [](const ::testing::TestParamInfo<SweptWave>& param) { return param.param.name; });

namespace {

constexpr int PLANET_JOIN_WAVE = 2;  // the second client joins in the planet's third wave
constexpr int PLANET_LEAVE_WAVE = 6; // and leaves in its seventh
constexpr double PLANET_LIMIT = 900.0; // seconds of play before the run counts as stuck

bool planetOver(GameController& gc)
{
    return gc.planet == 1 && gc.OvxBase::state == GameController::STATE_CHAPTER_START;
}

bool waveRunning(GameController& gc, int wave)
{
    return gc.wave == wave && gc.OvxBase::state == GameController::STATE_WAVE_RUNNING;
}

// Planet 0 from the opening to the next chapter, fought by bots, as the
// one-process run plays it (sweep/CampaignRun.h): the server is this
// process; one client process plays from the start to the planet's end
// (its mission saved while it plays alone), a second joins in the planet's
// third wave (when the server tells it through a pipe; compared without
// positions) and leaves in its seventh. The bots are careful and the server
// gives a player down to its last life lives back (GraceHelp). The server
// writes one digest per client from that client's first frame.
struct TwoProcessPlanetTest : TwoProcessWorld, ::testing::Test {
    std::unique_ptr<NewPlayerCampaign> campaign;
    uint32_t seed = 1;
    GraceHelp help;

    void SetUp() override
    {
        setUpWorld("planet0");
        seed = drawFromSeed(sweepSeed(), 0x2B1A7E7, 0);
        privateRandomSeed = seed;
        describeObject = &describeWaveObject;
        help.livesKept = PlayerInfo::START_LIVES;
        campaign = std::make_unique<NewPlayerCampaign>(profile);
    }
    void TearDown() override
    {
        campaign.reset();
        tearDownWorld();
    }
    std::string serverPath(int client) const { return stem + ".server" + std::to_string(client); }
    std::string clientPath(int client) const { return stem + ".client" + std::to_string(client); }

    // A client process with a bot: waits for a byte on `go` (unless it is
    // -1), joins, plays the server's frames as they come and writes each;
    // ends in wave `leaveWave` (never when -1) or at the planet's end.
    int playClient(const NetAddress& address, int index, int go, int leaveWave, int frameLimit)
    {
        std::optional<JoinPushes::EveryPushHeld> everyPush; // a client that joins in play (see serverFrame)
        if (go >= 0) {
            char byte = 0;
            if (read(go, &byte, 1) != 1)
                return CLIENT_NEVER_ACCEPTED; // the server ended first
            everyPush.emplace();
        }
        BotPlayer bot(drawFromSeed(seed, 0xB07 + static_cast<uint32_t>(index), 0));
        bot.bCareful = true;
        auto play = [&](SweepClient& client) {
            if (!client.bFirstPayload)
                bot.play(client, testFrameStep);
        };
        auto left = [&](SweepClient& client) {
            auto* root = static_cast<MyRootObject*>(client.root);
            GameController* gc = root ? root->getController() : nullptr;
            return gc && (planetOver(*gc) || (leaveWave >= 0 && waveRunning(*gc, leaveWave)));
        };
        return TwoProcessWorld::playClient(address, clientPath(index), frameLimit, play, [](SweepClient&) {}, left);
    }
};

} // namespace

TEST_F(TwoProcessPlanetTest, BotsPlayPlanetZeroOverUdpWithAJoinAndALeave)
{
    std::cout << "planet 0 over two processes: run seed " << sweepSeed() << ", seed " << seed << std::endl;
    auto server = openServer();
    ASSERT_TRUE(server->connection->isOpen() && !server->connection->bEmulated)
        << wideToUtf8(server->connection->failure);
    server->nodeTimeout = 1e6;
    server->start();
    GameController& gc = *static_cast<MyRootObject*>(server->root)->getController();
    server->serverCode = [&] { help.beforeFrame(gc); };
    // The opening waits until the first client is in.
    const double openingLeft = gc.stateLeft;
    const int openingNext = gc.stateGoto;
    gc.stateLeft = 0.0;
    gc.stateGoto = gc.OvxBase::state;
    const NetAddress address = server->connection->address;
    const int frameLimit = static_cast<int>(PLANET_LIMIT / testFrameStep) + 1000;
    int pipeEnds[2] = {-1, -1};
    ASSERT_EQ(pipe(pipeEnds), 0);
    pid_t children[2] = {-1, -1};
    for (int index = 0; index < 2; ++index) {
        children[index] = fork();
        ASSERT_GE(children[index], 0);
        if (children[index] == 0) {
            server.release(); // the parent's; not this process's to end
            close(pipeEnds[1]);
            _exit(index == 0 ? playClient(address, 0, -1, -1, frameLimit)
                             : playClient(address, 1, pipeEnds[0], PLANET_LEAVE_WAVE, frameLimit));
        }
    }
    close(pipeEnds[0]);
    int status[2] = {-1, -1};
    bool bEnded[2] = {false, false};
    auto childRuns = [&](int index) {
        if (!bEnded[index] && waitpid(children[index], &status[index], WNOHANG) == children[index])
            bEnded[index] = true;
        return !bEnded[index];
    };
    std::vector<std::unique_ptr<FrameDigest>> digests;
    HudSights hud;
    auto serverFrame = [&] {
        for (const double since = wallSeconds(); server->lead() > MAX_LEAD;) {
            if ((!childRuns(0) && !childRuns(1)) || wallSeconds() - since > STALL)
                return false;
            server->takeArrivals();
            waitABit();
        }
        frame(*server);
        const WorldView view = viewOf(*server);
        const DrawnSights sights = drawnSightsOf(*server, testFrameStep);
        hudSightsOf(*server, testFrameStep, hud);
        for (size_t i = 0; i < server->joined.size(); ++i) {
            if (digests.size() <= i)
                digests.push_back(std::make_unique<FrameDigest>(serverPath(static_cast<int>(i))));
            if (!server->joined[i].node)
                continue;
            const int clientFrame = server->netTickCount - server->joined[i].tick + 1;
            if (i == 0) {
                digests[i]->write(clientFrame, false, view, &sights, &hud);
            } else {
                // A client that joins in play lacks the pushes under way as
                // it joined, and its process cannot tell which: both hold
                // every push.
                JoinPushes::EveryPushHeld held;
                digests[i]->write(clientFrame, false, viewOf(*server), &sights, &hud);
            }
        }
        return true;
    };
    const double since = wallSeconds();
    while (server->joined.empty() && childRuns(0) && wallSeconds() - since < STALL) {
        serverFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    bool bRan = !server->joined.empty();
    EXPECT_TRUE(bRan) << "the first client never joined";
    gc.stateLeft = openingLeft; // the opening goes on
    gc.stateGoto = openingNext;
    bool bToldSecond = false;
    int frames = 0;
    std::set<int> wavesFought;
    for (; bRan && frames < frameLimit; ++frames) {
        if (!bToldSecond && waveRunning(gc, PLANET_JOIN_WAVE)) {
            const char byte = 1;
            bToldSecond = write(pipeEnds[1], &byte, 1) == 1;
        }
        bRan = serverFrame();
        if (gc.OvxBase::state == GameController::STATE_WAVE_RUNNING)
            wavesFought.insert(gc.wave);
        if (planetOver(gc) || gc.OvxBase::state == GameController::STATE_GAME_OVER)
            break;
    }
    close(pipeEnds[1]);
    for (auto& d : digests)
        d->close();
    for (const double end = wallSeconds(); (childRuns(0) || childRuns(1)) && wallSeconds() - end < STALL;) {
        server->takeArrivals();
        waitABit();
    }
    for (int index = 0; index < 2; ++index)
        if (childRuns(index)) {
            kill(children[index], SIGKILL);
            waitpid(children[index], &status[index], 0);
            ADD_FAILURE() << "client process " << index << " did not end";
        }
    EXPECT_TRUE(bRan) << "a client stopped keeping up";
    EXPECT_TRUE(planetOver(gc)) << "planet 0 did not end: wave " << gc.wave << ", state " << gc.OvxBase::state;
    EXPECT_EQ(wavesFought, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(bToldSecond);
    expectMissionsSavedAt(profile, 10, 1); // the first player's, alone again since the joiner left
    for (int index = 0; index < 2; ++index) {
        SCOPED_TRACE("client process " + std::to_string(index) + ", seed " + std::to_string(seed));
        ASSERT_TRUE(WIFEXITED(status[index])) << "ended by signal " << WTERMSIG(status[index]);
        EXPECT_EQ(WEXITSTATUS(status[index]), CLIENT_DONE) << describeEnd(WEXITSTATUS(status[index]));
        int agreed = 0, panels = 0;
        const std::string difference =
            FrameDigest::firstDifference(serverPath(index), clientPath(index), agreed, index == 1, &panels);
        EXPECT_TRUE(difference.empty()) << "after " << agreed << " frames in step: " << difference;
        EXPECT_GT(agreed, 600);
        EXPECT_GT(panels, 600) << "frames in which the client's heads-up display was compared";
        RecordProperty("frames" + std::to_string(index), std::to_string(agreed));
        std::remove(serverPath(index).c_str());
        std::remove(clientPath(index).c_str());
    }
    std::cout << "planet 0 over two processes: " << frames << " frames, the server's kills " << help.kills
              << std::endl;
}
