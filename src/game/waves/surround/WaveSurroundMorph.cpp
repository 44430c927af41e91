/*
 * Builds a wave of three concentric rings of enemies, 32, 24 and 8 strong, that keep changing
 * shape together. makeShapes spawns one ring's square, ellipse and star paths, all turning at one
 * speed. addRing parks each enemy off screen and queues four timed legs over those paths (ellipse,
 * star, square, star), which then repeat. Variant 1 swaps the chicks and chickens for chicken
 * shooters and barriers, and the innermost barriers for the third kind.
 */
#include "game/waves/surround/WaveSurroundMorph.h"

#include "game/enemies/barriers/Barrier1.h"
#include "game/enemies/barriers/Barrier2.h"
#include "game/enemies/barriers/Barrier3.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chickens/ChickenShooter.h"
#include "game/enemies/chicks/Chick.h"
#include "game/objects/FlightModes.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverOnPath.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/WaveStarts.h"

#include <cmath>
#include <numbers>

DEFINE_WAVE_CLASS(WaveSurroundMorph)
DEFINE_WAVE_MESSAGE(WaveSurroundMorph, CreateWave, 0x1d97d265u)
DEFINE_WAVE_MESSAGE(WaveSurroundMorph, Start, 0x10124dccu)

namespace {

constexpr float PI = std::numbers::pi_v<float>;

enum Ring { OUTER, MIDDLE, INNER };
constexpr int RING_COUNT[] = {32, 24, 8};

constexpr int STYLE_SQUARE = 2; // the square's riders move in straight steps
constexpr int STYLE_CURVE = 0;
constexpr float OUTER_SPEED = 0.15f; // turns a second
constexpr float INNER_SPEED = 0.05f;
constexpr float SQUARE_TANGENT = 200.0f;  // times the scale
constexpr float ELLIPSE_TANGENT = 150.0f; // times the scale
constexpr float STAR_TANGENT = 0.125f;    // of the radius, times the scale
constexpr float STAR_WIDEN = 1.2f;        // the stars are wider than high
constexpr int STAR_KNOTS = 10;
constexpr float START_RING = 1.5f;        // half sizes: where the enemies wait off screen
constexpr float BLEND_RATE = 0.25f;       // per second: the whole leg
constexpr double SHAPE_SECONDS = 4.0;
constexpr int LOOK_GLANCING = 1;
constexpr int METAL = 1;
constexpr int SHOOTER_FRAME = -8;
constexpr int CHICKEN_FRAME = -16;

template <class T>
Enemy* spawnBarrier(WaveScript& s)
{
    auto* barrier = s.spawnEnemy<T>([](T& b) { b.construct(nullptr, 1.0f, 1.0f, 0.0f, PI / 2.0f); });
    barrier->setNonEssential();
    return barrier;
}

} // namespace

WaveSurroundMorph::WaveSurroundMorph()
{
    applyIndexedSettings(*this);
}

void WaveSurroundMorph::start()
{
    runIndexedStart(*this);
}

WaveSurroundMorph::Shapes WaveSurroundMorph::makeShapes(WaveScript& s, float size, float outerRadius,
                                                        float innerRadius, float speed)
{
    const float halfW = s.halfWidth(), halfH = s.halfHeight();
    const float f = playfieldScale;
    // All three paths of a ring share the speed passed in, so a ring's shapes turn together.
    auto path = [&](int style) {
        return s.spawnInto<PathObject>(s.pathLayer(), [&](PathObject& p) { p.setMotion(style, speed, 0.0f); });
    };
    Shapes shapes;
    // Through the corners, anticlockwise.
    shapes.square = path(STYLE_SQUARE);
    const float sq = SQUARE_TANGENT * f;
    // Corner tangents are diagonal, 200 units times the scale, carrying the route anticlockwise
    // from the top right corner.
    shapes.square->addKnot({size * halfW, size * halfH, 0.0f}, {-sq, sq, 0.0f});
    shapes.square->addKnot({-size * halfW, size * halfH, 0.0f}, {-sq, -sq, 0.0f});
    shapes.square->addKnot({-size * halfW, -size * halfH, 0.0f}, {sq, -sq, 0.0f});
    shapes.square->addKnot({size * halfW, -size * halfH, 0.0f}, {sq, sq, 0.0f});
    shapes.square->closePath();

    shapes.ellipse = path(STYLE_CURVE);
    const float el = ELLIPSE_TANGENT * f;
    shapes.ellipse->addKnot({size * halfW, 0.0f, 0.0f}, {0.0f, el, 0.0f});
    shapes.ellipse->addKnot({0.0f, size * halfH, 0.0f}, {-el, 0.0f, 0.0f});
    shapes.ellipse->addKnot({-size * halfW, 0.0f, 0.0f}, {0.0f, -el, 0.0f});
    shapes.ellipse->addKnot({0.0f, -size * halfH, 0.0f}, {el, 0.0f, 0.0f});
    shapes.ellipse->closePath();

    // Five points, one straight up (at 18, 90, 162, 234 and 306 degrees).
    shapes.star = path(STYLE_CURVE);
    for (int i = 0; i < STAR_KNOTS; ++i) {
        // Even knots are the tips at the outer radius and odd ones the dips at the inner radius;
        // the π/10 start puts knot 2 at 90 degrees, the upward tip.
        const float theta = 2.0f * PI * static_cast<float>(i) / STAR_KNOTS + PI / 10.0f;
        const float rho = i % 2 ? innerRadius : outerRadius;
        // Tangents run perpendicular to the radius with a length of 0.125 of it times the scale,
        // and both knot and tangent get the same 1.2 stretch in x.
        const float l = STAR_TANGENT * f * rho;
        shapes.star->addKnot({STAR_WIDEN * rho * std::cos(theta), rho * std::sin(theta), 0.0f},
                             {STAR_WIDEN * l * std::cos(theta + PI / 2.0f), l * std::sin(theta + PI / 2.0f), 0.0f});
    }
    shapes.star->closePath();
    return shapes;
}

void WaveSurroundMorph::addRing(WaveScript& s, const Shapes& shapes, int ring, int count)
{
    const float halfW = s.halfWidth(), halfH = s.halfHeight();
    const bool wide = variant == 1;
    for (int k = 0; k < count; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(count);
        Enemy* enemy = nullptr;
        // Outer ring: chicks, or metal shooters in variant 1. Middle: chickens, or second-kind
        // barriers. Inner: first- or third-kind barriers set to rotate by heading.
        if (ring == OUTER && !wide) {
            enemy = s.spawnEnemy<Chick>();
            s.setRotationMode(*enemy, rotation::TILT_HALF);
        } else if (ring == OUTER) {
            auto* shooter = s.spawnEnemy<ChickenShooter>();
            shooter->setSkin(METAL, SHOOTER_FRAME);
            shooter->setLookMode(LOOK_GLANCING);
            enemy = shooter;
        } else if (ring == MIDDLE && !wide) {
            auto* chicken = s.spawnEnemy<Chicken>();
            chicken->setSkin(0, CHICKEN_FRAME);
            chicken->setLookMode(LOOK_GLANCING);
            enemy = chicken;
        } else if (ring == MIDDLE) {
            enemy = spawnBarrier<Barrier2>(s);
        } else {
            enemy = wide ? spawnBarrier<Barrier3>(s) : spawnBarrier<Barrier1>(s);
            s.setRotationMode(*enemy, rotation::HEADING);
        }
        // Loop 2: the start point is dropped, then the four shapes repeat.
        s.setLoop(*enemy, loop::afterFirst(1));
        // The park angle is shifted an eighth of a turn to match the ellipse leg's offset of t +
        // 0.125. For count 8 and k = 1, both give a quarter turn (angle 90 degrees, offset 0.25).
        const float a = 2.0f * PI * (t + 0.125f);
        s.placeAt(*enemy, START_RING * halfW * std::cos(a), START_RING * halfH * std::sin(a), PI / 2.0f);
        struct Leg {
            PathObject* path;
            float offset;
        };
        // The star and square legs use offset t without the eighth; the star is flown twice per
        // cycle, before and after the square, so one cycle is four 4 s legs, 16 s.
        for (const Leg& leg : {Leg{shapes.ellipse, t + 0.125f}, Leg{shapes.star, t}, Leg{shapes.square, t},
                               Leg{shapes.star, t}}) {
            auto* m = s.make<MoverOnPath>([&](MoverOnPath& mover) { mover.setup(leg.path, leg.offset); });
            m->setBlendIn(blend::LINEAR, BLEND_RATE);
            m->setDuration(SHAPE_SECONDS);
            s.queue(*enemy, *m);
        }
    }
}

void WaveSurroundMorph::local_createWave()
{
    WaveScript s;
    const float halfH = s.halfHeight();
    // Radii are in half heights: the outer star reaches 1.2 and dips to 0.72, the middle 0.9 and
    // 0.45, the inner 0.6 and 0.3, so the rings nest. Only the outer shapes turn at the faster
    // speed.
    const Shapes outer = makeShapes(s, 0.95f, 1.2f * halfH, 0.72f * halfH, OUTER_SPEED);
    addRing(s, outer, OUTER, RING_COUNT[OUTER]);
    const Shapes middle = makeShapes(s, 0.8f, 0.9f * halfH, 0.45f * halfH, INNER_SPEED);
    addRing(s, middle, MIDDLE, RING_COUNT[MIDDLE]);
    const Shapes inner = makeShapes(s, 0.6f, 0.6f * halfH, 0.3f * halfH, INNER_SPEED);
    addRing(s, inner, INNER, RING_COUNT[INNER]);
}
