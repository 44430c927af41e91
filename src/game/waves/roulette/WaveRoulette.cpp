/*
 * Builds a wheel of ten spokes and a three-bomb ball, both spinning about an anchor that swings on
 * a closed curve through x = -100 and +100 on the centre line. Every spoke rider and barrier is a
 * wheel member, placed at its spoke's entry point in the wheel's frame and blended onto its slot
 * there, so it turns with the wheel. The bombs sit instead in a capped holder spinning the other
 * way about the same anchor. variant picks the riders; the barrier layout is the same for every
 * variant.
 */
#include "game/waves/roulette/WaveRoulette.h"

#include "game/enemies/astronauts/Astronaut.h"
#include "game/enemies/barriers/Barrier1.h"
#include "game/enemies/barriers/Barrier2.h"
#include "game/enemies/barriers/Barrier4.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/enemies/hazards/Bomb.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/EnemyGroupCappedRelease.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/FlightModes.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverSpin.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/WaveStarts.h"

#include <cmath>

DEFINE_WAVE_CLASS(WaveRoulette)
DEFINE_WAVE_MESSAGE(WaveRoulette, Start, 0xd738c4b8u)
DEFINE_WAVE_MESSAGE(WaveRoulette, CreateWave, 0x441bd0d1u)

namespace {

constexpr float PI = 3.1415927f;
constexpr int SPOKES = 10;
constexpr float SWING_X = 100.0f;       // units either side of the centre
constexpr float SWING_RATE = 0.125f;    // laps a second: 8 s a lap
constexpr float WHEEL_SPIN = 0.5f;      // radians a second, anticlockwise
constexpr float HOLDER_SPIN = -3.0f;    // radians a second, clockwise
constexpr float ENTRY = 1.5f;           // half widths from the wheel's centre
constexpr float BLEND_RATE = 0.25f;     // per second: on its slot after 4 s
constexpr float BOMB_ORBIT = 130.0f;    // units from the anchor
constexpr float BOMB_BLAST = 200.0f;    // units
constexpr int BOMBS = 3;
constexpr double BOMB_DELAY = 1.0;      // seconds after its batch is let go
constexpr double BOMB_INTERVAL = 3.0;
constexpr int LOOK_GLANCING = 1;
constexpr int PLAIN = 0;
constexpr int SINGLE_CHICKEN_FRAME = 4;

struct Slot {
    float radius;
    float spread; // radians from the spoke
};
constexpr Slot CHICKEN_SLOTS[] = {{200.0f, 0.0f}, {250.0f, PI / 20.0f}, {250.0f, -PI / 20.0f}, {300.0f, 0.0f}};
constexpr float SINGLE_RADIUS = 250.0f;

// The barriers of a spoke in the order they are made: kind, slot, the
// turn of its leg's angle from the spoke, its construct's arc and offset.
enum BarrierKind { KIND_1, KIND_2, KIND_4 };
struct BarrierSlot {
    BarrierKind kind;
    Slot slot;
    float turn;
    float arc;
    float offset;
};
constexpr BarrierSlot BARRIERS[] = {
    {KIND_4, {200.0f, PI / 10.0f}, PI / 10.0f, 0.0f, PI / 2.0f},
    {KIND_4, {300.0f, PI / 10.0f}, PI / 10.0f, 0.0f, PI / 2.0f},
    {KIND_1, {150.0f, 0.0f}, 0.0f, -PI / 4.0f, PI},
    {KIND_2, {350.0f, PI / 20.0f}, PI / 15.0f, PI / 16.0f, 0.0f},
    {KIND_2, {350.0f, -PI / 20.0f}, -PI / 15.0f, PI / 16.0f, 0.0f},
};

// The point at `radius` along `angle`, anticlockwise from +x: polar(250, PI / 2) is about (0, 250,
// 0).
Vector3 polar(float radius, float angle)
{
    return {radius * std::cos(angle), radius * std::sin(angle), 0.0f};
}

// The slot leg: blends over 4 s onto its point in the frame of `frame`.
void toSlot(WaveScript& s, Enemy& enemy, const Vector3& point, float angle, Enemy* frame)
{
    auto* leg = s.make<MoverPoint>([&](MoverPoint& m) { m.setPoint(point, angle); });
    leg->setBlendIn(blend::SINE_IN_OUT, BLEND_RATE);
    leg->setTarget(frame);
    s.queue(enemy, *leg);
}

template <class T>
Enemy* makeBarrier(WaveScript& s, float arc, float offset)
{
    // Builds a barrier of kind T from the slot's arc and offset; the other construct arguments are
    // the same for every barrier.
    return s.make<T>([&](T& b) { b.construct(nullptr, 1.0f, 1.0f, arc, offset); });
}

} // namespace

WaveRoulette::WaveRoulette()
{
    applyIndexedSettings(*this);
}

void WaveRoulette::start()
{
    runIndexedStart(*this);
}

void WaveRoulette::local_createWave()
{
    WaveScript s;
    // The radius at which every spoke's riders and barriers, and every bomb, start.
    const float entry = ENTRY * s.halfWidth();

    auto* anchor = s.spawnEnemy<AnchorEnemy>();
    s.setRotationMode(*anchor, rotation::LEVEL);
    s.setLoop(*anchor, loop::FOREVER);
    auto* swing = s.make<MoverBezier>([](MoverBezier& m) { m.setSpeed(SWING_RATE, true); });
    swing->addKnot({SWING_X, 0.0f, 0.0f}, {0.0f, -SWING_X, 0.0f});
    swing->addKnot({-SWING_X, 0.0f, 0.0f}, {0.0f, -SWING_X, 0.0f});
    swing->closePath();
    s.queue(*anchor, *swing);

    auto* wheel = s.spawnEnemy<EnemyGroup>();
    auto* turn = s.make<MoverSpin>([](MoverSpin& m) { m.setSpinSpeed(WHEEL_SPIN); });
    // Targets the anchor, so the wheel group turns about the swinging anchor.
    turn->setTarget(anchor);
    s.queue(*wheel, *turn);

    for (int i = 0; i < SPOKES; ++i) {
        // Spokes lie 36 degrees apart: spoke 3 is at 108 degrees.
        const float theta = static_cast<float>(i) * 2.0f * PI / SPOKES;
        const bool even = i % 2 == 0;
        const Vector3 start = polar(entry, theta);
        // With variant 0, four chickens ride each spoke on CHICKEN_SLOTS: at 200 on the spoke, at
        // 250 nine degrees either side of it, and at 300. Even spokes get skin frame 0, odd ones
        // 32.
        if (variant == 0) {
            for (const Slot& slot : CHICKEN_SLOTS) {
                auto* chicken = s.make<Chicken>([](Chicken& c) { c.init(); });
                wheel->addMember(chicken);
                chicken->setLookMode(LOOK_GLANCING);
                chicken->setSkin(PLAIN, even ? 0 : 32);
                s.setRotationMode(*chicken, rotation::TILT_HALF);
                s.placeAt(*chicken, start.x, start.y, 0.0f, wheel);
                toSlot(s, *chicken, polar(slot.radius, theta + slot.spread), 0.0f, wheel);
            }
        } else {
            // With any other variant, one enemy rides each spoke, at SINGLE_RADIUS on the spoke
            // itself.
            Enemy* enemy;
            if (even) {
                enemy = s.make<Astronaut>([](Astronaut& a) { a.init(); });
            } else {
                auto* chicken = s.make<Chicken>([](Chicken& c) { c.init(); });
                chicken->setLookMode(LOOK_GLANCING);
                chicken->setSkin(PLAIN, SINGLE_CHICKEN_FRAME);
                enemy = chicken;
            }
            s.setRotationMode(*enemy, rotation::TILT_HALF);
            wheel->addMember(enemy);
            s.placeAt(*enemy, start.x, start.y, 0.0f, wheel);
            toSlot(s, *enemy, polar(SINGLE_RADIUS, theta), 0.0f, wheel);
        }
        // Per spoke: two Barrier4s 18 degrees anticlockwise of it at 200 and 300, a Barrier1 on it
        // at 150, and two Barrier2s at 350 nine degrees either side; each leg ends turned from the
        // spoke by its own turn.
        for (const BarrierSlot& b : BARRIERS) {
            // KIND_2, the only kind left, falls through to Barrier2.
            Enemy* barrier = b.kind == KIND_4   ? makeBarrier<Barrier4>(s, b.arc, b.offset)
                             : b.kind == KIND_1 ? makeBarrier<Barrier1>(s, b.arc, b.offset)
                                                : makeBarrier<Barrier2>(s, b.arc, b.offset);
            // Starts at the spoke's entry point, already facing along the spoke.
            s.placeAt(*barrier, start.x, start.y, theta, wheel);
            wheel->addMember(barrier);
            // No other wheel member is marked non-essential.
            barrier->setNonEssential();
            toSlot(s, *barrier, polar(b.slot.radius, theta + b.slot.spread), theta + b.turn, wheel);
        }
    }

    // The ball: one bomb at a time, the next let go once the last is gone.
    auto* holder = s.spawnEnemy<EnemyGroupCappedRelease>([](EnemyGroupCappedRelease& g) { g.init(1); });
    // Spins in the anchor's frame like the wheel, but clockwise and six times as fast.
    auto* spin = s.make<MoverSpin>([](MoverSpin& m) { m.setSpinSpeed(HOLDER_SPIN); });
    spin->setTarget(anchor);
    s.queue(*holder, *spin);
    // Three batches of one bomb each, under the holder's cap of 1.
    for (int k = 0; k < BOMBS; ++k) {
        auto* batch = s.make<EnemyGroupTimedRelease>(
            [](EnemyGroupTimedRelease& g) { g.init(BOMB_DELAY, BOMB_INTERVAL, BOMB_INTERVAL); });
        holder->addMember(batch);
        auto* bomb = s.make<Bomb>([](Bomb& b) { b.construct(BOMB_BLAST); });
        // In the holder's frame: starts on its +x axis at the entry radius and moves in to
        // BOMB_ORBIT, with angle PI / 2.
        s.placeAt(*bomb, entry, 0.0f, 0.0f, holder);
        batch->addMember(bomb);
        toSlot(s, *bomb, {BOMB_ORBIT, 0.0f, 0.0f}, PI / 2.0f, holder);
    }
}
