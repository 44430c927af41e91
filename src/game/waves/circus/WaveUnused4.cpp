#include "game/waves/circus/WaveUnused4.h"

#include "engine/net/NetRandom.h"
#include "engine/net/NetRole.h"
#include "game/enemies/barriers/Barrier6.h"
#include "game/enemies/fences/Fence.h"
#include "game/enemies/ufos/UfoGunner.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/EnemyGroupCappedRelease.h"
#include "game/objects/FlightModes.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/movers/MoverRandomBezier.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/WaveStarts.h"

DEFINE_WAVE_CLASS(WaveUnused4)
DEFINE_WAVE_MESSAGE(WaveUnused4, CreateWave, 0xe8807105u)
DEFINE_WAVE_MESSAGE(WaveUnused4, Start, 0x28f5e86cu)

namespace {

constexpr int STAGE_PAIRS[] = {4, 5};
constexpr int ONE_STAGE_AT_A_TIME = 1;
// The pair's roam: units a second (not a rate) to random points of the
// middle line, x within 0.8 half widths.
constexpr float ROAM_SPEED = 100.0f;
constexpr float ROAM_LEFT = -0.8f, ROAM_TOP = 0.0f, ROAM_RIGHT = 0.8f, ROAM_BOTTOM = 0.0f;
constexpr float ROAM_TANGENT = 200.0f;
// Half heights: where the ends come from, and the gunner's place.
constexpr float ENTRY = 1.15f;
constexpr float GUNNER_PLACE = 0.8f;
constexpr float DEPTH_SPAN = 0.8f; // the barrier's drawn depth below the centre
constexpr float SETTLE_RATE = 1.0f; // per second
constexpr float FENCE_REACH = 35.0f;
constexpr float FENCE_SCALE = 1.0f;
constexpr double FENCE_ON = 1.0, FENCE_OFF = 4.0; // seconds
constexpr double FENCE_FIRST = 2.0, FENCE_STAGGER = 0.5; // seconds after creation, by pair

} // namespace

void WaveUnused4::start()
{
    runIndexedStart(*this);
}

void WaveUnused4::local_createWave()
{
    WaveScript s;
    NetRandom& random = THEROLE->netRandom;
    const float halfH = s.halfHeight();

    auto* stages = s.spawnEnemy<EnemyGroupCappedRelease>([](EnemyGroupCappedRelease& g) { g.init(ONE_STAGE_AT_A_TIME); });
    for (int pairs : STAGE_PAIRS) {
        auto* stage = s.make<EnemyGroup>([](EnemyGroup& g) { g.init(); });
        stages->addMember(stage);
        for (int p = 0; p < pairs; ++p) {
            auto* pair = s.make<EnemyGroup>([](EnemyGroup& g) { g.init(); });
            stage->addMember(pair);
            s.setRotationMode(*pair, rotation::LEVEL);
            s.setLoop(*pair, loop::FOREVER);
            auto* roam = s.make<MoverRandomBezier>([](MoverRandomBezier& m) {
                m.setup(ROAM_SPEED, false, ROAM_LEFT, ROAM_TOP, ROAM_RIGHT, ROAM_BOTTOM, ROAM_TANGENT);
            });
            s.queue(*pair, *roam);

            auto* gunner = s.make<UfoGunner>([](UfoGunner& u) { u.init(); });
            pair->addMember(gunner);
            s.setRotationMode(*gunner, rotation::TILT_QUARTER);
            s.placeAt(*gunner, 0.0f, ENTRY * halfH, 0.0f, pair);
            auto* drop = s.make<MoverPoint>([&](MoverPoint& m) { m.setPoint({0.0f, GUNNER_PLACE * halfH, 0.0f}, 0.0f); });
            drop->setBlendIn(blend::QUADRATIC_OUT, SETTLE_RATE);
            drop->setTarget(pair);
            s.queue(*gunner, *drop);

            auto* barrier = s.make<Barrier6>([](Barrier6& b) { b.construct(nullptr, 1.0f, 1.0f, 0.0f, 0.0f); });
            pair->addMember(barrier);
            barrier->setNonEssential();
            s.placeAt(*barrier, 0.0f, -ENTRY * halfH, 0.0f, pair);
            // The depth is drawn once the leg is registered, before its point.
            auto* rise = s.make<MoverPoint>([&](MoverPoint& m) {
                const float d = random.getF(DEPTH_SPAN);
                m.setPoint({0.0f, (d - DEPTH_SPAN) * halfH, 0.0f}, 0.0f);
            });
            rise->setBlendIn(blend::QUADRATIC_OUT, SETTLE_RATE);
            rise->setTarget(pair);
            s.queue(*barrier, *rise);

            // A child of the stage, not a member: the pair dies without it.
            s.spawnInto<Fence>(stage, [&](Fence& f) {
                f.construct(gunner, barrier, FENCE_REACH, FENCE_SCALE, FENCE_ON, FENCE_OFF,
                            FENCE_FIRST + FENCE_STAGGER * static_cast<double>(p));
            });
        }
    }
}
