/*
 * Offers three buttons, each of which pushes its own controls screen on top of this one, plus a
 * back item. Clicks are taken in tickContents after the base menu has ticked.
 */
#include "game/screens/options/ContextControls.h"

#include "game/app/menu/MenuItemButton.h"
#include "game/screens/options/ContextKeyboard.h"
#include "game/screens/options/ContextPlayerControls.h"
#include "game/screens/options/ContextTouchscreen.h"

namespace {

constexpr int CONTROLS = 518;
constexpr int DEVICE_TOUCHSCREEN = 556;
constexpr int DEVICE_KEYBOARD = 552;
constexpr int CONTROLS0 = 532;


} // namespace

ContextControls::ContextControls() : OptionsScreen(CONTROLS)
{
    touchscreenItem = addButton(0.0f, 100.0f, DEVICE_TOUCHSCREEN);
    keyboardItem = addButton(0.0f, 50.0f, DEVICE_KEYBOARD);
    playerControlsItem = addButton(0.0f, 0.0f, CONTROLS0);
    addBackItem();
}

void ContextControls::tickContents(double time_, double dt_)
{
    ContextMenu::tickContents(time_, dt_);
    // The three checks are independent and run in this order, not in the buttons' top-to-bottom
    // order.
    if (touchscreenItem->takeClick())
        push(new ContextTouchscreen());
    if (playerControlsItem->takeClick())
        push(new ContextPlayerControls());
    if (keyboardItem->takeClick())
        push(new ContextKeyboard());
}
