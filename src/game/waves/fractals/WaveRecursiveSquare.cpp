#include "game/waves/fractals/WaveRecursiveSquare.h"

#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chickens/ChickenShooter.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/enemies/hazards/Bomb.h"
#include "game/objects/FlightModes.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/movers/MoverWait.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/WaveStarts.h"

#include <cmath>
#include <numbers>

DEFINE_WAVE_CLASS(WaveRecursiveSquare)
DEFINE_WAVE_MESSAGE(WaveRecursiveSquare, CreateWave, 0x67aa04c6u)

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float OUTER_SIZE = 200.0f;   // units from the centre to the first level
constexpr float LEAF_BELOW = 70.0f;    // a level smaller than this makes leaves
constexpr float NEXT_SIZE = 0.5f;
constexpr float SQUASH = 0.8f;         // of every corner's height
constexpr float ENTRY_HEIGHT = 1.15f;  // half heights: the leaves' entry and the bomb's start
constexpr float CENTRE_HEIGHT = 0.5f;  // half heights
constexpr float CORNER_RATE = 0.25f;   // per second: a corner leg blends whole in 4 s
constexpr double CORNER_SECONDS = 4.0;
constexpr double CORNER_PAUSE = 1.0;   // seconds
constexpr int CORNERS = 4;
constexpr float BOMB_BLAST = 300.0f;   // units
constexpr float BOMB_RATE = 0.0625f;   // per second: on the centre after 16 s
constexpr int BODY_FRAMES = 48;        // over the full circle
constexpr int LOOK_AT_SHIP = 2;

} // namespace

WaveRecursiveSquare::WaveRecursiveSquare()
{
    applyIndexedSettings(*this);
}

void WaveRecursiveSquare::start()
{
    runIndexedStart(*this);
}

void WaveRecursiveSquare::local_createWave()
{
    WaveScript s;
    const float h = s.halfHeight();

    auto* centre = s.spawnEnemy<AnchorEnemy>();
    s.placeAt(*centre, 0.0f, CENTRE_HEIGHT * h, 0.0f);

    auto* bomb = s.spawnEnemy<Bomb>([](Bomb& b) { b.construct(BOMB_BLAST); });
    s.placeAt(*bomb, 0.0f, ENTRY_HEIGHT * h, 0.0f, centre);
    auto* home = s.make<MoverPoint>([&](MoverPoint& m) {
        m.setPoint({0.0f, 0.0f, 0.0f}, 0.0f);
        m.setBlendIn(blend::SINE_IN_OUT, BOMB_RATE);
        m.setTarget(centre);
    });
    s.queue(*bomb, *home);

    helper_createSquare(s, 0.0f, 0.0f, centre, 1, OUTER_SIZE);
}

void WaveRecursiveSquare::helper_createSquare(WaveScript& s, float offsetX, float offsetY, Enemy* parent,
                                              int direction, float size)
{
    const bool bLeaf = size < LEAF_BELOW;
    const bool bPlain = variant == 0;
    for (int i = 0; i < CORNERS; ++i) {
        const float a = static_cast<float>(i) * PI / 2.0f;
        const float cx = offsetX + size * std::cos(a);
        const float cy = offsetY + size * std::sin(a);
        Enemy* child;
        if (bLeaf) {
            Chicken* chicken = bPlain ? s.make<Chicken>([](Chicken& c) { c.init(); })
                                      : s.make<ChickenShooter>([](ChickenShooter& c) { c.init(); });
            // 48 frames round the circle by the nominal bearing from the
            // centre; a bearing of exactly pi gives 48, which the skin wraps.
            const int frame = static_cast<int>((std::atan2(cy, cx) + PI) / (2.0f * PI) * BODY_FRAMES);
            chicken->setSkin(bPlain ? 0 : 1, frame);
            chicken->setLookMode(LOOK_AT_SHIP);
            s.setRotationMode(*chicken, rotation::TILT_HALF);
            s.setLoop(*chicken, loop::afterFirst(1));
            s.placeAt(*chicken, 0.0f, ENTRY_HEIGHT * s.halfHeight(), -PI / 2.0f);
            child = chicken;
        } else {
            child = s.make<AnchorEnemy>([](AnchorEnemy& e) { e.init(); });
            s.setLoop(*child, loop::FOREVER);
        }
        s.enemyLayer()->netAddChild(child);

        // Round the square: a corner leg of 4 s, a pause of 1 s, four times.
        for (int j = 0; j < CORNERS; ++j) {
            const float b = a + 3.0f * PI / 4.0f + static_cast<float>(j * direction) * PI / 2.0f;
            const Vector3 corner{size * std::cos(b), SQUASH * size * std::sin(b), 0.0f};
            const float heading = bLeaf || !bPlain ? b : 0.0f;
            auto* leg = s.make<MoverPoint>([&](MoverPoint& m) {
                m.setPoint(corner, heading);
                m.setBlendIn(blend::SINE_IN_OUT, CORNER_RATE);
                m.setDuration(CORNER_SECONDS);
                m.setTarget(parent);
            });
            s.queue(*child, *leg);
            auto* pause = s.make<MoverWait>([&](MoverWait& m) {
                m.setWaitTime(CORNER_PAUSE);
                m.setTarget(parent);
            });
            s.queue(*child, *pause);
        }
        if (!bLeaf)
            helper_createSquare(s, cx, cy, child, bPlain ? -direction : direction, size * NEXT_SIZE);
    }
}
