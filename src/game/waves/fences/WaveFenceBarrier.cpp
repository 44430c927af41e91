#include "game/waves/fences/WaveFenceBarrier.h"

#include "engine/net/NetRandom.h"
#include "engine/net/NetRole.h"
#include "game/enemies/barriers/Barrier6.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/fences/Fence.h"
#include "game/enemies/shells/EggShellVariant.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/EnemyGroupCappedRelease.h"
#include "game/objects/FlightModes.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/movers/MoverRandomBezier.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"

DEFINE_WAVE_CLASS(WaveFenceBarrier)
DEFINE_WAVE_MESSAGE(WaveFenceBarrier, Start, 0xc6ea336cu)
DEFINE_WAVE_MESSAGE(WaveFenceBarrier, CreateWave, 0x0ae09c05u)

namespace {

constexpr float RING_HEIGHT = -0.8f;  // half heights: the ring's centre
constexpr float RING_RADIUS = 150.0f; // units
constexpr int BATCHES = 5;
constexpr float BARRIER_START = -1.15f; // half heights: below the bottom edge
constexpr float ROAM_SPEED = 100.0f;    // units a second
constexpr float ROAM_TANGENT = 200.0f;
constexpr float ENTRY_SPREAD = 1.8f;    // half widths
constexpr float ENTRY_HEIGHT = 1.15f * 1.2f; // half heights above the centre
constexpr float SHELL_SCALE = 0.75f;
constexpr int INNER_FRAME = 24; // added to k for a shell's chicken
constexpr double FENCE_ON = 1.0; // seconds
constexpr double FENCE_OFF = 3.0;
constexpr double FIRST_FENCE = 2.0;    // seconds after the batch's release
constexpr double FENCE_STAGGER = 0.5;  // seconds between a batch's fences

// The roaming bounds (fractions of the half field): left, top, right, bottom.
struct Roam {
    float left, top, right, bottom;
};
constexpr Roam BARRIER_ROAM{-0.5f, -0.7f, 0.5f, -0.8f};
constexpr Roam UPPER_ROAM{-0.8f, 0.9f, 0.8f, 0.5f};
constexpr Roam HATCHED_ROAM{-0.8f, 0.8f, 0.8f, -0.5f};

MoverRandomBezier* roam(WaveScript& s, const Roam& r)
{
    return s.make<MoverRandomBezier>([&](MoverRandomBezier& m) {
        m.setup(ROAM_SPEED, false, r.left, r.top, r.right, r.bottom, ROAM_TANGENT);
    });
}

// k 0-2 a chick, 3-5 a chicken, 6-8 a shell holding a chicken; the fence's
// inset from the creature's centre.
Enemy* creature(WaveScript& s, int k, float& inset)
{
    if (k < 3) {
        inset = 25.0f;
        return s.make<Chick>([](Chick& c) { c.init(); });
    }
    if (k < 6) {
        inset = 35.0f;
        auto* chicken = s.make<Chicken>([](Chicken& c) { c.init(); });
        chicken->setSkin(Chicken::SKIN_STRIPES, k);
        chicken->setLookMode(Chicken::LOOK_AT_PLAYER);
        return chicken;
    }
    inset = 50.0f;
    auto* shell = s.make<EggShellVariant>([](EggShellVariant& e) { e.construct(SHELL_SCALE, 0); });
    auto* inner = s.make<Chicken>([](Chicken& c) { c.init(); });
    shell->setContent(inner);
    inner->setSkin(Chicken::SKIN_STRIPES, k + INNER_FRAME);
    inner->setLookMode(Chicken::LOOK_AT_PLAYER);
    s.setRotationMode(*inner, rotation::TILT_HALF);
    s.setLoop(*inner, loop::afterFirst(1));
    s.queue(*inner, *roam(s, HATCHED_ROAM));
    return shell;
}

} // namespace

WaveFenceBarrier::WaveFenceBarrier()
{
    applyIndexedSettings(*this);
}

void WaveFenceBarrier::start()
{
    Wave::start();
    const float y = RING_HEIGHT * static_cast<float>(LOGICAL_HEIGHT / 2) * playfieldScale;
    showZoneLabel(0.0f, y, 0.0f, RING_RADIUS, false);
}

void WaveFenceBarrier::local_createWave()
{
    WaveScript s;
    NetRandom& random = THEROLE->netRandom;
    const float w = s.halfWidth(), h = s.halfHeight();
    auto* batches =
        s.spawnInto<EnemyGroupCappedRelease>(s.enemyLayer(), [](EnemyGroupCappedRelease& g) { g.init(1); });

    auto* barrier = s.spawnInto<Barrier6>(
        s.enemyLayer(), [](Barrier6& b) { b.construct(nullptr, 1.0f, 1.0f, 0.0f, 0.0f); });
    s.setLoop(*barrier, loop::afterFirst(1));
    barrier->setNonEssential();
    s.placeAt(*barrier, 0.0f, BARRIER_START * h, 0.0f);
    s.queue(*barrier, *roam(s, BARRIER_ROAM));

    for (int i = 0; i < BATCHES; ++i) {
        auto* batch = s.make<EnemyGroup>([](EnemyGroup& g) { g.init(); });
        batches->addMember(batch);
        for (int k = 0; k <= 2 * i; ++k) {
            // The holder only holds: never placed, no leg.
            auto* holder = s.make<EnemyGroup>([](EnemyGroup& g) { g.init(); });
            batch->addMember(holder);
            s.setRotationMode(*holder, rotation::LEVEL);
            float inset = 0.0f;
            Enemy* m = creature(s, k, inset);
            holder->addMember(m);
            s.setLoop(*m, loop::afterFirst(1));
            s.setRotationMode(*m, rotation::TILT_QUARTER);
            const float r = random.getF(ENTRY_SPREAD);
            s.placeAt(*m, w * (r - ENTRY_SPREAD / 2.0f), ENTRY_HEIGHT * h, 0.0f);
            s.queue(*m, *roam(s, UPPER_ROAM));
            auto* fence = s.make<Fence>([&](Fence& f) {
                f.construct(m, barrier, inset, 1.0f, FENCE_ON, FENCE_OFF, FIRST_FENCE + FENCE_STAGGER * k);
            });
            // A plain child: it dies with its creature, and the batch waits for it.
            batch->netAddChild(fence);
        }
    }
}
