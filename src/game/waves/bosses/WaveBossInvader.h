#pragma once
// Wave 69, "The Alien Mothership": a block picture of 85 mothership pieces
// on a grid of 8 rows and 15 columns, hung on an invisible formation that
// blends in from above onto a closed zigzag path (four rows, 200 units wide,
// 50 apart, once every 20 s) and rides it for as long as the fight lasts.
// Each piece is guarded by the pieces below it; the formation counts for
// nothing, so the wave ends with the last piece.
#include "game/flow/Wave.h"

class BossInvader;

class WaveBossInvader : public Wave {
    OVX_DECLARE_CLASS();

public:
    static constexpr int ROWS = 8;     // row 0 at the top
    static constexpr int COLUMNS = 15; // column 0 at the left
    static constexpr int PIECES = 85;
    static constexpr float CELL = 36.0f; // units between neighbouring pieces

    // The picture: 0 for an empty cell, else the piece's skin plus one.
    static const int LAYOUT[ROWS][COLUMNS];
    // Where the piece of a cell sits in the formation's frame: x from -252
    // to 252, y from 126 down to -126.
    static float cellX(int column) { return CELL * static_cast<float>(column) - 252.0f; }
    static float cellY(int row) { return 126.0f - CELL * static_cast<float>(row); }

    WaveBossInvader();
    void start() override;
    // The path, the formation with its ride, the pieces column by column
    // (top to bottom within a column), then every piece's guards (below,
    // below-left, below-right). Draws nothing itself.
    void local_createWave() override;
};
