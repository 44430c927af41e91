#include "game/waves/geometric/WaveOverlappingSquares.h"

#include "game/enemies/astronauts/Astronaut.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chicks/Chick.h"
#include "game/objects/FlightModes.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverOnPath.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/WaveStarts.h"

#include <numbers>

DEFINE_WAVE_CLASS(WaveOverlappingSquares)
DEFINE_WAVE_MESSAGE(WaveOverlappingSquares, Start, 0xb64f3d2fu)
DEFINE_WAVE_MESSAGE(WaveOverlappingSquares, CreateWave, 0xa54d44a8u)

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr int CHICK_GRID = 5; // loops a side
constexpr int CHICKEN_GRID = 4;
constexpr int RIDERS = 2;     // per loop, half a lap apart
constexpr float LOOP_SIDE = 100.0f; // units, not scaled by the view
constexpr float LAP_RATE = 0.1f;    // laps a second
constexpr int STYLE_MIXED = 2;          // the polygon through the knots with the curve's headings
constexpr float CORNER_TANGENT = 25.0f; // each component, at 45 degrees
constexpr float CHICK_SPAN = 500.0f;    // units between the outer centres
constexpr float CHICK_TOP = 350.0f;
constexpr float CHICKEN_SPAN = 376.0f;
constexpr float CHICKEN_TOP = 288.0f;
constexpr float ENTRY_HEIGHT = 1.15f;   // half heights: above the top edge
constexpr float CHICK_ENTRY_SPREAD = 2.0f;   // start x per centre x
constexpr float CHICKEN_ENTRY_SPREAD = 3.0f;
constexpr float BLEND_RATE = 0.2f;      // per second: 5 s
constexpr int ASTRONAUT_COLUMN = 2;     // the centre loop of the chicks' grid
constexpr int ASTRONAUT_ROW = 2;
constexpr int CHICKEN_FRAME = 11;       // the first rider's; the second's is 24 on
constexpr int CHICKEN_FRAME_STEP = 24;
constexpr float CHICKEN_OFFSET = 0.125f; // laps, ahead of the loop's own progress

// The centre of loop (column i, row j from the top) of each grid.
Vector3 chickLoopCentre(int i, int j)
{
    const float n = static_cast<float>(CHICK_GRID - 1);
    return {static_cast<float>(i) / n * CHICK_SPAN - CHICK_SPAN / 2.0f, CHICK_TOP - static_cast<float>(j) / n * CHICK_SPAN,
            0.0f};
}

Vector3 chickenLoopCentre(int i, int j)
{
    const float n = static_cast<float>(CHICKEN_GRID - 1);
    return {static_cast<float>(i) / n * CHICKEN_SPAN - CHICKEN_SPAN / 2.0f,
            CHICKEN_TOP - static_cast<float>(j) / n * CHICKEN_SPAN, 0.0f};
}

// A square loop of side 100 around the centre, corners in counter-clockwise
// order from the top right, closed.
PathObject* makeLoop(WaveScript& s, const Vector3& c, float lapRate)
{
    auto* loop = s.spawnInto<PathObject>(s.pathLayer(),
                                         [lapRate](PathObject& p) { p.setMotion(STYLE_MIXED, lapRate, 0.0f); });
    const float half = LOOP_SIDE / 2.0f, t = CORNER_TANGENT;
    loop->addKnot({c.x + half, c.y + half, 0.0f}, {-t, t, 0.0f});
    loop->addKnot({c.x - half, c.y + half, 0.0f}, {-t, -t, 0.0f});
    loop->addKnot({c.x - half, c.y - half, 0.0f}, {t, -t, 0.0f});
    loop->addKnot({c.x + half, c.y - half, 0.0f}, {t, t, 0.0f});
    loop->closePath();
    return loop;
}

void ride(WaveScript& s, Enemy& rider, PathObject* loop, float offset)
{
    auto* leg = s.make<MoverOnPath>([&](MoverOnPath& m) { m.setup(loop, offset); });
    leg->setBlendIn(blend::QUADRATIC_OUT, BLEND_RATE);
    s.queue(rider, *leg);
}

} // namespace

WaveOverlappingSquares::WaveOverlappingSquares()
{
    applyIndexedSettings(*this);
}

void WaveOverlappingSquares::start()
{
    runIndexedStart(*this);
}

void WaveOverlappingSquares::local_createWave()
{
    WaveScript s;
    const float entryY = ENTRY_HEIGHT * s.halfHeight();

    for (int i = 0; i < CHICK_GRID; ++i)
        for (int j = 0; j < CHICK_GRID; ++j) {
            const Vector3 c = chickLoopCentre(i, j);
            PathObject* loop = makeLoop(s, c, LAP_RATE);
            const bool bAstronauts = i == ASTRONAUT_COLUMN && j == ASTRONAUT_ROW;
            for (int k = 0; k < RIDERS; ++k) {
                Enemy* rider = bAstronauts ? static_cast<Enemy*>(s.spawnEnemy<Astronaut>())
                                           : static_cast<Enemy*>(s.spawnEnemy<Chick>());
                s.setRotationMode(*rider, rotation::TILT_HALF);
                s.placeAt(*rider, CHICK_ENTRY_SPREAD * c.x, entryY, PI / 2.0f);
                ride(s, *rider, loop, static_cast<float>(k) / static_cast<float>(RIDERS));
            }
        }

    for (int i = 0; i < CHICKEN_GRID; ++i)
        for (int j = 0; j < CHICKEN_GRID; ++j) {
            const Vector3 c = chickenLoopCentre(i, j);
            PathObject* loop = makeLoop(s, c, -LAP_RATE);
            for (int k = 0; k < RIDERS; ++k) {
                auto* chicken = s.spawnEnemy<Chicken>();
                chicken->setSkin(Chicken::SKIN_STRIPES, CHICKEN_FRAME + CHICKEN_FRAME_STEP * k);
                chicken->setLookMode(Chicken::LOOK_AT_PLAYER);
                s.setRotationMode(*chicken, rotation::TILT_HALF);
                s.placeAt(*chicken, CHICKEN_ENTRY_SPREAD * c.x, entryY, PI / 2.0f);
                ride(s, *chicken, loop, CHICKEN_OFFSET + static_cast<float>(k) / static_cast<float>(RIDERS));
            }
        }
}
