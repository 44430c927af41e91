/*
 * Shows a title, a centred reset button that asks for confirmation, and OK below it. The reset
 * happens in tickContents, once the base tick has reported the click; it clears the table in the
 * configuration and the application's highlighted row together.
 */
#include "game/screens/scores/ContextMoreOptions.h"

#include "engine/present/FadingText.h"
#include "engine/present/FontQuad.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/GlobalGame.h"
#include "game/app/TextIds.h"
#include "game/app/menu/MenuItemBack.h"
#include "game/app/menu/MenuItemButton.h"

namespace {

constexpr int HIGHSCOREOPTIONS = 613;
constexpr int RESETSCORES = 626;
constexpr int RESETSCORESHINT = 627;
constexpr float TITLE_Y = 200.0f;
constexpr float OK_Y = -200.0f;
constexpr float OK_WIDTH = 160.0f;

} // namespace

ContextMoreOptions::ContextMoreOptions(GlobalGame& app_) : app(app_)
{
    bDeleteOnClose = 1;
    underlay = app.menuBackground;

    auto* title = new FadingText(Vector3(0.0f, TITLE_Y, 0.0f), languageText(HIGHSCOREOPTIONS),
                                 findFont(L"fontLarge"), 0xFFFFFFFF);
    title->textFlags |= FontQuad::FLAG_RAISE_HALF;
    title->bRemoveWhenDone = 0;
    addChild(title);

    okItem = new MenuItemBack(Vector3(0.0f, OK_Y, 0.0f), languageText(text::OK), L"");
    okItem->setWidth(OK_WIDTH);
    addItem(okItem);

    resetButton =
        new MenuItemButton(Vector3(0.0f, 0.0f, 0.0f), languageText(RESETSCORES), languageText(RESETSCORESHINT));
    resetButton->confirmText = languageText(text::CONFIRM);
    addItem(resetButton);
}

void ContextMoreOptions::tickContents(double time_, double dt_)
{
    ContextMenu::tickContents(time_, dt_);
    // The click is consumed at once, so one click resets the table once.
    if (resetButton->bClicked) {
        resetButton->bClicked = false;
        app.config.resetHighScores();
        // -1 matches no row, so the Hall of Fame highlights nothing after a reset.
        app.highlightedHighScore = -1;
    }
}
