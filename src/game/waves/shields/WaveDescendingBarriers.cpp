/*
 * Sends eight walls down the field, one every three seconds from a single timed-release group.
 * Each wall is a group moved over ten seconds from above the top edge to below the bottom edge and
 * then removed, with its eight places laid on one full cosine wave of random phase between the
 * side insets. One random inner place, the weak link, holds a chicken, or with variant 1 an egg
 * shell sealing a chicken that roams once freed; every other place gets a barrier whose type
 * follows its distance from that link.
 */
#include "game/waves/shields/WaveDescendingBarriers.h"

#include "engine/net/NetRandom.h"
#include "engine/net/NetRole.h"
#include "game/enemies/barriers/Barrier1.h"
#include "game/enemies/barriers/Barrier2.h"
#include "game/enemies/barriers/Barrier3.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/shells/EggShellVariant.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/FlightModes.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/movers/MoverRandomBezier.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

DEFINE_WAVE_CLASS(WaveDescendingBarriers)
DEFINE_WAVE_MESSAGE(WaveDescendingBarriers, CreateWave, 0x5f26634bu)

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr int WALLS = 8;
constexpr int PLACES = 8;               // per wall; the weak link is never at an end
constexpr double WALL_INTERVAL = 3.0;   // seconds
constexpr float START_HEIGHT = 1.15f;   // half heights: above the top edge
// The end point is 1.15 × -1.1 = -1.265 half heights.
constexpr float END_HEIGHT = -1.1f;     // times the start height: below the bottom edge
constexpr float BLEND_RATE = 0.1f;      // weight a second
constexpr double DESCENT = 10.0;        // seconds
constexpr float INSET = 50.0f;          // units inside each side edge
constexpr float WAVE_HEIGHT = 25.0f;    // units
constexpr float TILT = -0.25f;          // radians at the wave's steepest
constexpr float HEALTH_FACTOR = 10.0f;
constexpr float ALONG_THE_WALL = -PI / 2.0f; // a straight barrier lies across its heading
constexpr float SHELL_SCALE = 0.75f;
constexpr int NO_COIN = 0;
constexpr int FRAMES = 48;               // body frames across the wall
constexpr float ROAM_SPEED = 100.0f;
constexpr float ROAM_TANGENT = 200.0f;

// Distance 1 gives Barrier1, 2 gives Barrier2, anything larger Barrier3; with k = 2, place 0 gets
// Barrier2 and place 7 Barrier3.
Enemy* barrierAt(WaveScript& s, int distance)
{
    const auto setUp = [](Barrier& b) { b.construct(nullptr, HEALTH_FACTOR, 1.0f, 0.0f, ALONG_THE_WALL); };
    if (distance == 1)
        return s.make<Barrier1>(setUp);
    if (distance == 2)
        return s.make<Barrier2>(setUp);
    return s.make<Barrier3>(setUp);
}

} // namespace

WaveDescendingBarriers::WaveDescendingBarriers()
{
    applyIndexedSettings(*this);
}

void WaveDescendingBarriers::local_createWave()
{
    WaveScript s;
    NetRandom& random = THEROLE->netRandom;
    const float w = s.halfWidth(), h = s.halfHeight();
    // Only variant 1 seals the chicken; every other variant leaves it exposed.
    const bool bSealed = variant == 1;
    auto* release = s.spawnInto<EnemyGroupTimedRelease>(
        s.enemyLayer(), [](EnemyGroupTimedRelease& g) { g.init(0.0, WALL_INTERVAL, WALL_INTERVAL); });

    for (int n = 0; n < WALLS; ++n) {
        auto* wall = s.make<EnemyGroup>([](EnemyGroup& g) { g.init(); });
        release->addMember(wall);
        s.setRotationMode(*wall, rotation::HEADING);
        s.placeAt(*wall, 0.0f, START_HEIGHT * h, 0.0f);
        auto* descent = s.make<MoverPoint>(
            [&](MoverPoint& m) { m.setPoint({0.0f, h * START_HEIGHT * END_HEIGHT, 0.0f}, 0.0f); });
        descent->setBlendIn(blend::LINEAR, BLEND_RATE);
        descent->setDuration(DESCENT);
        s.queue(*wall, *descent);
        // Removal follows the descent in the wall's queue, so a wall not cleared in time
        // disappears below the bottom edge.
        s.queueRemoval(*wall);

        // The +1 keeps the weak link off place 0, and drawing over PLACES - 2 keeps it off the
        // last place.
        const int k = random.getI(PLACES - 2) + 1;
        const float phase = random.getF(2.0f * PI);
        for (int i = 0; i < PLACES; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(PLACES - 1);
            // x runs from 50 - half width at place 0 to half width - 50 at place 7.
            const float x = (INSET - w) + t * (2.0f * w - 2.0f * INSET);
            const float a = phase + 2.0f * PI * t;
            const float y = WAVE_HEIGHT * std::cos(a);
            // The tilt has the sign of the wave's slope, so each barrier leans along the curve by
            // up to 0.25 rad.
            const float tilt = TILT * std::sin(a);
            // Body frame int(48t): place 3 gets 20, place 7 gets 48.
            const int frame = static_cast<int>(static_cast<float>(FRAMES) * t);
            if (i == k && !bSealed) {
                auto* chicken = s.make<Chicken>([](Chicken& c) { c.init(); });
                chicken->setLookMode(Chicken::LOOK_AT_PLAYER);
                chicken->setSkin(Chicken::SKIN_STRIPES, frame);
                s.setRotationMode(*chicken, rotation::LEVEL);
                s.placeAt(*chicken, x, y, 0.0f, wall);
                wall->addMember(chicken);
            } else if (i == k) {
                // The chicken belongs to nothing until its shell lets it out.
                auto* shell = s.make<EggShellVariant>([](EggShellVariant& e) { e.construct(SHELL_SCALE, NO_COIN); });
                s.placeAt(*shell, x, y, 0.0f, wall);
                auto* chicken = s.make<Chicken>([](Chicken& c) { c.init(); });
                shell->setContent(chicken);
                chicken->setSkin(Chicken::SKIN_STRIPES, frame);
                chicken->setLookMode(Chicken::LOOK_AT_PLAYER);
                s.setRotationMode(*chicken, rotation::TILT_HALF);
                // After the first queued step the roam repeats for as long as the chicken lives.
                s.setLoop(*chicken, loop::afterFirst(1));
                auto* roam = s.make<MoverRandomBezier>([](MoverRandomBezier& m) {
                    m.setup(ROAM_SPEED, false, -0.8f, 0.8f, 0.8f, -0.5f, ROAM_TANGENT);
                });
                s.queue(*chicken, *roam);
                wall->addMember(shell);
            } else {
                // i never equals k here, so the distance is at least 1.
                Enemy* barrier = barrierAt(s, std::abs(k - i));
                s.placeAt(*barrier, x, y, tilt, wall);
                wall->addMember(barrier);
            }
        }
    }
}
