// Thirty large supernova chunks shot to pieces on a server and four clients:
// every frame the server kills every chunk in play, so the field runs
// through 60 medium and 120 small chunks (210 in all, of one to three
// shapes each) and their coins. Reports the whole run and the frames it
// took, every role ticked; compare runs of one build, absolute times mean
// little.
#include "FourPlayerSession.h"

#include "engine/core/RuntimeClass.h"
#include "game/enemies/supernova/SupernovaChunk.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int NUM_LARGE = 30;

struct Session : FourPlayerSession {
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
        PlayerObject* ship = s.firstShip();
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
