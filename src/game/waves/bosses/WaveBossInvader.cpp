/*
 * Builds the mothership wave: a closed zigzag path, then a formation group that blends onto it
 * from above, then one piece for each nonzero LAYOUT cell, placed on the formation's grid and
 * added to it. A null-filled grid of piece pointers records each cell, so a second pass can hand
 * every piece its three neighbours in the row below.
 */
#include "game/waves/bosses/WaveBossInvader.h"

#include "game/bosses/invader/BossInvader.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/FlightModes.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverOnPath.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/WaveStarts.h"

DEFINE_WAVE_CLASS(WaveBossInvader)
DEFINE_WAVE_MESSAGE(WaveBossInvader, Start, 0x1eb78764u)
DEFINE_WAVE_MESSAGE(WaveBossInvader, CreateWave, 0x1a35b2fdu)

const int WaveBossInvader::LAYOUT[ROWS][COLUMNS] = {
    {0, 0, 0, 0, 0, 2, 1, 1, 1, 3, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 2, 1, 4, 6, 5, 1, 3, 0, 0, 0, 0},
    {0, 0, 6, 0, 1, 7, 1, 1, 1, 7, 1, 0, 6, 0, 0},
    {0, 2, 1, 1, 1, 2, 3, 6, 2, 3, 1, 1, 1, 3, 0},
    {2, 4, 5, 4, 5, 4, 5, 4, 5, 4, 5, 4, 5, 1, 3},
    {1, 3, 2, 3, 2, 3, 2, 3, 2, 3, 2, 3, 2, 1, 1},
    {5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 4},
    {0, 4, 0, 4, 0, 4, 0, 0, 0, 5, 0, 5, 0, 5, 0},
};

namespace {

constexpr int LINEAR_STYLE = 1;
constexpr float RIDE_RATE = 0.05f; // of the closed path a second: 20 s a lap
constexpr float HALF_ROW = 100.0f; // the path's rows run from -100 to 100
constexpr float ROW_STEP = 50.0f;  // units down between path rows
constexpr float TOP_ROW = 0.375f;  // of the field's height, above the centre
constexpr float BLEND_RATE = 1.0f; // blends a second

} // namespace

WaveBossInvader::WaveBossInvader()
{
    applyIndexedSettings(*this);
}

void WaveBossInvader::start()
{
    runIndexedStart(*this);
}

void WaveBossInvader::local_createWave()
{
    WaveScript s;
    const float h = 2.0f * s.halfHeight(); // the field's height
    // For a field 480 high, the path rows sit at y = 180, 130, 80 and 30.
    const float y = TOP_ROW * h;

    auto* path = s.spawnInto<PathObject>(s.pathLayer(),
                                         [](PathObject& p) { p.setMotion(LINEAR_STYLE, RIDE_RATE, 0.0f); });
    const Vector3 still(0.0f, 0.0f, 0.0f);
    for (int row = 0; row < 4; ++row) {
        const float yRow = y - ROW_STEP * static_cast<float>(row);
        // Rows 0 and 2 run to the right, 1 and 3 back to the left.
        const float from = row % 2 == 0 ? -HALF_ROW : HALF_ROW;
        // Each row adds two knots with zero tangents, eight knots in all.
        path->addKnot({from, yRow, 0.0f}, still);
        path->addKnot({-from, yRow, 0.0f}, still);
    }
    // Closing joins the last knot, (-100, y - 150), back to the first, (-100, y).
    path->closePath();

    auto* formation = s.spawnEnemy<EnemyGroup>();
    s.setRotationMode(*formation, rotation::LEVEL);
    // h is the full height, so the formation starts above the top edge, at the path's starting x.
    s.placeAt(*formation, -HALF_ROW, h, 0.0f);
    auto* ride = s.make<MoverOnPath>([&](MoverOnPath& m) { m.setup(path, 0.0f); });
    ride->setBlendIn(blend::LINEAR, BLEND_RATE);
    s.queue(*formation, *ride);

    BossInvader* pieces[ROWS][COLUMNS] = {};
    // Pieces are made column by column, and that order fixes the order in which they take their
    // ids.
    for (int c = 0; c < COLUMNS; ++c)
        for (int r = 0; r < ROWS; ++r) {
            const int code = LAYOUT[r][c];
            if (code == 0)
                continue;
            // Cell codes 1 to 7 become skins 0 to 6.
            auto* piece = s.make<BossInvader>([code](BossInvader& p) { p.setup(code - 1); });
            // Column 0 sits at x = -252 and column 14 at 252, 36 apart.
            s.placeAt(*piece, cellX(c), cellY(r), 0.0f, formation);
            formation->addMember(piece);
            pieces[r][c] = piece;
        }

    const auto at = [&](int r, int c) -> BossInvader* {
        // Neighbours are only asked for one row below a piece, so r never drops below 0; pieces in
        // the bottom row and the outer columns get null neighbours.
        return r < ROWS && c >= 0 && c < COLUMNS ? pieces[r][c] : nullptr;
    };
    // For the row-0 piece in column 5, the guards are the pieces in row 1 at columns 5, 4 and 6,
    // with codes 1, 2 and 4.
    for (int c = 0; c < COLUMNS; ++c)
        for (int r = 0; r < ROWS; ++r)
            if (BossInvader* piece = pieces[r][c])
                piece->setGuards(at(r + 1, c), at(r + 1, c - 1), at(r + 1, c + 1));
}
