/*
 * Holds what every options screen shares: the constructor sets deletion on close, the menu
 * background and the title, and helpers build buttons and Back, reach the settings and push child
 * screens. settings and applySettings go through getGlobalGame, so both work without an
 * application.
 */
#include "game/screens/options/OptionsScreen.h"

#include "engine/present/FadingText.h"
#include "engine/present/FontQuad.h"
#include "game/app/ContextManager.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/GlobalGame.h"
#include "game/app/menu/MenuItemBack.h"
#include "game/app/menu/MenuItemButton.h"

namespace {

constexpr int BACK = 451;

} // namespace

OptionsScreen::OptionsScreen(int titleTextId)
{
    bDeleteOnClose = 1;
    if (GlobalGame* app = getGlobalGame())
        underlay = app->menuBackground;
    title = new FadingText(Vector3(0.0f, static_cast<float>(topRowY), 0.0f), languageText(titleTextId),
                           findFont(L"fontLarge"), TITLE_COLOUR);
    title->textFlags |= FontQuad::FLAG_RAISE_HALF; // centred both ways
    title->bRemoveWhenDone = 0;
    addChild(title);
}

GameConfiguration& OptionsScreen::settings()
{
    if (GlobalGame* app = getGlobalGame())
        return app->config;
    // Built once, on first use without an application, so callers always get a record to write.
    static GameConfiguration detached(GameConfiguration::DETACHED);
    return detached;
}

void OptionsScreen::applySettings(int32_t width, int32_t height)
{
    if (GlobalGame* app = getGlobalGame())
        app->applySettings(width, height);
}

void OptionsScreen::addBackItem()
{
    // Centred at 80 - rightColumnX with width 160, Back's left edge meets -rightColumnX on the
    // bottom row.
    backItem = new MenuItemBack(Vector3(80.0f - static_cast<float>(rightColumnX), -static_cast<float>(topRowY), 0.0f),
                                languageText(BACK), L"");
    backItem->setWidth(BACK_WIDTH);
    addItem(backItem);
}

MenuItemButton* OptionsScreen::addButton(float x, float y, int captionTextId)
{
    auto* item = new MenuItemButton(Vector3(x, y, 0.0f), languageText(captionTextId), L"");
    addItem(item);
    return item;
}

void OptionsScreen::push(Context* screen)
{
    // A parent that is not a ContextManager gives null, and the new screen is then destroyed
    // rather than left unowned.
    if (auto* stack = dynamic_cast<ContextManager*>(parent))
        stack->pushContext(screen);
    else
        screen->destroy();
}
