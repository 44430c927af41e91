// A busy chicken wave on a server and four clients in one process: 80
// chickens laying eggs, 60 pick-ups bouncing and four ships flying through
// them. Reports one frame of every role (the server's turn, then each
// client's); compare the two sizes within one run, the absolute times mean
// little.
#include "FourPlayerSession.h"

#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/hazards/Bomb.h"
#include "game/enemies/pickups/CollectibleCoin.h"
#include "game/objects/MoverController.h"

#include <benchmark/benchmark.h>

namespace {

using Session = FourPlayerSession;
constexpr int NUM_CLIENTS = Session::NUM_CLIENTS;

// Every machine places the chickens (as a wave script does) through a call.
class BenchPlaceChickensCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    BenchPlaceChickensCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &GameController::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doInt(count);
    }
    void execute() override
    {
        auto* gc = static_cast<GameController*>(target);
        for (int i = 0; i < count; ++i) {
            auto* c = new Chicken;
            THEROLE->registerObject(c, 0);
            c->init();
            c->getMoverController()->placeAt(-1000.0f + 100.0f * static_cast<float>(i % 20),
                                             200.0f + 100.0f * static_cast<float>(i / 20), 0.0f, 1.5707964f, nullptr);
            c->attackIntervalMin = 0.5;
            c->attackIntervalMax = 2.0;
            c->firstAttackDelay = 0.1 + 0.01 * i;
            c->netPostReplicateAll();
            c->netPostSpawnAll();
            gc->getLayer(GameControllerFace::LAYER_PLAY)->netAddChild(c);
        }
    }
    int count = 0;
};
OVX_DEFINE_CLASS(BenchPlaceChickensCall, RPC)

int countCoins(GameController& gc)
{
    int n = 0;
    for (BasicLink* c = gc.getLayer(GameControllerFace::LAYER_WORLD)->firstChild; c; c = c->next)
        n += dynamic_cast<CollectibleCoin*>(static_cast<OvxBase*>(c)) ? 1 : 0;
    return n;
}

void BM_ChickenWaveFrame(benchmark::State& state)
{
    const int chickens = static_cast<int>(state.range(0));
    const int pickups = static_cast<int>(state.range(1));
    Session s;
    {
        NetRole::Scope scope(&s.server);
        BenchPlaceChickensCall m;
        m.count = chickens;
        m.call(&s.controller());
    }
    int frameCount = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Ships sweep across the field; bounced-out coins are replaced.
        s.sweepShips(frameCount);
        {
            NetRole::Scope scope(&s.server);
            for (int n = countCoins(s.controller()); n < pickups; ++n) {
                auto* coin = new CollectibleCoin;
                s.server.registerObject(coin, 0);
                coin->spawn(n % 3, Vector3(-1000.0f + 33.0f * static_cast<float>(n), 300.0f, 0.0f));
                coin->netPostReplicateAll();
                coin->netPostSpawnAll();
                s.controller().getLayer(GameControllerFace::LAYER_WORLD)->netAddChild(coin);
            }
        }
        state.ResumeTiming();
        s.frame();
        ++frameCount;
    }
    state.counters["roles"] = 1 + NUM_CLIENTS;
}
BENCHMARK(BM_ChickenWaveFrame)->Args({0, 0})->Args({80, 60})->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// Every machine places a row of bombs and a field of chickens.
class BenchPlaceBombsCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    BenchPlaceBombsCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &GameController::classRecord; }
    void execute() override
    {
        auto* gc = static_cast<GameController*>(target);
        OvxBase* play = gc->getLayer(GameControllerFace::LAYER_PLAY);
        for (int i = 0; i < 20; ++i) {
            auto* bomb = new Bomb;
            THEROLE->registerObject(bomb, 0);
            bomb->construct(150.0f);
            bomb->getMoverController()->placeAt(-1000.0f + 100.0f * static_cast<float>(i), 0.0f, 0.0f, 1.5707964f,
                                                nullptr);
            bomb->netPostReplicateAll();
            bomb->netPostSpawnAll();
            play->netAddChild(bomb);
        }
        for (int i = 0; i < 400; ++i) {
            auto* c = new Chicken;
            THEROLE->registerObject(c, 0);
            c->init();
            c->getMoverController()->placeAt(-1000.0f + 5.0f * static_cast<float>(i), 60.0f * static_cast<float>(i % 5 - 2),
                                             0.0f, 1.5707964f, nullptr);
            c->netPostReplicateAll();
            c->netPostSpawnAll();
            play->netAddChild(c);
        }
    }
};
OVX_DEFINE_CLASS(BenchPlaceBombsCall, RPC)

// The first bomb of a row of 20 among 400 chickens is shot: each wave lists
// the holders of every shape on screen and bursts the next bomb. Reports
// the frames until the chain is over, every role ticked.
void BM_BombChain(benchmark::State& state)
{
    Session s;
    {
        NetRole::Scope scope(&s.server);
        BenchPlaceBombsCall m;
        m.call(&s.controller());
    }
    s.frame();
    auto countBombs = [&] {
        int n = 0;
        for (BasicLink* c = s.controller().getLayer(GameControllerFace::LAYER_PLAY)->firstChild; c; c = c->next)
            n += dynamic_cast<Bomb*>(static_cast<OvxBase*>(c)) ? 1 : 0;
        return n;
    };
    Bomb* first = nullptr;
    for (BasicLink* c = s.controller().getLayer(GameControllerFace::LAYER_PLAY)->firstChild; c && !first; c = c->next)
        first = dynamic_cast<Bomb*>(static_cast<OvxBase*>(c));
    PlayerObject* ship = s.firstShip();
    {
        NetRole::Scope scope(&s.server);
        first->kill(ship);
    }
    int frames = 0;
    for (auto _ : state) {
        for (; frames < 20 * 60 && countBombs() > 0; ++frames)
            s.frame();
    }
    state.counters["frames"] = frames;
    state.counters["bombsLeft"] = countBombs();
}
BENCHMARK(BM_BombChain)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
