// Live fences on a server and four clients in one process: each fence walks
// the player-shape list every server frame and tests every shape against
// its beam. Four ships fly below the beams (never touched, so the walk runs
// in full every frame). Reports the server's turn of one frame among 40
// pairs of endpoint chickens, without fences and with a fence on each
// pair; the clients' turns run outside the timing. Compare the two within
// one run, the absolute times mean little.
#include "FourPlayerSession.h"

#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/fences/Fence.h"
#include "game/objects/MoverController.h"

#include <benchmark/benchmark.h>

namespace {

using Session = FourPlayerSession;

// Every machine stretches the fences (as a wave script does) through a
// call: rows of endpoint chickens 250 apart and, when asked, a fence on
// from the start between each pair.
class BenchPlaceFencesCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    BenchPlaceFencesCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &GameController::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doInt(count);
        p.doBool(bFences);
    }
    void execute() override
    {
        auto* gc = static_cast<GameController*>(target);
        OvxBase* play = gc->getLayer(GameControllerFace::LAYER_PLAY);
        auto endpoint = [&](float x, float y) {
            auto* c = new Chicken;
            THEROLE->registerObject(c, 0);
            c->init();
            c->getMoverController()->placeAt(x, y, 0.0f, 1.5707964f, nullptr);
            c->netPostReplicateAll();
            c->netPostSpawnAll();
            play->netAddChild(c);
            return c;
        };
        for (int i = 0; i < count; ++i) {
            const float x = -1100.0f + 280.0f * static_cast<float>(i % 8);
            const float y = 100.0f + 120.0f * static_cast<float>(i / 8);
            Chicken* a = endpoint(x, y);
            Chicken* b = endpoint(x + 250.0f, y);
            if (!bFences)
                continue;
            auto* f = new Fence;
            THEROLE->registerObject(f, 0);
            f->construct(a, b, 35.0f, 1.0f, 999.0, 1.0, 0.0);
            f->netPostReplicateAll();
            f->netPostSpawnAll();
            play->netAddChild(f);
        }
    }
    int count = 0;
    bool bFences = false;
};
OVX_DEFINE_CLASS(BenchPlaceFencesCall, RPC)

void BM_LiveFencesServerFrame(benchmark::State& state)
{
    constexpr int PAIRS = 40;
    const bool bFences = state.range(0) != 0;
    Session s;
    {
        NetRole::Scope scope(&s.server);
        BenchPlaceFencesCall m;
        m.count = PAIRS;
        m.bFences = bFences;
        m.call(&s.controller());
    }
    // Until the ships have warped in and count as tangible.
    for (int f = 0; f < 180; ++f)
        s.frame();
    int frameCount = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.sweepShips(frameCount); // below the lowest beam
        s.advance();
        state.ResumeTiming();
        s.server.tick(0, 0);
        state.PauseTiming();
        s.clientTurns();
        ++frameCount;
        state.ResumeTiming();
    }
    int live = 0;
    for (BasicLink* c = s.controller().getLayer(GameControllerFace::LAYER_PLAY)->firstChild; c; c = c->next)
        if (auto* f = dynamic_cast<Fence*>(static_cast<OvxBase*>(c)))
            live += f->state == Fence::STATE_ON ? 1 : 0;
    state.counters["liveFences"] = live;
    state.counters["playerShapes"] = s.controller().playerShapes.countChildren();
}
BENCHMARK(BM_LiveFencesServerFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
