#pragma once
// What every options screen shares: it is deleted when it closes, draws over
// the menu background, shows its title centred at the top and ends with the
// Back item in the lower left corner (lower right in a right-to-left
// language). Escape closes it like Back.
#include "game/app/menu/ContextMenu.h"

#include <string>

class FadingText;
class GameConfiguration;
class MenuItemBack;
class MenuItemButton;

class OptionsScreen : public ContextMenu {
public:
    static constexpr float BACK_WIDTH = 160.0f;
    static constexpr uint32_t TITLE_COLOUR = 0xFFFFFFFF;

    explicit OptionsScreen(int titleTextId);

    // The application's settings; without an application, a detached
    // record that is never stored.
    static GameConfiguration& settings();
    // Hands the settings to the engine (a negative size keeps the display's);
    // nothing without an application.
    static void applySettings(int32_t width, int32_t height);

    FadingText* title = nullptr; // the first child
    MenuItemBack* backItem = nullptr;

protected:
    // Subclasses call it after their own items, so Back is the last item.
    void addBackItem();
    // A default-width button with a centred caption, added as an item.
    MenuItemButton* addButton(float x, float y, int captionTextId);
    // Pushes `screen` onto the screen stack that holds this one (deleted
    // when there is none).
    void push(Context* screen);
};
