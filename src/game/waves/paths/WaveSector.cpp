#include "game/waves/paths/WaveSector.h"

#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/objects/EnemyGroupCappedRelease.h"
#include "game/objects/FlightModes.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverOnPathIndexed.h"
#include "game/objects/movers/MoverWait.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"

#include <cmath>
#include <numbers>

DEFINE_WAVE_CLASS(WaveSector)
DEFINE_WAVE_MESSAGE(WaveSector, CreateWave, 0x1be7ef8du)

namespace {

constexpr float PI = std::numbers::pi_v<float>;

constexpr int PATHS = 8;
constexpr int RIDERS = 4;                // per path, all in play at once
constexpr float LOOP_X = 100.0f;         // the anchor swings between -100 and +100
constexpr float LOOP_Y = 150.0f;
constexpr float LOOP_TANGENT = 100.0f;
constexpr float LOOP_RATE = 0.125f;      // laps a second: 8 s a lap
constexpr float ARC_RADIUS = 450.0f;     // the fan's low ends lie on this circle
constexpr float ARC_CENTRE = 1.15f;      // half heights: the circle's centre, and the entry height
constexpr float KNOT_TANGENT = 100.0f;
constexpr float TOP_KNOTS = 0.8f;        // half heights: where the paths end
constexpr double ENTRY_WAIT = 1.0;       // seconds above the top edge
constexpr double LEG_SECONDS = 2.0;
constexpr float LEG_BLEND_RATE = 0.5f;   // per second
constexpr float SPREAD = 1.0f / 3.0f;    // path per place, spread out
constexpr float BUNCHED = 1.0f / 6.0f;   // path per place, bunched up
constexpr int FIRST_FRAME = 14;          // body frame of a path's first chicken
constexpr int LOOK_AT_SHIP = 2;

} // namespace

WaveSector::WaveSector()
{
    applyIndexedSettings(*this);
}

void WaveSector::local_createWave()
{
    WaveScript s;
    const float halfW = s.halfWidth();
    const float halfH = s.halfHeight();

    // The fan's pivot: tilts with its heading as it swings.
    auto* anchor = s.spawnEnemy<AnchorEnemy>();
    s.setRotationMode(*anchor, rotation::TILT_HALF);
    s.setLoop(*anchor, loop::FOREVER);
    auto* loop = s.make<MoverBezier>([](MoverBezier& m) { m.setSpeed(LOOP_RATE, true); });
    loop->addKnot({LOOP_X, LOOP_Y, 0.0f}, {0.0f, -LOOP_TANGENT, 0.0f});
    loop->addKnot({-LOOP_X, LOOP_Y, 0.0f}, {0.0f, -LOOP_TANGENT, 0.0f});
    loop->closePath();
    s.queue(*anchor, *loop);

    for (int i = 0; i < PATHS; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(PATHS - 1);
        const float phi = 5.0f * PI / 4.0f + f * PI / 2.0f; // 225 to 315 degrees
        auto* path = s.spawnInto<PathObject>(s.pathLayer(), [](PathObject& p) { p.setMotion(0, 0.0f, 0.0f); });
        // From the low arc, heading for the circle's centre, up to the top row.
        path->addKnot({ARC_RADIUS * std::cos(phi), ARC_CENTRE * halfH + ARC_RADIUS * std::sin(phi), 0.0f},
                      {-KNOT_TANGENT * std::cos(phi), -KNOT_TANGENT * std::sin(phi), 0.0f});
        path->addKnot({-halfW / 3.0f + f * 2.0f * halfW / 3.0f, TOP_KNOTS * halfH, 0.0f}, {0.0f, KNOT_TANGENT, 0.0f});

        auto* group = s.spawnEnemy<EnemyGroupCappedRelease>([](EnemyGroupCappedRelease& g) { g.init(RIDERS); });
        for (int j = 0; j < RIDERS; ++j) {
            Enemy* rider = nullptr;
            if ((i + j) % 2 == 0) {
                auto* chicken = s.make<Chicken>([](Chicken& c) { c.init(); });
                chicken->setSkin(0, FIRST_FRAME - j);
                chicken->setLookMode(LOOK_AT_SHIP);
                rider = chicken;
            } else {
                rider = s.make<Chick>([](Chick& c) { c.init(); });
            }
            group->addMember(rider);
            s.setRotationMode(*rider, rotation::TILT_HALF);
            // Loop 3: the entry point and the wait serve once, then the two
            // spacings alternate for ever.
            s.setLoop(*rider, loop::afterFirst(2));
            s.placeAt(*rider, -halfW / 4.0f + f * halfW / 2.0f, ARC_CENTRE * halfH, -PI / 2.0f);
            auto* wait = s.make<MoverWait>([](MoverWait& m) { m.setWaitTime(ENTRY_WAIT); });
            s.queue(*rider, *wait);
            for (float spacing : {SPREAD, BUNCHED}) {
                auto* leg = s.make<MoverOnPathIndexed>(
                    [&](MoverOnPathIndexed& m) { m.setup(path, 0.0f, spacing); });
                leg->setBlendIn(blend::SINE_IN_OUT, LEG_BLEND_RATE);
                leg->setDuration(LEG_SECONDS);
                leg->setTarget(anchor);
                s.queue(*rider, *leg);
            }
        }
    }
}
