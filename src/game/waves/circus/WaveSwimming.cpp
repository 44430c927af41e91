#include "game/waves/circus/WaveSwimming.h"

#include "engine/net/NetRandom.h"
#include "engine/net/NetRole.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/movers/MoverBezierWobble.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"

#include <numbers>

DEFINE_WAVE_CLASS(WaveSwimming)
DEFINE_WAVE_MESSAGE(WaveSwimming, CreateWave, 0xa3cb4bc8u)

namespace {

constexpr int SHOALS = 16;
constexpr double SHOAL_GAP_MIN = 1.0, SHOAL_GAP_MAX = 3.0; // seconds between shoals
constexpr double SWIMMER_GAP = 0.5;                        // seconds between a shoal's chickens
// Heights in half play-field heights: drawn over HEIGHT_SPAN from HEIGHT_LOW.
constexpr float HEIGHT_SPAN = 1.4f, HEIGHT_LOW = -0.5f;
constexpr int MIN_SWIMMERS = 2, SWIMMER_CHOICES = 4; // 2 to 5
constexpr float EDGE = 1.1f;                         // half widths: just beyond the side edges
constexpr int FRAMES_PER_SHOAL = 3;
constexpr float CROSSING_RATE = 0.1f; // of the line a second: 10 s edge to edge
constexpr float SWAY = 10.0f;         // units across the line
constexpr double SWAY_RATE = std::numbers::pi; // radians a second: one sway in 2 s
constexpr float SWAY_PHASE = 0.0f;
constexpr float HEADING_SWING = 0.25f; // of a quarter turn: up to pi/8
constexpr int STRAIGHT_LINE = 1;

} // namespace

WaveSwimming::WaveSwimming()
{
    applyIndexedSettings(*this);
}

void WaveSwimming::local_createWave()
{
    WaveScript s;
    NetRandom& random = THEROLE->netRandom;
    const float halfW = s.halfWidth(), halfH = s.halfHeight();

    auto* school = s.spawnEnemy<EnemyGroupTimedRelease>(
        [](EnemyGroupTimedRelease& g) { g.init(0.0, SHOAL_GAP_MIN, SHOAL_GAP_MAX); });
    for (int k = 0; k < SHOALS; ++k) {
        auto* shoal =
            s.make<EnemyGroupTimedRelease>([](EnemyGroupTimedRelease& g) { g.init(0.0, SWIMMER_GAP, SWIMMER_GAP); });
        school->addMember(shoal);
        // Always three words per shoal, in this order, whatever n turns out.
        const float y1 = random.getF(HEIGHT_SPAN * halfH) + HEIGHT_LOW * halfH;
        const float y2 = random.getF(HEIGHT_SPAN * halfH) + HEIGHT_LOW * halfH;
        const int n = random.getI(SWIMMER_CHOICES) + MIN_SWIMMERS;
        // Even shoals swim rightwards, odd ones leftwards.
        const float d = k % 2 == 0 ? 1.0f : -1.0f;
        const Vector3 entry{-EDGE * halfW * d, y1, 0.0f};
        const Vector3 exit{EDGE * halfW * d, y2, 0.0f};
        for (int j = 0; j < n; ++j) {
            auto* chicken = s.make<Chicken>([](Chicken& c) { c.init(); });
            shoal->addMember(chicken);
            chicken->setSkin(0, FRAMES_PER_SHOAL * k + j); // the sheet wraps frames past its end
            chicken->setLookMode(Chicken::LOOK_AT_PLAYER);
            auto* swim = s.make<MoverBezierWobble>([](MoverBezierWobble& m) {
                m.setup(CROSSING_RATE, true, SWAY, SWAY_RATE, SWAY_PHASE, HEADING_SWING);
            });
            swim->setPathStyle(STRAIGHT_LINE);
            swim->addKnot(entry, {0.0f, 0.0f, 0.0f});
            swim->addKnot(exit, {0.0f, 0.0f, 0.0f});
            s.queue(*chicken, *swim);
            s.queueRemoval(*chicken);
        }
    }
}
