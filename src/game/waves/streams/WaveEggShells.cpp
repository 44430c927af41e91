/*
 * Builds thirty egg shells in a timed-release group that lets one out a second. All shells share
 * one drift heading: the reverse of the scroll direction, jittered by up to ±π/4. Each shell gets
 * a random offset across the drift and is pushed back against the drift onto a margin-grown
 * border. It moves on a straight line at a speed set by its size class. A creature, also chosen by
 * size, is set as the shell's content with its own random Bezier roam queued.
 */
#include "game/waves/streams/WaveEggShells.h"

#include "engine/net/NetRandom.h"
#include "engine/net/NetRole.h"
#include "game/app/GlobalFunctions.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/shells/EggShell.h"
#include "game/enemies/ufos/UfoGunner.h"
#include "game/flow/GameController.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/FlightModes.h"
#include "game/objects/movers/MoverLinear.h"
#include "game/objects/movers/MoverRandomBezier.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"

#include <algorithm>
#include <cmath>
#include <numbers>

DEFINE_WAVE_CLASS(WaveEggShells)
DEFINE_WAVE_MESSAGE(WaveEggShells, CreateWave, 0x503990dbu)

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr int SHELLS = 30;
constexpr double RELEASE_INTERVAL = 1.0; // seconds
constexpr float MARGIN = 50.0f;          // units at scale 1 beyond the field
// Sets how wide the shells spread: the field-edge distance along the ray drift + π + 2 rad becomes
// the half width of the offsets.
constexpr float SPREAD_TURN = 2.0f;      // radians off the reverse drift: the spread's ray

// The three sizes: a larger shell drifts faster, pays a better coin and
// holds a tougher creature. Scale and speed are drawn in [low, high).
struct SizeClass {
    float scaleLow, scaleHigh;
    float speedLow, speedWidth; // units a second
    int coinType;
};
constexpr SizeClass SIZES[] = {
    {0.5f, 0.6f, 50.0f, 15.0f, 1},
    {0.7f, 0.8f, 65.0f, 15.0f, 2},
    {0.9f, 1.0f, 80.0f, 20.0f, 3},
};

constexpr int LOOK_AT_SHIP = 2;
constexpr int CHICKEN_FRAME = 8;
constexpr float ROAM_SPEED = 100.0f;
constexpr float ROAM_TANGENT = 200.0f;

// Half-open on each axis, with x0 as the left edge and y0 as the top edge, as the FloatRect
// literals below are built.
bool inside(const FloatRect& r, float x, float y)
{
    return r.x0 <= x && x < r.x1 && r.y1 < y && y <= r.y0;
}

Enemy* creatureOf(WaveScript& s, int size)
{
    if (size == 0) {
        auto* chick = s.make<Chick>([](Chick& c) { c.init(); });
        s.setRotationMode(*chick, rotation::TILT_HALF);
        return chick;
    }
    if (size == 1) {
        auto* chicken = s.make<Chicken>([](Chicken& c) { c.init(); });
        chicken->setLookMode(LOOK_AT_SHIP);
        chicken->setSkin(0, CHICKEN_FRAME);
        s.setRotationMode(*chicken, rotation::TILT_HALF);
        return chicken;
    }
    auto* gunner = s.make<UfoGunner>([](UfoGunner& u) { u.init(); });
    s.setRotationMode(*gunner, rotation::TILT_QUARTER);
    return gunner;
}

} // namespace

WaveEggShells::WaveEggShells()
{
    applyIndexedSettings(*this);
}

void WaveEggShells::local_createWave()
{
    WaveScript s;
    NetRandom& random = THEROLE->netRandom;
    // π flips the scroll direction. The draw of up to π/2, less π/4, centres the jitter on 0.
    const float drift = scrollAngle + PI + (random.getF(PI / 2.0f) - PI / 4.0f);
    auto* release = s.spawnInto<EnemyGroupTimedRelease>(
        s.enemyLayer(), [](EnemyGroupTimedRelease& g) { g.init(0.0, RELEASE_INTERVAL, RELEASE_INTERVAL); });

    const float w = s.halfWidth(), h = s.halfHeight();
    const FloatRect field{-w, h, w, -h};
    const float m = MARGIN * playfieldScale;
    const FloatRect grown{-w - m, h + m, w + m, -h - m};
    const Vector3 edge = intersectRayWithRect(0.0f, 0.0f, 0.0f, drift + PI + SPREAD_TURN, field);
    const float spread = std::hypot(edge.x, edge.y);
    // Perpendicular to the drift; offsets along it set each shell's lane.
    const float across = drift + PI / 2.0f;

    for (int n = 0; n < SHELLS; ++n) {
        const float q = random.getF(1.0f);
        // 3q² crosses 1 at q ≈ 0.577 and 2 at q ≈ 0.816. For q drawn in [0, 1) that gives roughly
        // 58% small, 24% medium and 18% large shells. The min keeps the index within SIZES.
        const int size = std::min(static_cast<int>(3.0f * q * q), 2);
        const SizeClass& c = SIZES[size];
        const float scale = c.scaleLow + random.getF(c.scaleHigh - c.scaleLow);
        const float speed = c.speedLow + random.getF(c.speedWidth);
        // Offset in [-spread, spread) along the across direction, through the field centre.
        const float o = random.getF(2.0f * spread) - spread;
        const float px = o * std::cos(across), py = o * std::sin(across);
        // Moved back against the drift to the grown field's border; a point
        // already outside it starts where it is.
        float sx = px, sy = py;
        if (inside(grown, px, py)) {
            const Vector3 start = intersectRayWithRect(px, py, 0.0f, drift + PI, grown);
            sx = start.x;
            sy = start.y;
        }

        auto* shell = s.make<EggShell>([&](EggShell& e) { e.construct(scale, c.coinType); });
        release->addMember(shell);
        s.placeAt(*shell, sx, sy, drift);
        auto* line = s.make<MoverLinear>([&](MoverLinear& l) {
            l.setVelocity(Vector3(speed * std::cos(drift), speed * std::sin(drift), 0.0f), true);
        });
        s.queue(*shell, *line);

        // Size 0 gives a chick, size 1 a chicken, and any other size a UFO gunner.
        Enemy* creature = creatureOf(s, size);
        shell->setContent(creature);
        s.setLoop(*creature, loop::afterFirst(1));
        auto* roam = s.make<MoverRandomBezier>([](MoverRandomBezier& r) {
            r.setup(ROAM_SPEED, false, -0.8f, 0.8f, 0.8f, -0.5f, ROAM_TANGENT);
        });
        s.queue(*creature, *roam);
    }
}
