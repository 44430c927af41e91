#pragma once
// The Hall of Fame: the ten rows of the high-score table (name, level
// reached, score; best first), read from the settings every frame it draws
// and never written. The row of the game that has just entered the table
// pulses light green. "More options..." opens the table's options (which can
// reset it); "OK" closes the screen.
#include "game/app/menu/ContextMenu.h"

#include <cstdint>
#include <string>

class GlobalGame;
class MenuItemBack;
class MenuItemButton;
struct HIGHSCOREENTRY;

class ContextHallOfFame : public ContextMenu {
public:
    static constexpr float FIRST_ROW_Y = 150.0f;
    static constexpr float ROW_STEP = 30.0f;
    static constexpr float NAME_X = -250.0f; // times the reading sign
    static constexpr float LEVEL_X = 100.0f;
    static constexpr float SCORE_X = 250.0f;

    // Not owned; must outlive the screen. Its menu background is the
    // underlay.
    explicit ContextHallOfFame(GlobalGame& app);

    void tickContents(double time, double dt) override;
    void renderContents() override;

    // The pulse at a time of the screen's clock (seconds): between
    // (128, 255, 0) and (192, 255, 128).
    static uint32_t pulseColour(double time);
    // The three columns of a row as drawn: "..." for an empty name, "WIN"
    // for a won campaign, the score grouped by the language's separator.
    static std::wstring nameText(const HIGHSCOREENTRY& row);
    static std::wstring levelText(const HIGHSCOREENTRY& row);
    static std::wstring scoreText(const HIGHSCOREENTRY& row);

    // Where a column (0 name, 1 level, 2 score) stands and how it is
    // aligned in the current reading direction; names go through the
    // system font, so that any character a player typed shows.
    static float columnX(int column);
    static int columnFlags(int column);
    // The highlight for the application's highlighted row, else white.
    uint32_t rowColour(int row) const;

    uint32_t highlightColour = 0xFFFFFFFF;
    MenuItemButton* moreOptionsButton = nullptr; // items
    MenuItemBack* okItem = nullptr;

private:
    GlobalGame& app;
};
