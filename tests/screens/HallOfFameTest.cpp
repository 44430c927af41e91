// The Hall of Fame's rows: the default table, a won campaign, the pulsing
// highlight of the row a game entered, the columns in both reading
// directions and names in the system font.
#include "AppStartFixture.h"

#include "engine/present/FontQuad.h"
#include "game/screens/scores/ContextHallOfFame.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The fixture starts the app so that its config, and the highlighted row, are there to read.
struct HallOfFameTest : AppStartFixture {};

// resetHighScores gives every row the name "..." and levels 10 down to 1. Scores fall from 100,000
// in steps of 10,000, so the last row reads 10,000.
TEST_F(HallOfFameTest, TheDefaultTableReadsDotsLevelsTenToOneAndGroupedScores)
{
    app->config.resetHighScores();
    for (int i = 0; i < GameConfiguration::NUMHIGHSCORES; ++i) {
        SCOPED_TRACE(i);
        const HIGHSCOREENTRY& row = app->config.highScores[i];
        EXPECT_EQ(ContextHallOfFame::nameText(row), L"...");
        EXPECT_EQ(ContextHallOfFame::levelText(row), std::to_wstring(10 - i));
        const int thousands = 100 - 10 * i;
        EXPECT_EQ(ContextHallOfFame::scoreText(row), std::to_wstring(thousands) + L",000");
    }
    HIGHSCOREENTRY row;
    struct Case {
        int32_t level;
        const wchar_t* text;
    } levels[] = {{121, L"WIN"}, {120, L"120"}, {1, L"1"}};
    // Level 121 reads WIN, and any level up to 120 is shown as its number.
    for (const Case& c : levels) {
        row.level = c.level;
        EXPECT_EQ(ContextHallOfFame::levelText(row), c.text);
    }
    // Names outside ASCII come back unchanged.
    row.name = std::wstring(L"Zo\u00eb \u4e16");
    EXPECT_EQ(ContextHallOfFame::nameText(row), L"Zo\u00eb \u4e16");
}

// At t = π/32, 16t = π/2, and 3π/32 gives sin = -1. Red moves ±0x20 and blue ±0x40 around the t =
// 0 colour 0xFFA0FF40, while green and alpha stay full.
TEST_F(HallOfFameTest, TheHighlightedRowPulsesBetweenItsTwoGreensAndTheOthersStayWhite)
{
    const double quarter = std::acos(-1.0) / 32.0; // sin(16 t) = 1
    struct Case {
        double t;
        uint32_t colour;
    } cases[] = {{quarter, 0xFFC0FF80}, {3 * quarter, 0xFF80FF00}, {0.0, 0xFFA0FF40}};
    for (const Case& c : cases)
        EXPECT_EQ(ContextHallOfFame::pulseColour(c.t), c.colour) << c.t;

    // Only the row at app->highlightedHighScore takes highlightColour, and -1 matches no row.
    ContextHallOfFame hall(*app);
    hall.highlightColour = 0xFF80FF00;
    app->highlightedHighScore = 3;
    for (int i = 0; i < GameConfiguration::NUMHIGHSCORES; ++i)
        EXPECT_EQ(hall.rowColour(i), i == 3 ? 0xFF80FF00u : 0xFFFFFFFFu) << i;
    app->highlightedHighScore = -1;
    for (int i = 0; i < GameConfiguration::NUMHIGHSCORES; ++i)
        EXPECT_EQ(hall.rowColour(i), 0xFFFFFFFFu) << i;
}

// Right to left, each column's x is negated. Only the name column carries the system font flag,
// with its other flag switching from 2 to 8.
TEST_F(HallOfFameTest, ColumnsMirrorForRightToLeftAndNamesUseTheSystemFont)
{
    struct Case {
        int rightToLeft;
        float x[3];
        int flags[3];
    } cases[] = {
        {0, {-250.0f, 100.0f, 250.0f}, {2 | FontQuad::FLAG_SYSTEM_FONT, 8, 8}},
        {1, {250.0f, -100.0f, -250.0f}, {8 | FontQuad::FLAG_SYSTEM_FONT, 8, 8}},
    };
    for (const Case& c : cases) {
        ContextMenu::setReadingDirection(c.rightToLeft);
        for (int column = 0; column < 3; ++column) {
            EXPECT_EQ(ContextHallOfFame::columnX(column), c.x[column]) << c.rightToLeft << " " << column;
            EXPECT_EQ(ContextHallOfFame::columnFlags(column), c.flags[column]) << c.rightToLeft << " " << column;
        }
    }
    // The reading direction is global, so it is put back to left to right for the tests that
    // follow.
    ContextMenu::setReadingDirection(0);
}

} // namespace
