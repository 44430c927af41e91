// Thirty large supernova chunks shot to pieces on a server and four clients:
// every frame the server kills every chunk in play, so the field runs
// through 60 medium and 120 small chunks (210 in all, of one to three
// shapes each) and their coins. Reports the whole run and the frames it
// took, every role ticked; compare runs of one build, absolute times mean
// little.
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "game/enemies/supernova/SupernovaChunk.h"
#include "game/flow/GameController.h"
#include "game/flow/MyRootObject.h"
#include "game/player/PlayerObject.h"
#include "support/GameSession.h"
#include "support/NetTestWorld.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

namespace {

constexpr int NUM_CLIENTS = 4;
constexpr int NUM_LARGE = 30;

struct Session {
    GameEngineStandIn engine;
    PipeServer server;
    std::array<PipeClient, NUM_CLIENTS> clients;

    Session()
    {
        testFrameStep = 1.0 / 60.0;
        server.start(new MyRootObject);
        for (int i = 0; i < NUM_CLIENTS; ++i) {
            clients[static_cast<size_t>(i)].hostUID = 0x101u + static_cast<uint32_t>(i);
            clients[static_cast<size_t>(i)].playerName = L"P";
            server.connect(clients[static_cast<size_t>(i)]);
            for (int f = 0; f < 3; ++f)
                frame();
        }
    }
    void frame()
    {
        engine.clock.advance(testFrameStep);
        engine.engine.timer.previousTick = engine.engine.timer.lastTick;
        engine.engine.timer.lastTick = engine.clock.now;
        ++engine.engine.frameNumber;
        server.tick(0, 0);
        for (PipeClient& c : clients)
            c.tick(0, 0);
    }
    GameController& controller() { return *static_cast<MyRootObject*>(server.root)->getController(); }
    std::vector<SupernovaChunk*> chunks()
    {
        std::vector<SupernovaChunk*> out;
        for (BasicLink* c = controller().getLayer(GameControllerFace::LAYER_PLAY)->firstChild; c; c = c->next)
            if (auto* chunk = dynamic_cast<SupernovaChunk*>(static_cast<OvxBase*>(c)); chunk && !chunk->bDead)
                out.push_back(chunk);
        return out;
    }
};

void BM_SupernovaShotToPieces(benchmark::State& state)
{
    std::unique_ptr<Session> session;
    for (auto _ : state) {
        state.PauseTiming();
        session.reset(); // the previous run's, untimed
        session = std::make_unique<Session>();
        Session& s = *session;
        {
            NetRole::Scope scope(&s.server);
            OvxBase* play = s.controller().getLayer(GameControllerFace::LAYER_PLAY);
            for (int i = 0; i < NUM_LARGE; ++i) {
                auto* c = new SupernovaChunk;
                s.server.registerObject(c, 0);
                // Slow, high above the ships, heading in.
                c->construct(2, Vector3(-1000.0f + 70.0f * static_cast<float>(i), 300.0f + 10.0f * static_cast<float>(i % 5), 0.0f),
                             20.0f, 0.1f * static_cast<float>(i));
                c->netPostReplicateAll();
                c->netPostSpawnAll();
                play->netAddChild(c);
            }
        }
        s.frame();
        PlayerObject* ship = nullptr;
        for (BasicLink* c = s.controller().getLayer(GameControllerFace::LAYER_SHIP)->firstChild; c && !ship; c = c->next)
            ship = dynamic_cast<PlayerObject*>(static_cast<OvxBase*>(c));
        state.ResumeTiming();
        int frames = 0;
        int killed = 0;
        for (; frames < 600; ++frames) {
            std::vector<SupernovaChunk*> live = s.chunks();
            if (live.empty())
                break;
            {
                NetRole::Scope scope(&s.server);
                for (SupernovaChunk* c : live) {
                    c->kill(ship);
                    ++killed;
                }
            }
            s.frame();
        }
        state.counters["frames"] = frames;
        state.counters["chunksKilled"] = killed;
    }
}
BENCHMARK(BM_SupernovaShotToPieces)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
