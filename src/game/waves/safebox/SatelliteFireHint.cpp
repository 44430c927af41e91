/*
 * Builds the satellite fire hint's text from the configured mouse button and the first key slot
 * for satellite fire, and shows it only in mouse input mode. Each missing service leaves its part
 * as an empty string rather than failing.
 */
#include "game/waves/safebox/SatelliteFireHint.h"

#include "engine/core/Ovx.h"
#include "engine/present/OvxInput.h"
#include "game/app/GameConfiguration.h"
#include "game/flow/GameController.h"
#include "game/flow/GameOptions.h"
#include "game/flow/TextFill.h"
#include "lang/Language.h"

namespace {

constexpr int TEXT_MOUSE_BUTTON0 = 549; // "Left-click", then right and middle

std::wstring text(int id)
{
    return ovx && ovx->pLanguage ? std::wstring(ovx->pLanguage->getString(id)) : std::wstring();
}

OvxInput* input()
{
    return ovx ? ovx->pOvxInput : nullptr;
}

// A stored setting: a button outside the three names names none.
std::wstring mouseButtonName(int button)
{
    // Buttons 0, 1 and 2 take the three consecutive text ids from TEXT_MOUSE_BUTTON0.
    return button >= 0 && button <= 2 ? text(TEXT_MOUSE_BUTTON0 + button) : std::wstring();
}

} // namespace

std::wstring satelliteFireText(int textId)
{
    GameConfiguration* config = GameOptions::configuration ? GameOptions::configuration() : nullptr;
    OvxInput* in = input();
    std::wstring button, key;
    if (config) {
        button = mouseButtonName(config->mouseButtons[GameConfiguration::MOUSE_SATELLITE]);
        if (in)
            key = in->getControlName(config->keys[GameConfiguration::keySlot(GameConfiguration::KEY_SATELLITE, 0)]);
    }
    // The button name fills the text's first place and the key name its second.
    return fillText(text(textId), {button, key});
}

void showSatelliteFireHint(GameController& controller, int textId, float seconds)
{
    OvxInput* in = input();
    if (!in || in->inputMode != OvxInput::INPUT_MOUSE)
        return;
    controller.showHint(0, satelliteFireText(textId), seconds);
}
