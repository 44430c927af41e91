// Enemies flying mixed programs of legs (curves, sways, lines, loops, spins,
// shared tracks) on a server role: the cost of a frame's controller ticks per
// enemy, and what one enemy's program costs in commands and bytes to send.
// Compare within one run; the absolute times mean little.
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/net/NetRole.h"
#include "game/objects/Enemy.h"
#include "game/objects/MoverController.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverBezierWobble.h"
#include "game/objects/movers/MoverLissajous.h"
#include "game/objects/movers/MoverOnPath.h"
#include "game/objects/movers/MoverSpin.h"
#include "game/objects/movers/MoverToPoint.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Makes a leg of type T, registers it with the role and posts its replication and spawn, ready for
// a mover controller's queueMover.
template <class T>
T* makeLeg(NetRole& role)
{
    auto* leg = new T;
    role.registerObject(leg, 0);
    leg->netPostReplicateAll();
    leg->netPostSpawnAll();
    return leg;
}

// A closed track of three knots that every ride leg shares; unlike a leg, only its replication is
// posted.
PathObject* makeTrack(NetRole& role)
{
    auto* track = new PathObject;
    role.registerObject(track, 0);
    track->setMotion(0, 0.1f, 0.0f);
    track->addKnot({-300, 0, 0}, {100, 100, 0});
    track->addKnot({0, 150, 0}, {100, -50, 0});
    track->addKnot({300, 0, 0}, {0, -100, 0});
    track->closePath();
    track->netPostReplicateAll();
    return track;
}

// A looping program: a curve, a sway, a line, a loop, a spin and a ride.
void queueProgram(NetRole& role, Enemy& e, PathObject* track, int i)
{
    MoverController* mc = e.getMoverController();
    // Seventeen variants: i = 20 gives f = 3, so the enemy starts at x = -140 and the curve's
    // first knot is that same point.
    const float f = static_cast<float>(i % 17);
    mc->placeAt(-200 + f * 20, 50, 0, 0, nullptr);
    mc->setLoop(1);
    auto* bezier = makeLeg<MoverBezier>(role);
    bezier->setSpeed(250.0f, false);
    bezier->setInterpolation(5);
    bezier->addKnot({-200 + f * 20, 50, 0}, {100, 0, 0});
    bezier->addKnot({100, -100 + f, 0}, {0, -100, 0});
    bezier->addKnot({-100, -150, 0}, {-100, 50, 0});
    mc->queueMover(bezier);
    auto* wobble = makeLeg<MoverBezierWobble>(role);
    wobble->setup(0.8f, true, 20.0f, 6.0, f, 0.5f);
    wobble->addKnot({-100, -150, 0}, {0, 100, 0});
    // The sway ends on the start point again, so each round of the looping program runs from where
    // the enemy was placed.
    wobble->addKnot({-200 + f * 20, 50, 0}, {100, 0, 0});
    mc->queueMover(wobble);
    auto* line = makeLeg<MoverToPoint>(role);
    line->setup(200.0f, false, {f * 10, 0, 0});
    mc->queueMover(line);
    auto* loop = makeLeg<MoverLissajous>(role);
    loop->setup(60.0f, 0.5f, 0.5f, 0.0f);
    mc->queueMover(loop);
    auto* spin = makeLeg<MoverSpin>(role);
    spin->setSpinSpeed(3.0f);
    spin->setDuration(0.5);
    mc->queueMover(spin);
    auto* ride = makeLeg<MoverOnPath>(role);
    // The start on the track is f / 17, from 0 to 16/17, so enemies of different variants ride it
    // apart.
    ride->setup(track, f / 17.0f);
    ride->setDuration(1.5);
    mc->queueMover(ride);
}

void BM_MixedProgramsTick(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Ovx engine;
    // The inner block ends, destroying the role and the world, while the global still points at
    // this engine; only then is it cleared.
    ovx = &engine;
    {
        NetRole role(NetRole::GAME_LOCAL, true, L"PV7Emberfeast", 4.17, L"bench", 0.001);
        NetRole::Scope scope(&role);
        OvxBase world;
        PathObject* track = makeTrack(role);
        world.addChild(track);
        std::vector<Enemy*> enemies;
        for (int i = 0; i < count; ++i) {
            auto* e = new Enemy;
            role.registerObject(e, 0);
            e->init();
            world.addChild(e);
            queueProgram(role, *e, track, i);
            enemies.push_back(e);
        }
        const double dt = 1.0 / 60.0;
        double time = 0.0;
        for (auto _ : state) {
            time += dt;
            // The shared track is ticked first, on the same time and step as the enemies'
            // controllers.
            track->tick(time, dt);
            for (Enemy* e : enemies)
                e->getMoverController()->tick(time, dt);
            // Emptied every frame so the outgoing buffer does not grow across iterations.
            role.outgoing.resetForWriting();
        }
        // One item is one enemy's controller tick, so the rate reads per enemy.
        state.SetItemsProcessed(state.iterations() * count);
        // Frees the track and the enemies while the role is still alive.
        world.deleteChildren();
    }
    ovx = nullptr;
}

// Building one enemy's program: the commands and bytes it sends.
void BM_OneProgramsCommands(benchmark::State& state)
{
    Ovx engine;
    ovx = &engine;
    {
        NetRole role(NetRole::GAME_LOCAL, true, L"PV7Emberfeast", 4.17, L"bench", 0.001);
        NetRole::Scope scope(&role);
        OvxBase world;
        PathObject* track = makeTrack(role);
        world.addChild(track);
        int bytes = 0;
        int calls = 0;
        for (auto _ : state) {
            // Emptied first so the content length read below covers only this enemy's init and
            // program.
            role.outgoing.resetForWriting();
            int before = 0;
            // The calls sent are the growth of the summed RPC counts over one enemy's creation.
            for (int n : role.rpcCounts)
                before += n;
            auto* e = new Enemy;
            role.registerObject(e, 0);
            e->init();
            world.addChild(e);
            queueProgram(role, *e, track, 3);
            bytes = role.outgoing.contentLength();
            int after = 0;
            for (int n : role.rpcCounts)
                after += n;
            calls = after - before;
            state.PauseTiming();
            e->destroy();
            state.ResumeTiming();
        }
        // Both counters hold the last iteration's values.
        state.counters["calls"] = calls;
        state.counters["bytes"] = bytes;
        world.deleteChildren();
    }
    ovx = nullptr;
}

} // namespace

BENCHMARK(BM_MixedProgramsTick)->Arg(50)->Arg(300);
BENCHMARK(BM_OneProgramsCommands);
