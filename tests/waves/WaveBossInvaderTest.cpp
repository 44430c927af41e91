// Wave 69 on a server and two clients, every frame compared: the mothership
// of 85 pieces made column by column with their skins, their places in the
// picture and their guards; at first only the pieces with nothing below them
// take damage; the formation rides its path and counts for nothing, so the
// wave ends with the 85th piece, killed bottom up on a script.
#include "waves/WaveWorld.h"

#include "game/bosses/invader/BossInvader.h"
#include "game/flow/Wave.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/MoverController.h"
#include "game/waves/bosses/WaveBossInvader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace {

// ROWS and COLUMNS are the wave's own grid sizes, so filledCells walks exactly the grid that
// LAYOUT is indexed by as LAYOUT[row][column].
constexpr int ROWS = WaveBossInvader::ROWS;
constexpr int COLUMNS = WaveBossInvader::COLUMNS;

// A grid position in LAYOUT; filledCells returns these in the order the pieces are expected to
// have been made, so cells[i] belongs with the i-th piece by id.
struct Cell {
    int row;
    int column;
};

struct WaveBossInvaderTest : WaveWorld {
    EnemyGroup* formation(NetRole& role)
    {
        // Exactly one EnemyGroup must be in the play layer; zero or several both give nullptr,
        // which the callers' ASSERT_NE turns into a failure.
        const auto groups = inLayer<EnemyGroup>(role, GameControllerFace::LAYER_PLAY);
        return groups.size() == 1 ? groups.front() : nullptr;
    }
    // The pieces in id order (the order they were made).
    std::vector<BossInvader*> pieces(NetRole& role)
    {
        std::vector<BossInvader*> out;
        // Only the formation's direct children are scanned, and any child that is not a
        // BossInvader is skipped by the dynamic_cast; no formation gives an empty list.
        if (EnemyGroup* f = formation(role))
            for (BasicLink* c = f->firstChild; c; c = c->next)
                if (auto* p = dynamic_cast<BossInvader*>(static_cast<OvxBase*>(c)))
                    out.push_back(p);
        // Sorting by objectUID puts the pieces in the order they were made, so index i lines up
        // with cells[i] whatever order the child list keeps.
        std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->objectUID < b->objectUID; });
        return out;
    }
    // Qualifying with OvxBase reads the base object's state member, which holds the game flow
    // state compared against STATE_WAVE_RUNNING and STATE_WAVE_OVER.
    int gameState(NetRole& role) { return controllerOf(role).OvxBase::state; }
};

// The filled cells, column by column, top to bottom.
std::vector<Cell> filledCells()
{
    std::vector<Cell> out;
    // Columns form the outer loop and rows the inner one, so the order is column by column, top to
    // bottom. A nonzero LAYOUT entry marks a filled cell, and that value minus one is the piece's
    // skin.
    for (int c = 0; c < COLUMNS; ++c)
        for (int r = 0; r < ROWS; ++r)
            if (WaveBossInvader::LAYOUT[r][c] != 0)
                out.push_back({r, c});
    return out;
}

} // namespace

TEST_F(WaveBossInvaderTest, EightyFivePiecesColumnByColumnWithTheirSkinsPlacesAndGuards)
{
    const WaveCensus made = census(69);
    ASSERT_FALSE(HasFailure());
    const std::vector<Cell> cells = filledCells();
    // 85 filled cells means 85 pieces, and the wave can only end with the 85th kill.
    ASSERT_EQ(cells.size(), 85u);
    for (NetRole* role : roles) {
        SCOPED_TRACE(role == &server ? "server" : "client");
        Wave* w = waveOf(*role);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->titleText, 1472);
        EXPECT_TRUE(w->bBoss);
        EXPECT_FALSE(w->bCleanSweepOffered);
        EXPECT_FLOAT_EQ(w->playfieldScale, 1.0f);

        EnemyGroup* f = formation(*role);
        ASSERT_NE(f, nullptr) << "the formation is the play layer's one object";
        const std::vector<BossInvader*> p = pieces(*role);
        ASSERT_EQ(p.size(), cells.size());
        std::map<int, BossInvader*> byCell;
        std::array<int, BossInvader::NUM_SKINS> skins{};
        for (size_t i = 0; i < p.size(); ++i) {
            const Cell cell = cells[i];
            // The skin is the layout value minus one: a cell holding 1 gets skin 0. The per-skin
            // tally checked below adds up to 33+12+12+11+11+4+2 = 85.
            EXPECT_EQ(p[i]->skinIndex, WaveBossInvader::LAYOUT[cell.row][cell.column] - 1) << i;
            ++skins[static_cast<size_t>(p[i]->skinIndex)];
            // row * COLUMNS + column is unique for each cell because column < COLUMNS, so byCell
            // can find a piece from its grid position.
            byCell[cell.row * COLUMNS + cell.column] = p[i];
            // Its place in the formation's frame: the start point of its
            // program, relative to the formation.
            MoverController* mc = p[i]->getMoverController();
            ASSERT_NE(mc, nullptr);
            // A piece's place is measured relative to the formation's mover controller, so the
            // check holds wherever the formation itself starts.
            EXPECT_FLOAT_EQ(mc->position.x - f->getMoverController()->position.x,
                            WaveBossInvader::cellX(cell.column)) << i;
            EXPECT_FLOAT_EQ(mc->position.y - f->getMoverController()->position.y,
                            WaveBossInvader::cellY(cell.row)) << i;
        }
        EXPECT_EQ(skins, (std::array<int, BossInvader::NUM_SKINS>{33, 12, 12, 11, 11, 4, 2}));
        // at() is nullptr past the bottom row, off either side, or on an empty cell. No r < 0
        // check is needed because it is only called with row + 1.
        const auto at = [&](int r, int c) -> OvxBase* {
            if (r >= ROWS || c < 0 || c >= COLUMNS || WaveBossInvader::LAYOUT[r][c] == 0)
                return nullptr;
            return byCell.at(r * COLUMNS + c);
        };
        for (const Cell cell : cells) {
            BossInvader* piece = byCell.at(cell.row * COLUMNS + cell.column);
            const int r = cell.row, c = cell.column;
            // guards 0, 1 and 2 must point at the pieces below, below-left and below-right; on a
            // piece in the bottom row all three are nullptr.
            EXPECT_EQ(piece->guards[0].target, at(r + 1, c)) << r << "," << c << " below";
            EXPECT_EQ(piece->guards[1].target, at(r + 1, c - 1)) << r << "," << c << " below left";
            EXPECT_EQ(piece->guards[2].target, at(r + 1, c + 1)) << r << "," << c << " below right";
        }
    }
    // The wave's script draws no NetRandom words.
    EXPECT_EQ(made.draws, 0);
}

TEST_F(WaveBossInvaderTest, AtFirstOnlyTheBottomRowAndTheKeelTakeDamage)
{
    census(69);
    ASSERT_FALSE(HasFailure());
    // The damage factors and tints are read one frame after the census.
    frame();
    const std::vector<Cell> cells = filledCells();
    std::vector<std::pair<int, int>> exposed;
    const std::vector<BossInvader*> p = pieces(server);
    ASSERT_EQ(p.size(), cells.size());
    for (size_t i = 0; i < p.size(); ++i) {
        CollisionShape* shape = p[i]->bodyShape();
        ASSERT_NE(shape, nullptr);
        // Every body shape must have a factor of exactly 1 (exposed) or 0 (shielded); any other
        // value fails.
        if (shape->damageFactor == 1.0f)
            exposed.emplace_back(cells[i].row, cells[i].column);
        else
            EXPECT_EQ(shape->damageFactor, 0.0f);
        // Tints are checked on each client's copy of the server's piece: EXPOSED_TINT when
        // exposed, 0xFFFFFFFF otherwise.
        for (NetRole* role : {static_cast<NetRole*>(&first), static_cast<NetRole*>(&second)})
            EXPECT_EQ(on<BossInvader>(*role, p[i])->color,
                      shape->damageFactor == 1.0f ? BossInvader::EXPOSED_TINT : 0xFFFFFFFFu);
    }
    // The pieces are listed in column order, so exposure shows up column by column. (6,7) is
    // exposed because row 7 of column 7 is empty.
    EXPECT_EQ(exposed, (std::vector<std::pair<int, int>>{{7, 1}, {7, 3}, {7, 5}, {6, 7}, {7, 9}, {7, 11}, {7, 13}}));
}

TEST_F(WaveBossInvaderTest, TheFormationRidesOnAndTheWaveEndsWithTheLastPieceKilledBottomUp)
{
    // Everything below a piece dies before it: the server kills the first
    // exposed piece every third frame.
    int kills = 0, frames = 0, killsAtEnd = -1;
    bool bKilledGuarded = false;
    std::vector<float> formationY;
    runCampaign(69, GameController::STATE_WAVE_OVER, 60.0, [&](GameController& gc) {
        shieldShips();
        if (gc.OvxBase::state != GameController::STATE_WAVE_RUNNING)
            return;
        // The formation's height is sampled on every running frame, for the path checks at the
        // end.
        if (EnemyGroup* f = formation(server))
            formationY.push_back(f->position.y);
        // Frames are counted only while the wave runs, and a kill happens on every third of them.
        if (++frames % 3 != 0)
            return;
        // Pieces come in id order, and the first live exposed one is killed. The return limits
        // each turn to one kill, and bKilledGuarded records whether any chosen piece was still
        // guarded.
        for (BossInvader* piece : pieces(server))
            if (!piece->bDead && piece->health > 0 && piece->bodyShape()->damageFactor == 1.0f) {
                bKilledGuarded = bKilledGuarded || piece->isGuarded();
                killOnServer(piece);
                ++kills;
                return;
            }
    });
    ASSERT_FALSE(HasFailure());
    killsAtEnd = kills;
    // Exactly 85 kills: the wave ends with the last piece, and the formation group needs no kill
    // of its own.
    EXPECT_EQ(killsAtEnd, 85) << "the formation holds nothing open";
    EXPECT_FALSE(bKilledGuarded);
    for (NetRole* role : roles) {
        EXPECT_EQ(gameState(*role), GameController::STATE_WAVE_OVER);
        EXPECT_EQ(controllerOf(*role).getLayer(GameControllerFace::LAYER_PLAY)->firstChild, nullptr);
        EXPECT_EQ(controllerOf(*role).getLayer(GameControllerFace::LAYER_WAVE)->firstChild, nullptr);
    }
    // It came down from above the field onto the path's rows (180 down to 30).
    ASSERT_FALSE(formationY.empty());
    // The first sample lies above 180 and the lowest between 29.5 and 180, so the formation
    // entered from above and rode no lower than the path's bottom row.
    EXPECT_GT(formationY.front(), 180.0f);
    const float lowest = *std::min_element(formationY.begin(), formationY.end());
    EXPECT_LT(lowest, 180.0f);
    EXPECT_GE(lowest, 30.0f - 0.5f);
}
