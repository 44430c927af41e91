/*
 * Builds the apple-core wave: a formation group enters beyond the right edge and glides to a stop
 * near it, carrying eight arc paths, each ridden by evenly spaced barriers, with the core at its
 * centre. ringOf gives both the path's knots and ridersOn the same arc, so path shape and rider
 * count stay in step.
 */
#include "game/waves/bosses/WaveBossAppleCore.h"

#include "game/bosses/applecore/BossAppleCore.h"
#include "game/enemies/barriers/Barrier1.h"
#include "game/enemies/barriers/Barrier2.h"
#include "game/enemies/barriers/Barrier3.h"
#include "game/enemies/barriers/BarrierAppleCore.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/FlightModes.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverOnPath.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"

#include <cmath>
#include <numbers>

DEFINE_WAVE_CLASS(WaveBossAppleCore)
DEFINE_WAVE_MESSAGE(WaveBossAppleCore, Start, 0x103edab6u)
DEFINE_WAVE_MESSAGE(WaveBossAppleCore, CreateWave, 0x3113778fu)

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float ENTRY = 1.5f;         // field widths right of the centre
constexpr float STOP_INSET = 50.0f;   // units left of the right edge, times the scale
constexpr float GLIDE_RATE = 0.1f;    // per second
constexpr int KNOTS = 8;
constexpr float TANGENT_DIVISOR = 2.5f;
constexpr float RING_SPEED = 0.1f;    // of the path a second: a run in 10 s
constexpr float RIDER_SPACING = 100.0f; // units of arc per rider, times the scale
constexpr float OUTER_RADIUS = 0.75f; // field widths
constexpr float INNER_RADIUS = 1.0f / 16.0f;
constexpr float RIDER_SCALE = 0.75f, RIDER_SCALE_GROWTH = 0.25f;
constexpr float ARC = PI / 16.0f, ARC_GROWTH = 7.0f * PI / 16.0f;
constexpr float ROTATION_OFFSET = -PI / 2.0f;

enum Kind { KIND_1, KIND_2, KIND_3, KIND_CORE_GUARD };
constexpr Kind PATTERN[] = {KIND_1, KIND_2, KIND_3, KIND_CORE_GUARD, KIND_3, KIND_2};

struct Ring {
    float start; // radians
    float span;  // radians
    float radius;
    float length; // of the arc, units
};

Ring ringOf(int ring, float width)
{
    // t runs from 0 for ring 0 to 1 for ring 7. For a field 1600 wide, ring 0 starts at 3π/4 and
    // spans π/2 at radius 1200 (an arc of about 1885), and ring 7 starts at 0 and spans 2π at
    // radius 100 (an arc of about 628).
    const float t = static_cast<float>(ring) / static_cast<float>(WaveBossAppleCore::NUM_RINGS - 1);
    Ring r;
    r.start = 3.0f * PI / 4.0f * (1.0f - t);
    r.span = PI / 2.0f + 3.0f * PI / 2.0f * t;
    r.radius = OUTER_RADIUS * width + (INNER_RADIUS * width - OUTER_RADIUS * width) * t;
    r.length = r.span * r.radius;
    return r;
}

template <class T>
Barrier* makeRider(WaveScript& s, float scale, float arc)
{
    return s.make<T>([&](T& b) { b.construct(nullptr, 1.0f, scale, arc, ROTATION_OFFSET); });
}

Barrier* makeRider(WaveScript& s, Kind kind, float scale, float arc)
{
    switch (kind) {
    case KIND_1:
        return makeRider<Barrier1>(s, scale, arc);
    case KIND_2:
        return makeRider<Barrier2>(s, scale, arc);
    case KIND_3:
        return makeRider<Barrier3>(s, scale, arc);
    case KIND_CORE_GUARD:
        break;
    }
    // KIND_CORE_GUARD breaks out of the switch to reach this line, which also serves any value
    // outside the enum.
    return makeRider<BarrierAppleCore>(s, scale, arc);
}

} // namespace

WaveBossAppleCore::WaveBossAppleCore()
{
    applyIndexedSettings(*this);
}

void WaveBossAppleCore::start()
{
    bBoss = true;
    Wave::start();
    scrollAngle = 0.0f;
    playfieldScale = SCALE;
}

int WaveBossAppleCore::ridersOn(int ring, float width, float scale)
{
    const float n = ringOf(ring, width).length / (RIDER_SPACING * scale);
    // The count is truncated: with the figures above and scale 2, ring 0 gives 1885 / 200 ≈ 9.4,
    // so 9 riders, and ring 7 gives 3.
    return n > 0.0f ? static_cast<int>(n) : 0;
}

void WaveBossAppleCore::local_createWave()
{
    WaveScript s;
    const float W = 2.0f * s.halfWidth();
    const float S = playfieldScale;

    auto* formation = s.spawnEnemy<EnemyGroup>();
    // Starts 1.5 widths right of centre, which is a full width beyond the right edge.
    s.placeAt(*formation, ENTRY * W, 0.0f, 0.0f);
    // The stop is inset from the right edge by 50 units times the scale, so W = 1600 and S = 2
    // give x = 700.
    auto* glide = s.make<MoverPoint>([&](MoverPoint& m) { m.setPoint({W / 2.0f - STOP_INSET * S, 0.0f, 0.0f}, 0.0f); });
    glide->setBlendIn(blend::QUADRATIC_OUT, GLIDE_RATE);
    s.queue(*formation, *glide);

    for (int i = 0; i < NUM_RINGS; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(NUM_RINGS - 1);
        const Ring ring = ringOf(i, W);
        const float direction = i % 2 == 0 ? 1.0f : -1.0f;
        auto* path = s.spawnInto<PathObject>(s.pathLayer(),
                                             [&](PathObject& p) { p.setMotion(0, RING_SPEED * direction, 0.0f); });
        path->setLoop(true); // open, but its progress wraps
        // Each of the seven gaps between knots gets a tangent length equal to its share of the arc
        // divided by 2.5.
        const float handle = ring.length / static_cast<float>(KNOTS - 1) / TANGENT_DIVISOR;
        for (int k = 0; k < KNOTS; ++k) {
            const float a = ring.start + ring.span * static_cast<float>(k) / static_cast<float>(KNOTS - 1);
            // Knots sit on the circle, and their tangents point at angle plus π/2, perpendicular
            // to the radius, in the direction of rising angle.
            path->addKnot({ring.radius * std::cos(a), ring.radius * std::sin(a), 0.0f},
                          {handle * std::cos(a + PI / 2.0f), handle * std::sin(a + PI / 2.0f), 0.0f});
        }

        const int n = ridersOn(i, W, S);
        const float scale = (RIDER_SCALE + RIDER_SCALE_GROWTH * t) * S;
        // From ring 0 to ring 7 the rider scale grows from 0.75S to S, and the arc grows with t
        // squared from π/16 to π/2.
        const float arc = ARC + ARC_GROWTH * t * t;
        for (int j = 0; j < n; ++j) {
            // Riders cycle through the six-entry pattern by index, so the riders at indices 3, 9,
            // 15 and so on are core guards.
            Barrier* rider = makeRider(s, PATTERN[j % std::size(PATTERN)], scale, arc);
            formation->addMember(rider);
            rider->setNonEssential();
            // Riders start at offsets j/n, spread evenly over the path, so 9 riders sit one ninth
            // apart.
            const float offset = static_cast<float>(j) / static_cast<float>(n);
            auto* ride = s.make<MoverOnPath>([&](MoverOnPath& m) { m.setup(path, offset); });
            ride->setTarget(formation);
            s.queue(*rider, *ride);
        }
    }

    // The core is made last, after every ring, so its id comes after the ids of all the riders.
    auto* core = s.make<BossAppleCore>([](BossAppleCore& c) { c.init(); });
    formation->addMember(core);
    s.placeAt(*core, 0.0f, 0.0f, 0.0f, formation);
}
