/*
 * Builds the title and two buttons once. Each tick advances the highlight colour and opens the
 * options screen when asked. Rendering reads the table from the application's configuration every
 * frame, so a reset made on the options screen shows on return without any rebuild. Column
 * positions, alignment and texts come from static helpers that depend only on their arguments and
 * the reading direction.
 */
#include "game/screens/scores/ContextHallOfFame.h"

#include "engine/core/SystemUtils.h"
#include "engine/present/FadingText.h"
#include "engine/present/FontQuad.h"
#include "game/app/ContextManager.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/GlobalGame.h"
#include "game/app/TextIds.h"
#include "game/app/menu/MenuItemBack.h"
#include "game/app/menu/MenuItemButton.h"
#include "game/screens/scores/ContextMoreOptions.h"

#include <cmath>

namespace {

constexpr int HIGHSCORES = 472;
constexpr int HIGHSCOREOPTIONSDOTS = 612;
constexpr int HIGHSCOREWON = 628;
constexpr float OK_WIDTH = 160.0f;
constexpr uint32_t WHITE = 0xFFFFFFFF;

} // namespace

ContextHallOfFame::ContextHallOfFame(GlobalGame& app_) : app(app_)
{
    underlay = app.menuBackground;
    bDeleteOnClose = 1;
    const float X = static_cast<float>(rightColumnX);
    const float Y = static_cast<float>(topRowY);

    auto* title = new FadingText(Vector3(0.0f, Y, 0.0f), languageText(HIGHSCORES), findFont(L"fontLarge"), WHITE);
    title->textFlags |= FontQuad::FLAG_RAISE_HALF;
    title->bRemoveWhenDone = 0;
    addChild(title);

    // Both buttons sit at -Y, on opposite sides: options at X - 128 and OK at 80 - X.
    moreOptionsButton = new MenuItemButton(Vector3(X - 128.0f, -Y, 0.0f), languageText(HIGHSCOREOPTIONSDOTS), L"");
    okItem = new MenuItemBack(Vector3(80.0f - X, -Y, 0.0f), languageText(text::OK), L"");
    okItem->setWidth(OK_WIDTH);
    addItem(okItem);
    addItem(moreOptionsButton);
}

uint32_t ContextHallOfFame::pulseColour(double t)
{
    // s runs from 0 to 1 at sixteen radians per second, so red runs 128 to 192 and blue 0 to 128,
    // with green and alpha full. Example: t = 0 gives s 0.5, red 160 and blue 64, which is
    // 0xFFA0FF40.
    const double s = 0.5 + 0.5 * std::sin(16.0 * t);
    const auto red = static_cast<uint32_t>(128.0 + 64.0 * s);
    const auto blue = static_cast<uint32_t>(128.0 * s);
    return 0xFF000000u | (red << 16) | 0x0000FF00u | blue;
}

std::wstring ContextHallOfFame::nameText(const HIGHSCOREENTRY& row)
{
    std::wstring name = row.name.toWide();
    return name.empty() ? L"..." : name;
}

std::wstring ContextHallOfFame::levelText(const HIGHSCOREENTRY& row)
{
    return row.level == HIGHSCOREENTRY::LEVEL_WON ? languageText(HIGHSCOREWON) : format(L"%d", row.level);
}

std::wstring ContextHallOfFame::scoreText(const HIGHSCOREENTRY& row)
{
    return formatNumberGrouped(row.score);
}

float ContextHallOfFame::columnX(int column)
{
    const float x = column == 0 ? NAME_X : column == 1 ? LEVEL_X : SCORE_X;
    // Mirrored in right-to-left text: the name column moves from -250 to +250.
    return x * readingSign;
}

int ContextHallOfFame::columnFlags(int column)
{
    return column == 0 ? alignStart | FontQuad::FLAG_SYSTEM_FONT : FontQuad::FLAG_RIGHT;
}

uint32_t ContextHallOfFame::rowColour(int row) const
{
    // A highlightedHighScore of -1 matches no row, so every row stays white.
    return row == app.highlightedHighScore ? highlightColour : WHITE;
}

void ContextHallOfFame::tickContents(double time_, double dt_)
{
    ContextMenu::tickContents(time_, dt_);
    // Driven by the screen's time member, not by the time_ argument.
    highlightColour = pulseColour(time);
    // takeClick consumes the click; without a context manager the click is dropped.
    if (moreOptionsButton->takeClick() && app.contextManager)
        app.contextManager->pushContext(new ContextMoreOptions(app));
}

void ContextHallOfFame::renderContents()
{
    // The table is drawn after the menu, on top of it; without the medium font only the menu
    // shows.
    ContextMenu::renderContents();
    FontQuad* font = findFont(L"fontMedium");
    if (!font)
        return;
    for (int i = 0; i < GameConfiguration::NUMHIGHSCORES; ++i) {
        const HIGHSCOREENTRY& row = app.config.highScores[i];
        // Row 0 sits at y 150 and each later row 30 lower.
        const float y = FIRST_ROW_Y - ROW_STEP * static_cast<float>(i);
        const uint32_t c = rowColour(i);
        const std::wstring texts[3] = {nameText(row), levelText(row), scoreText(row)};
        for (int column = 0; column < 3; ++column)
            font->drawTextAt(columnX(column), y, 0.0f, c, columnFlags(column), texts[column]);
    }
}
