// A whole splitting chain on a server role: one super chick killed down to
// 128 chicks (175 members), every generation killed at once. Reports the
// chain's server frame cost and the bytes and calls it sends. Compare within
// one run; the absolute times mean little.
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "game/objects/EnemyGroupSplitting.h"
#include "game/objects/MoverController.h"
#include "game/objects/SplitClasses.h"
#include "game/objects/SplitSpawnEntry.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Stand-ins for the split families: their init is Enemy's.
class SplitBenchEnemy : public Enemy, public SplitSpawnEntry {
public:
    // Moves the enemy by its mover controller, when it has one, before Enemy's own tick: the
    // controller ticks, its position is copied in and update() applies it, so Enemy::tick sees
    // this frame's position.
    void tick(double time, double dt) override
    {
        if (MoverController* mc = getMoverController()) {
            mc->tick(time, dt);
            position = mc->position;
            update();
        }
        Enemy::tick(time, dt);
    }
    // The spawn argument is ignored; a split spawn runs the same init() as a fresh enemy.
    void initSplitSpawn(int) override { init(); }
};

// Declares Name as a subclass of Base and registers it as a networked class under a fixed raw id,
// with Parent as its registered parent class.
#define SPLIT_BENCH_ENEMY(Name, Base, Parent, Id) \
    class Name : public Base {                    \
        OVX_DECLARE_CLASS();                      \
    };                                            \
    OVX_DEFINE_NETWORKED_CLASS_RAW_ID(Name, Parent, Id)
SPLIT_BENCH_ENEMY(BenchSuperchick, SplitBenchEnemy, Enemy, SplitClasses::BOSS_SUPERCHICK)
SPLIT_BENCH_ENEMY(BenchInfinichick, SplitBenchEnemy, Enemy, SplitClasses::BOSS_INFINICHICK)
SPLIT_BENCH_ENEMY(BenchInfinichickB, BenchInfinichick, BenchInfinichick, SplitClasses::BOSS_INFINICHICK_B)
SPLIT_BENCH_ENEMY(BenchChickBoss, SplitBenchEnemy, Enemy, SplitClasses::BOSS_CHICK)
SPLIT_BENCH_ENEMY(BenchChickBossA, BenchChickBoss, BenchChickBoss, SplitClasses::BOSS_CHICK_A)
SPLIT_BENCH_ENEMY(BenchAstronaut, SplitBenchEnemy, Enemy, SplitClasses::ASTRONAUT)
SPLIT_BENCH_ENEMY(BenchChicken, SplitBenchEnemy, Enemy, SplitClasses::CHICKEN)
SPLIT_BENCH_ENEMY(BenchChick, SplitBenchEnemy, Enemy, SplitClasses::CHICK)

void BM_SplittingChain(benchmark::State& state)
{
    Ovx engine;
    ovx = &engine;
    {
        NetRole role(NetRole::GAME_LOCAL, true, L"PV7Emberfeast", 4.17, L"bench", 0.001);
        NetRole::Scope scope(&role);
        OvxBase world;
        long long bytes = 0;
        int frames = 0;
        // Both counters restart every iteration, so the reported values are those of the last
        // iteration only.
        for (auto _ : state) {
            bytes = 0;
            frames = 0;
            // The group and the first chick are written after this reset, so their spawn bytes
            // land in the first frame's count.
            role.outgoing.resetForWriting();
            auto* group = new EnemyGroupSplitting;
            role.registerObject(group, 0);
            group->init();
            group->netPostReplicateAll();
            group->netPostSpawnAll();
            world.addChild(group);
            auto* first = new BenchSuperchick;
            role.registerObject(first, 0);
            first->init();
            first->netPostReplicateAll();
            group->addMember(first);
            const double dt = 1.0 / 60.0;
            double time = 0.0;
            while (!group->bDead) {
                time += dt;
                world.tick(time, dt);
                ++frames;
                // The live members are copied out before any kill, so each member alive this frame
                // is killed once, and children added by the kills wait for the next frame.
                std::vector<Enemy*> members;
                for (BasicLink* c = group->firstChild; c; c = c->next)
                    if (!c->bDead)
                        members.push_back(static_cast<Enemy*>(static_cast<OvxBase*>(c)));
                for (Enemy* e : members)
                    e->kill(nullptr);
                // Each frame's outgoing bytes are added and then cleared, so no byte is counted
                // twice.
                bytes += role.outgoing.contentLength();
                role.outgoing.resetForWriting();
            }
            world.tick(time + dt, dt); // destroys the emptied group
        }
        state.counters["bytes"] = static_cast<double>(bytes);
        state.counters["frames"] = frames;
        // The divisor is the fixed 175 members, not a count taken from the run.
        state.counters["bytes_per_member"] = static_cast<double>(bytes) / 175.0;
    }
    ovx = nullptr;
}

} // namespace

BENCHMARK(BM_SplittingChain)->Unit(benchmark::kMillisecond);
