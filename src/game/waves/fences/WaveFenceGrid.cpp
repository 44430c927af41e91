/*
 * Builds ten row groups under a timed release that lets one out every ROW_INTERVAL seconds. Each
 * row holds its chickens, its sideways fences and the fences up to the previous row. Each chicken
 * is placed above the top edge with some jitter, falls straight down to the same x below the
 * bottom edge, and is then removed. A pair of pointer tables, previous and current, carries one
 * row's chickens into the next row's vertical fences. Variant 1 gives five metal shooter columns,
 * and any other value gives three striped columns.
 */
#include "game/waves/fences/WaveFenceGrid.h"

#include "engine/net/NetRandom.h"
#include "engine/net/NetRole.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chickens/ChickenShooter.h"
#include "game/enemies/fences/Fence.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/movers/MoverToPoint.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/WaveStarts.h"

#include <algorithm>
#include <array>

DEFINE_WAVE_CLASS(WaveFenceGrid)
DEFINE_WAVE_MESSAGE(WaveFenceGrid, Start, 0xcd6e36ebu)
DEFINE_WAVE_MESSAGE(WaveFenceGrid, CreateWave, 0x5fcc37e4u)

namespace {

constexpr int ROWS = 10;
constexpr int MAX_COLUMNS = 5;
constexpr double ROW_INTERVAL = 2.0; // seconds
constexpr float COLUMN_SPAN = 1.8f;  // half widths the columns share
constexpr float ENDS = 1.6f;         // half heights above and below the centre
constexpr float HEIGHT_JITTER = 1.0f / 6.0f; // half heights either way
constexpr float FALL_SPEED = 100.0f; // units a second
constexpr int BODY_FRAME = 24;       // plus the row
constexpr float ROW_INSET = 35.0f;   // units from each chicken's centre
constexpr float SHOOTER_COLUMN_INSET = 50.0f;
constexpr float VERTICAL_ODDS = 0.9f;
constexpr double FENCE_ON = 999.0; // seconds: on for the rest of the wave
constexpr double FENCE_OFF = 1.0;
constexpr int HORIZONTAL_FENCES = 2; // between the first three chickens of a row

} // namespace

WaveFenceGrid::WaveFenceGrid()
{
    applyIndexedSettings(*this);
}

void WaveFenceGrid::start()
{
    runIndexedStart(*this);
}

void WaveFenceGrid::local_createWave()
{
    WaveScript s;
    NetRandom& random = THEROLE->netRandom;
    const float w = s.halfWidth(), h = s.halfHeight();
    const bool bShooters = variant == 1;
    const int c = bShooters ? 5 : 3;
    // Example: three columns share 1.8 half widths, so the spacing is 0.6 w.
    const float spacing = w * COLUMN_SPAN / static_cast<float>(c);
    auto* rows = s.spawnInto<EnemyGroupTimedRelease>(
        s.enemyLayer(), [](EnemyGroupTimedRelease& g) { g.init(0.0, ROW_INTERVAL, ROW_INTERVAL); });

    auto fence = [&](EnemyGroup& row, Chicken* a, Chicken* b, float inset) {
        auto* f = s.make<Fence>([&](Fence& e) { e.construct(a, b, inset, 1.0f, FENCE_ON, FENCE_OFF, 0.0); });
        row.addMember(f);
    };

    std::array<Chicken*, MAX_COLUMNS> previous{};
    for (int r = 0; r < ROWS; ++r) {
        auto* row = s.make<EnemyGroup>([](EnemyGroup& g) { g.init(); });
        rows->addMember(row);
        // Each row's table starts empty: a short row's fences join only its
        // own chickens.
        std::array<Chicken*, MAX_COLUMNS> current{};
        // Rows shorten near the end. With c = 5, rows 0-6 have 5 chickens, row 7 has 4, row 8 has
        // 3 and row 9 has 2. With c = 3, only row 9 drops to 2.
        const int n = std::min(ROWS + 1 - r, c);
        for (int j = 0; j < n; ++j) {
            // Slots are centred on x = 0 and then jittered by up to half a spacing. With n = 3, j
            // = 0 sits at -spacing plus a draw in [-spacing/2, spacing/2).
            const float x = (static_cast<float>(j) - static_cast<float>(n) / 2.0f + 0.5f) * spacing +
                            random.getF(spacing) - spacing / 2.0f;
            const float y = ENDS * h + (random.getF(2.0f) - 1.0f) * h * HEIGHT_JITTER;
            Chicken* chicken = bShooters ? s.make<ChickenShooter>([](ChickenShooter& e) { e.init(); })
                                         : s.make<Chicken>([](Chicken& e) { e.init(); });
            // Each row gets its own frame: 24 for row 0, up to 33 for row 9.
            chicken->setSkin(bShooters ? Chicken::SKIN_METAL : Chicken::SKIN_STRIPES, r + BODY_FRAME);
            chicken->setLookMode(Chicken::LOOK_AT_PLAYER);
            row->addMember(chicken);
            s.placeAt(*chicken, x, y, 1.5707964f);
            auto* fall = s.make<MoverToPoint>(
                [&](MoverToPoint& m) { m.setup(FALL_SPEED, false, Vector3(x, -ENDS * h, 0.0f)); });
            s.queue(*chicken, *fall);
            s.queueRemoval(*chicken);
            current[static_cast<size_t>(j)] = chicken;
        }
        // Only the pairs 0-1 and 1-2 are joined, so in a five-chicken row chickens 3 and 4 have no
        // sideways fence.
        for (int j = 0; j < HORIZONTAL_FENCES && j + 1 < n; ++j)
            fence(*row, current[static_cast<size_t>(j)], current[static_cast<size_t>(j + 1)], ROW_INSET);
        // Chickens are paired by index, not by position: a four-chicken row's chicken 0 sits half
        // a spacing right of the chicken 0 above it. The first row finds no chickens above it, and
        // the && means its odds are never drawn.
        for (int j = 0; j < n; ++j)
            if (Chicken* above = previous[static_cast<size_t>(j)]; above && random.getF(1.0f) < VERTICAL_ODDS)
                fence(*row, current[static_cast<size_t>(j)], above, bShooters ? SHOOTER_COLUMN_INSET : ROW_INSET);
        // Only the row just built feeds the next row's vertical fences.
        previous = current;
    }
}
