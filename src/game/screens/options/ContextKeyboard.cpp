/*
 * Builds the keyboard options screen: a sensitivity selector from 0 to 4, and two disabled rows
 * that only show a key name, drawn by a FadingText child placed at each row's position. The screen
 * has no tick of its own.
 */
#include "game/screens/options/ContextKeyboard.h"

#include "engine/core/Ovx.h"
#include "engine/present/FadingText.h"
#include "engine/present/FontQuad.h"
#include "engine/present/OvxInput.h"
#include "game/app/GameConfiguration.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/menu/MenuItem.h"
#include "game/screens/widgets/MenuItemSelector.h"

namespace {

constexpr int DEVICE_KEYBOARD = 552;
constexpr int SENSITIVITY = 541; // each caption's help text follows it
constexpr int ENUMSENSITIVITY0 = 543;
constexpr int CONTROLSINGAMEMENU = 528;
constexpr int CONTROLSEMERGENCY = 538;
constexpr int CONTROLSEMERGENCYCOMBO = 540;
constexpr int ESCAPE_CODE = 1;
constexpr float ITEM_WIDTH = 192.0f;

} // namespace

ContextKeyboard::ContextKeyboard() : OptionsScreen(DEVICE_KEYBOARD)
{
    // Captions on the leading side, which MenuItem starts with.
    sensitivityItem = new MenuItemSelector(Vector3(0.0f, 100.0f, 0.0f), &settings().sensitivity, 0, 4,
                                           ENUMSENSITIVITY0, languageText(SENSITIVITY), languageText(SENSITIVITY + 1));
    sensitivityItem->setWidth(ITEM_WIDTH);
    addItem(sensitivityItem);

    auto addFixed = [&](float y, int captionId, const std::wstring& keyName, FadingText*& keyText) {
        auto* item = new MenuItem(Vector3(0.0f, y, 0.0f), languageText(captionId), languageText(captionId + 1));
        item->setWidth(ITEM_WIDTH);
        // Disabled so the row cannot be picked; copying the help text into disabledHelpText keeps
        // the same hint on the disabled row.
        item->bDisabled = true;
        item->disabledHelpText = item->helpText;
        addItem(item);
        // The key name is a separate child at the row's position, and with bRemoveWhenDone off it
        // stays after any fade.
        keyText = new FadingText(Vector3(0.0f, y, 0.0f), keyName, findFont(L"fontMedium"), FIXED_KEY_COLOUR);
        keyText->textFlags = FontQuad::FLAG_CENTER | FontQuad::FLAG_RAISE_HALF;
        keyText->bShadow = 0;
        keyText->bRemoveWhenDone = 0;
        addChild(keyText);
        return item;
    };
    const OvxInput* in = ovx ? ovx->pOvxInput : nullptr;
    // Without the engine or its input service, the Escape row shows an empty name.
    inGameMenuItem = addFixed(0.0f, CONTROLSINGAMEMENU, in ? in->getControlName(ESCAPE_CODE) : L"", inGameMenuKey);
    // The emergency row shows the language text CONTROLSEMERGENCYCOMBO rather than an input
    // control's name.
    emergencyItem = addFixed(-50.0f, CONTROLSEMERGENCY, languageText(CONTROLSEMERGENCYCOMBO), emergencyKey);
    addBackItem();
}
