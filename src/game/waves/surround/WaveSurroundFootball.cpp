/*
 * Builds a wave of 32 chickens evenly spaced on a turning outer ring path, and 16 non-essential
 * barriers on a turning inner one. One football, or two in variant 1, is passed between the
 * chickens. ringPath builds both rings, rideRing parks each enemy off screen and queues its glide
 * onto a ring, and passTarget fixes the order of chickens each ball visits. Variant 1 also
 * switches chicken skins to bands and even-numbered barriers to the third kind.
 */
#include "game/waves/surround/WaveSurroundFootball.h"

#include "game/enemies/barriers/Barrier1.h"
#include "game/enemies/barriers/Barrier2.h"
#include "game/enemies/barriers/Barrier3.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/hazards/Football.h"
#include "game/objects/FlightModes.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverOnPath.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/WaveStarts.h"

#include <array>
#include <cmath>
#include <numbers>

DEFINE_WAVE_CLASS(WaveSurroundFootball)
DEFINE_WAVE_MESSAGE(WaveSurroundFootball, CreateWave, 0x5329e292u)
DEFINE_WAVE_MESSAGE(WaveSurroundFootball, Start, 0x3d430ad9u)

namespace {

constexpr float PI = std::numbers::pi_v<float>;

constexpr int CHICKENS = 32;
constexpr int BARRIERS = 16;
constexpr float PATH_SPEED = 0.05f;  // turns a second
constexpr float OUTER_SIZE = 0.9f;   // half sizes
constexpr float INNER_SIZE = 0.7f;
constexpr float START_RING = 1.5f;   // half sizes: where everything waits off screen
constexpr float BLEND_RATE = 0.25f;  // per second: a 4 s glide onto the path
constexpr int LOOK_AT_SHIP = 2;
constexpr int BAND_WIDTH = 8;        // chickens per colour band in wave 111
constexpr int SHEET_FRAMES = 48;
constexpr float BALL_DROP = -30.0f;  // units below the chicken it rests at
constexpr double FIRST_DELAY = 2.0;  // seconds
constexpr double REST_TIME = 0.1;
constexpr double FLIGHT_TIME = 3.0;
constexpr int SECOND_BALL_START = 8;

// A closed path of four knots on an ellipse of size (w, h).
PathObject* ringPath(WaveScript& s, float w, float h, float verticalTangent, float horizontalTangent)
{
    auto* path = s.spawnInto<PathObject>(s.pathLayer(), [](PathObject& p) { p.setMotion(0, PATH_SPEED, 0.0f); });
    path->addKnot({w, 0.0f, 0.0f}, {0.0f, verticalTangent, 0.0f});
    path->addKnot({0.0f, h, 0.0f}, {-horizontalTangent, 0.0f, 0.0f});
    path->addKnot({-w, 0.0f, 0.0f}, {0.0f, -verticalTangent, 0.0f});
    path->addKnot({0.0f, -h, 0.0f}, {horizontalTangent, 0.0f, 0.0f});
    path->closePath();
    return path;
}

// Off screen at t of the way round, then a glide onto the path at offset t
// that rides it for good.
void rideRing(WaveScript& s, Enemy& enemy, PathObject* path, float t)
{
    // The park point lies 1.5 half sizes out at the same fraction t of a turn as the path offset,
    // so each enemy glides in from its own side of the ring.
    const float a = 2.0f * PI * t;
    s.placeAt(enemy, START_RING * s.halfWidth() * std::cos(a), START_RING * s.halfHeight() * std::sin(a), PI / 2.0f);
    auto* leg = s.make<MoverOnPath>([&](MoverOnPath& m) { m.setup(path, t); });
    leg->setBlendIn(blend::LINEAR, BLEND_RATE);
    s.queue(enemy, *leg);
}

template <class T>
Enemy* spawnBarrier(WaveScript& s)
{
    auto* barrier = s.spawnEnemy<T>([](T& b) { b.construct(nullptr, 1.0f, 1.0f, -PI / 8.0f, PI / 2.0f); });
    barrier->setNonEssential();
    return barrier;
}

} // namespace

WaveSurroundFootball::WaveSurroundFootball()
{
    applyIndexedSettings(*this);
}

void WaveSurroundFootball::start()
{
    runIndexedStart(*this);
}

int WaveSurroundFootball::passTarget(int first, int pass)
{
    // Each pass moves 16 chickens on. Subtracting 31 rather than 32 on wrapping steps one chicken
    // further each time, so from 0 the order is 0, 16, 1, 17, ..., 15, 31, visiting all 32 once.
    int e = first;
    for (int i = 0; i < pass; ++i) {
        e += CHICKENS / 2;
        if (e >= CHICKENS)
            e -= CHICKENS - 1;
    }
    return e;
}

void WaveSurroundFootball::local_createWave()
{
    WaveScript s;
    const float halfW = s.halfWidth(), halfH = s.halfHeight();
    // Variant 1 turns on the band skins, the second ball and the stronger even barriers together.
    const bool bBands = variant == 1;

    PathObject* outer = ringPath(s, OUTER_SIZE * halfW, OUTER_SIZE * halfH, 150.0f, 150.0f);
    PathObject* inner = ringPath(s, INNER_SIZE * halfW, INNER_SIZE * halfH, 100.0f, 150.0f);

    std::array<Chicken*, CHICKENS> chickens{};
    for (int k = 0; k < CHICKENS; ++k) {
        const float t = static_cast<float>(k) / CHICKENS;
        auto* chicken = s.spawnEnemy<Chicken>();
        chicken->setLookMode(LOOK_AT_SHIP);
        // Banded skins take frame 3, 9, 15 or 21 for each block of eight chickens. Otherwise
        // frames spread over the 48-frame sheet, e.g. chicken 2 gets 48 · 2 / 32 = 3.
        chicken->setSkin(0, bBands ? 6 * (k / BAND_WIDTH) + 3 : SHEET_FRAMES * k / CHICKENS);
        s.setRotationMode(*chicken, rotation::TILT_HALF);
        rideRing(s, *chicken, outer, t);
        chickens[static_cast<size_t>(k)] = chicken;
    }

    const int balls = bBands ? 2 : 1;
    for (int b = 0; b < balls; ++b) {
        auto* ball = s.spawnEnemy<Football>(
            [](Football& f) { f.construct({0.0f, BALL_DROP, 0.0f}, FIRST_DELAY, REST_TIME, FLIGHT_TIME); });
        // Ball 2's list holds chicken 8 first and last, and never chicken 0.
        for (int pass = 0; pass < CHICKENS; ++pass)
            ball->addTarget(chickens[static_cast<size_t>(passTarget(b == 0 ? 0 : SECOND_BALL_START, pass))]);
    }

    for (int i = 0; i < BARRIERS; ++i) {
        const float t = static_cast<float>(i) / BARRIERS;
        Enemy* barrier = nullptr;
        // Odd slots always get the second barrier kind, so the two kinds alternate round the inner
        // ring.
        if (i % 2)
            barrier = spawnBarrier<Barrier2>(s);
        else
            barrier = bBands ? spawnBarrier<Barrier3>(s) : spawnBarrier<Barrier1>(s);
        rideRing(s, *barrier, inner, t);
    }
}
