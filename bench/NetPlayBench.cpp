// The network figures of whole waves, each measured in one run:
//
// BM_FourPlayerBytes: four players' clients on a server at a network game's
// tick (50 ms) in one process (the in-process pipe carries the payloads);
// the campaign makes the wave and its script runs, and the ships fly loops
// firing all the time, shielded on the server, while the enemies play their
// part. After SETTLE seconds (the formation in), MEASURED seconds count:
// the payload bytes a second each client receives, the datagrams the
// transport cuts them into (n / 512 + 1 per payload), and the bytes on the
// wire with our datagram header (about 15 bytes) and IP and UDP's 28 per
// datagram. No goal gates them. Beside the figures it prints what those
// payload bytes carry: the share of each remote call's message class (with
// the class of the objects it is sent to) and of the spawns by the class
// they make, the largest first (see PayloadShares).
//
// BM_LateJoinCopy: the same with three players until SETTLE seconds have
// passed, then a fourth joins: the bytes of the one payload holding the
// whole world it receives first, and its datagrams.
//
// BM_LateJoinUdp: the game's own server and client roles on real UDP
// sockets on 127.0.0.1 at a network tick of 1 ms (every frame, as a game on
// one machine ticks) and of 50 ms (a network game's), the host's client in
// the wave with its ship shielded; after SETTLE seconds a client joins while
// both the server's and the joiner's connections drop 5 % of the datagrams
// they receive. Frames run at 60 Hz on the wall clock (each sleeps until
// its slot, as the program's loop does). Measured per join: the wall time
// from the joiner's first connect request to the end of the first frame
// after which the joiner holds the server's world (see joinerHoldsWorld),
// and the frames that took. The joiner then leaves and the next joins;
// reported: the median, the fastest and the slowest of fifteen and how many
// took a second or more and two seconds or more (goal: the median under
// 1 s). A lost connect request costs the client's one-second retry. A lost
// ACCEPT is not sent again: the server only notes the repeated requests
// until its node for the joiner has been silent for 5 s and is dropped, and
// the next request is accepted afresh, so now and then a join takes 5 to
// 7 s (the time-out and the retries both count from the first request, so
// the fifth retry may just catch the drop, or miss it by a network tick).
#include "WaveBenchMeasures.h"

#include "engine/core/MemoryBlock.h"
#include "engine/core/MemoryIniFile.h"
#include "engine/core/Product.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/TimeKeeper.h"
#include "engine/net/NetConnection.h"
#include "engine/net/Node.h"
#include "engine/net/OvxNetwork.h"
#include "game/objects/Enemy.h"
#include "game/objects/Mover.h"
#include "game/objects/MoverController.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/screens/net/GameClient.h"
#include "game/screens/net/GameServer.h"
#include "waves/WaveWorld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

constexpr double NETWORK_TICK = 0.05; // seconds: a network game's
constexpr int GAME_LAN = 2;
constexpr double SETTLE = 5.0;    // seconds of the wave before measuring
constexpr double MEASURED = 20.0; // seconds measured
constexpr int DATAGRAM_HEADER = 15 + 28; // bytes: ours (about) and IP and UDP's

int framesOf(double seconds)
{
    return static_cast<int>(std::lround(seconds / testFrameStep));
}

int datagramsOf(size_t payload)
{
    return static_cast<int>(payload) / NetHost::MAX_FRAGMENT + 1;
}

// Server code: every ship's hit circles go inactive, so no death cuts the
// play short.
void shieldShips(NetRole& server)
{
    shieldShipsOf(*static_cast<MyRootObject*>(server.root));
}

// Client code on a player's own machine: its ship flies a loop of its own
// across the lower field and fires all the time.
void steer(NetRole& client, int frame, int index)
{
    auto* root = static_cast<MyRootObject*>(client.root);
    if (!root || !root->getPlayerInfoList())
        return;
    const double t = frame * testFrameStep;
    for (BasicLink* p = root->getPlayerInfoList()->firstChild; p; p = p->next) {
        auto* player = static_cast<PlayerInfo*>(static_cast<OvxBase*>(p));
        if (player->ownerId != client.hostUID)
            continue;
        player->localTarget = Vector3(static_cast<float>(260.0 * std::sin(0.7 * t + index)),
                                      static_cast<float>(-150.0 + 70.0 * std::sin(1.3 * t + 2.0 * index)), 0.0f);
        player->bAccFire = true;
    }
}

// The players steer, the server shields the ships: the start of a frame.
void steerAll(WaveBenchSession& s, int frame)
{
    steer(s.client, frame, 0);
    for (size_t i = 0; i < s.others.size(); ++i)
        steer(*s.others[i], frame, static_cast<int>(i) + 1);
    shieldShips(s.server);
}

void playFrame(WaveBenchSession& s, int frame)
{
    steerAll(s, frame);
    s.frame();
}

// What the payloads to a client carry, command by command, read back in
// the harness as a client reads them (the role counts the calls it sends by
// class, NetRole::rpcCounts, not their bytes). A command's bytes run from
// its 2-bit code to its last value; a bit byte counts with the command that
// opened it, so the bytes of all commands are the payload's. Remote calls
// are told apart by message class and the class of their target, spawns by
// the class they make.
class PayloadShares {
public:
    // A payload the server sent, read under the server's scope, where every
    // object a command names is registered. A copy of an object (only a
    // joiner's first payload holds them) ends the reading: the payload's
    // rest counts as copies.
    void take(NetRole& server, const Bytes& payload)
    {
        NetRole::Scope scope(&server);
        Incoming in(payload, nullptr);
        total += payload.size();
        while (!in.bError && in.remaining() > 0) {
            const int start = in.contentLength() - in.remaining();
            uint8_t code = 0;
            in.doBits(code, 2);
            if (code == NetRole::COPYOBJ) {
                tallies["copies of objects (not read)"].bytes += static_cast<size_t>(in.contentLength() - start);
                break;
            }
            const RuntimeClass* cls = nullptr;
            in.doClassID(cls);
            if (in.bError)
                break;
            std::string label;
            const Enemy* flown = nullptr;
            if (code == NetRole::RPCCALL) {
                std::unique_ptr<RuntimeObject> made(cls->create());
                auto* message = dynamic_cast<RPC*>(made.get());
                if (!message) {
                    ++unreadable;
                    break;
                }
                message->serialize(in);
                label = "call " + shortName(typeid(*message)) + " on " + targetName(message->target);
                flown = flownBy(message->target);
            } else {
                int id = 0;
                in.doUInt(id);
                OvxBase* made = server.lookupObject(id);
                label = "spawn " + (made ? shortName(typeid(*made)) : wideToUtf8(cls->name));
            }
            Tally& t = tallies[label];
            const auto bytes = static_cast<size_t>(in.contentLength() - in.remaining() - start);
            t.bytes += bytes;
            ++t.commands;
            if (flown)
                t.flownBy[shortName(typeid(*flown))] += bytes;
        }
        if (in.bError)
            ++unreadable;
    }
    // The `count` largest, with their shares of all payload bytes, and the
    // rest together; `seconds` of payloads were taken.
    void print(int wave, double seconds, int count) const
    {
        std::vector<std::pair<std::string, Tally>> sorted(tallies.begin(), tallies.end());
        std::sort(sorted.begin(), sorted.end(),
                  [](const auto& a, const auto& b) { return a.second.bytes > b.second.bytes; });
        std::printf("wave %d: what the payloads carry, %.0f bytes a second per client%s\n", wave,
                    static_cast<double>(total) / seconds, unreadable ? " (some payloads unreadable)" : "");
        Tally rest;
        for (size_t i = static_cast<size_t>(count); i < sorted.size(); ++i) {
            rest.bytes += sorted[i].second.bytes;
            rest.commands += sorted[i].second.commands;
        }
        if (sorted.size() > static_cast<size_t>(count)) {
            const std::string others = "the other " + std::to_string(sorted.size() - count) + " kinds";
            sorted.resize(static_cast<size_t>(count));
            sorted.emplace_back(others, rest);
        }
        for (const auto& [label, t] : sorted) {
            std::string flown;
            for (const auto& [enemy, bytes] : t.flownBy)
                flown += (flown.empty() ? " (flying " : ", ") + enemy + " " + percent(bytes, t.bytes) + " %";
            std::printf("  %5s %%  %7.0f B/s  %6.1f a second  %s%s%s\n", percent(t.bytes, total).c_str(),
                        static_cast<double>(t.bytes) / seconds, static_cast<double>(t.commands) / seconds,
                        label.c_str(), flown.c_str(), flown.empty() ? "" : ")");
        }
        std::fflush(stdout);
    }

private:
    struct Tally {
        size_t bytes = 0;
        size_t commands = 0;
        std::map<std::string, size_t> flownBy; // bytes by the class of the enemy flown
    };
    // part / whole in per cent, one decimal.
    static std::string percent(size_t part, size_t whole)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f",
                      whole ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0);
        return text;
    }
    // A target the server deleted later in the turn that sent the call is
    // no longer there to name.
    static std::string targetName(const OvxBase* target)
    {
        return target ? shortName(typeid(*target)) : std::string("an object gone by the turn's end");
    }
    // The enemy whose flight program (its controller or a leg) is the
    // target, or null.
    static const Enemy* flownBy(const OvxBase* target)
    {
        const auto* program = dynamic_cast<const MoverController*>(target);
        if (const auto* leg = dynamic_cast<const Mover*>(target))
            program = leg->getController();
        return program ? program->getOwner() : nullptr;
    }
    // The C++ class without the namespace of a file's own classes.
    static std::string shortName(const std::type_info& type)
    {
        std::string name = cppName(type);
        const std::string anonymous = "(anonymous namespace)::";
        if (name.rfind(anonymous, 0) == 0)
            name.erase(0, anonymous.size());
        return name;
    }

    std::map<std::string, Tally> tallies;
    size_t total = 0;
    int unreadable = 0;
};

int countShips(NetRole& role)
{
    int ships = 0;
    auto* root = static_cast<MyRootObject*>(role.root);
    for (BasicLink* p = root->getPlayerInfoList()->firstChild; p; p = p->next)
        if (PlayerObject* ship = static_cast<PlayerInfo*>(static_cast<OvxBase*>(p))->getShip())
            ships += ship->state == PlayerObject::ALIVE ? 1 : 0;
    return ships;
}

void BM_FourPlayerBytes(benchmark::State& state)
{
    const int number = static_cast<int>(state.range(0));
    constexpr int PLAYERS = 4;
    size_t payload = 0;   // to every client
    size_t datagrams = 0; // to every client
    int frames = 0;
    int ships = 0;
    PayloadShares shares; // of the payloads to the first client
    for (auto _ : state) {
        WaveBenchSession s(PLAYERS, NETWORK_TICK);
        if (!startWaveOrSkip(state, s, number))
            return;
        int f = 0;
        for (; f < framesOf(SETTLE); ++f)
            playFrame(s, f);
        for (const int end = f + framesOf(MEASURED); f < end; ++f) {
            // playFrame's steps, the payloads read between the server's turn
            // and the clients'.
            steerAll(s, f);
            s.stepClock();
            s.serverTurn();
            for (const Bytes& sent : s.server.links.front()->toClient)
                shares.take(s.server, sent);
            s.clientsTurn();
            payload += s.lastFrameBytes;
            datagrams += s.lastFrameDatagrams;
        }
        frames += framesOf(MEASURED);
        ships = countShips(s.server);
    }
    // Every client receives the same payloads.
    const double clientSeconds = frames * testFrameStep * PLAYERS;
    shares.print(number, frames * testFrameStep, 10);
    state.counters["payload_bytes_per_s_per_client"] = static_cast<double>(payload) / clientSeconds;
    state.counters["datagrams_per_s_per_client"] = static_cast<double>(datagrams) / clientSeconds;
    state.counters["wire_bytes_per_s_per_client"] =
        (static_cast<double>(payload) + static_cast<double>(datagrams) * DATAGRAM_HEADER) / clientSeconds;
    state.counters["ships_alive"] = ships;
}
BENCHMARK(BM_FourPlayerBytes)->Arg(82)->Arg(59)->Arg(29)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LateJoinCopy(benchmark::State& state)
{
    const int number = static_cast<int>(state.range(0));
    size_t copy = 0;
    size_t objects = 0;
    for (auto _ : state) {
        WaveBenchSession s(3, NETWORK_TICK);
        if (!startWaveOrSkip(state, s, number))
            return;
        int f = 0;
        for (; f < framesOf(SETTLE); ++f)
            playFrame(s, f);
        s.joiner = std::make_unique<PipeClient>(NETWORK_TICK);
        s.joiner->hostUID = 0x104u;
        s.joiner->playerName = L"Q";
        PipeLink& link = s.server.connect(*s.joiner);
        // The server admits the joiner in its next network tick; the copy of
        // the world is the first payload on the new link.
        for (int i = 0; i < framesOf(1.0) && link.toClient.empty(); ++i, ++f) {
            steerAll(s, f);
            s.stepClock();
            s.serverTurn();
            if (!link.toClient.empty())
                break;
            s.clientsTurn();
        }
        if (link.toClient.empty()) {
            state.SkipWithError("the joiner was never admitted");
            return;
        }
        copy = link.toClient.front().size();
        objects = s.server.objectMap.size();
    }
    state.counters["initial_state_bytes"] = static_cast<double>(copy);
    state.counters["initial_state_datagrams"] = datagramsOf(copy);
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_LateJoinCopy)->Arg(82)->Unit(benchmark::kMillisecond)->Iterations(1);

// --- the real transport ---------------------------------------------------

using WallClock = std::chrono::steady_clock;

// The game's roles on sockets of their own on 127.0.0.1, on the stage's
// engine with the network service (no emulated localhost) and a time keeper
// on the wall clock (the transport's resend and ping times read it).
struct UdpGame : BenchStage {
    std::unique_ptr<GameServer> server;
    std::unique_ptr<GameClient> host; // the hosting player's own client
    std::unique_ptr<GameClient> joiner;

    explicit UdpGame(double netTick)
    {
        engine.engine.pConfiguration = new MemoryIniFile(MemoryBlock());
        TimeKeeper::Clocks clocks;
        clocks.counter = [] {
            return static_cast<int64_t>(
                std::chrono::duration_cast<std::chrono::nanoseconds>(WallClock::now().time_since_epoch()).count());
        };
        clocks.frequency = 1000000000;
        clocks.milliseconds = [] {
            return static_cast<uint32_t>(
                std::chrono::duration_cast<std::chrono::milliseconds>(WallClock::now().time_since_epoch()).count());
        };
        engine.engine.pTimeKeeper = new TimeKeeper(clocks);
        engine.engine.pOvxNetwork = new OvxNetwork();
        engine.engine.pOvxNetwork->bEmulateLocalhost = false;
        server = std::make_unique<GameServer>(GAME_LAN, 4, GAME_NAME, 4.17, L"host");
        attach(*server);
        server->netTickInterval = netTick;
        server->start();
        holdCampaign(*server);
        host = std::make_unique<GameClient>(GAME_LAN, GAME_NAME, 4.17, L"host");
        host->netTickInterval = netTick;
        attach(*host);
        host->start(server->connection->address);
    }
    ~UdpGame()
    {
        joiner.reset();
        host.reset();
        server.reset();
        delete engine.engine.pOvxNetwork;
        engine.engine.pOvxNetwork = nullptr;
        delete engine.engine.pTimeKeeper;
        engine.engine.pTimeKeeper = nullptr;
        delete engine.engine.pConfiguration;
        engine.engine.pConfiguration = nullptr;
    }
    static void attach(NetHost& role)
    {
        role.connection = new NetConnection(NetAddress(NetAddress::LOCALHOST, 0));
        role.bOwnsConnection = true;
    }
    void frame()
    {
        stepClock();
        server->tick(0, 0);
        host->tick(0, 0);
        if (joiner)
            joiner->tick(0, 0);
    }
    // The joiner holds the server's world: it has taken the copy and every
    // datagram the server has sent it, in order, with nothing left to
    // deliver, and its world has the server's objects, parents, states and
    // values, replicated generator and next id. Positions are left out:
    // what a joiner's copy carries flies on from 16-bit floats (a falling
    // egg stays a little apart until it goes), what arrives after a lost
    // datagram starts late, and at a network game's tick the clients apply
    // the commands of the frames between two ticks together, so moving
    // things trail the server's by a few units.
    bool joinerHoldsWorld() { return joinerCaughtUp() && sameObjects(viewOf(*server), viewOf(*joiner)); }
    static bool sameObjects(const WorldView& a, const WorldView& b)
    {
        if (a.objects.size() != b.objects.size() || a.random != b.random || a.nextObjectUID != b.nextObjectUID)
            return false;
        for (size_t i = 0; i < a.objects.size(); ++i) {
            const ObjectView& x = a.objects[i];
            const ObjectView& y = b.objects[i];
            if (x.id != y.id || x.className != y.className || x.parentId != y.parentId || x.state != y.state ||
                x.value != y.value || x.buddyId != y.buddyId)
                return false;
        }
        return true;
    }
    bool joinerCaughtUp()
    {
        if (!joiner || joiner->bFirstPayload || !joiner->root)
            return false;
        Node* atServer = server->findNodeByAddress(joiner->connection->address);
        Node* atJoiner = joiner->firstNode();
        return atServer && atJoiner && atJoiner->sequenceIn == atServer->sequenceOut && !atJoiner->inQarrived.firstChild &&
               !atJoiner->inQcontiguous.firstChild && !joiner->inQready.firstChild;
    }
};

void BM_LateJoinUdp(benchmark::State& state)
{
    const int number = static_cast<int>(state.range(0));
    const double netTick = static_cast<double>(state.range(1)) / 1000.0;
    constexpr int JOINS = 15;
    constexpr double LOSS = 0.05;
    // Seconds a join may take before it counts as failed: room for two lost
    // ACCEPTs in a row, each costing the server's 5 s node time-out and the
    // client's next one-second retry.
    constexpr double LIMIT = 20.0;
    describeObject = &describeWaveObject;
    std::vector<double> seconds;
    std::vector<int> frameCounts;
    int failed = 0;
    for (auto _ : state) {
        UdpGame g(netTick);
        for (int i = 0; i < 600 && g.host->bFirstPayload; ++i)
            g.frame();
        if (g.host->bFirstPayload) {
            state.SkipWithError("the host's client never joined");
            return;
        }
        orderWave(*g.server, number);
        g.frame();
        Wave* wave = heldWave(*g.server);
        if (!wave) {
            state.SkipWithError("the wave has no class");
            return;
        }
        launchWave(*g.server, *wave);
        auto playOne = [&] {
            shieldShips(*g.server);
            g.frame();
        };
        for (int i = 0; i < framesOf(SETTLE); ++i)
            playOne();
        g.server->connection->lossProbability = LOSS;
        for (int join = 0; join < JOINS; ++join) {
            g.joiner = std::make_unique<GameClient>(GAME_LAN, GAME_NAME, 4.17, L"joiner");
            g.joiner->netTickInterval = netTick;
            UdpGame::attach(*g.joiner);
            g.joiner->connection->lossProbability = LOSS;
            g.joiner->start(g.server->connection->address);
            // Its first tick sends the first connect request.
            playOne();
            const auto t0 = WallClock::now();
            int taken = 0;
            bool bDone = false;
            // Where a slow join's time went: seconds to the handshake's end
            // and to the first payload's arrival (-1: not reached).
            double tConnected = -1, tPayload = -1;
            while (!bDone && taken < framesOf(LIMIT)) {
                std::this_thread::sleep_until(t0 + std::chrono::duration<double>((taken + 1) * testFrameStep));
                playOne();
                ++taken;
                const double now = std::chrono::duration<double>(WallClock::now() - t0).count();
                if (tConnected < 0 && g.joiner->firstNode())
                    tConnected = now;
                if (tPayload < 0 && !g.joiner->bFirstPayload)
                    tPayload = now;
                bDone = g.joinerHoldsWorld();
            }
            const double wall = std::chrono::duration<double>(WallClock::now() - t0).count();
            if (wall >= 1.0)
                std::fprintf(stderr, "join %d took %.2f s: connected at %.2f s, first payload at %.2f s\n", join, wall,
                             tConnected, tPayload);
            if (bDone) {
                seconds.push_back(wall);
                frameCounts.push_back(taken);
            } else {
                ++failed;
            }
            g.joiner.reset(); // says DISCONNECT
            for (int i = 0; i < 30; ++i)
                playOne();
        }
    }
    describeObject = nullptr;
    if (seconds.empty()) {
        state.SkipWithError("no join reached its end");
        return;
    }
    std::vector<double> sorted = seconds;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> sortedFrames = frameCounts;
    std::sort(sortedFrames.begin(), sortedFrames.end());
    state.counters["median_s"] = sorted[sorted.size() / 2];
    state.counters["min_s"] = sorted.front();
    state.counters["max_s"] = sorted.back();
    state.counters["median_frames"] = sortedFrames[sortedFrames.size() / 2];
    state.counters["joins"] = static_cast<double>(seconds.size());
    for (const auto& [name, limit] : {std::pair{"joins_over_1s", 1.0}, std::pair{"joins_over_2s", 2.0}})
        state.counters[name] = static_cast<double>(
            std::count_if(sorted.begin(), sorted.end(), [limit](double t) { return t >= limit; }));
    state.counters["failed_joins"] = failed;
}
// Arguments: the wave, the roles' network tick in milliseconds.
BENCHMARK(BM_LateJoinUdp)->Args({82, 1})->Args({82, 50})->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
