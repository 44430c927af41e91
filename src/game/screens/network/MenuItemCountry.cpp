/*
 * Drives the country spinner. The base spinner moves the bound index through positions
 * 0..NUMCOUNTRIES-1. tick adds the typed-letter jump and, on a click in this frame, storeChoice
 * copies the chosen row's code and direction into the configuration. The label and the rendering
 * read the same position through the sorted list.
 */
#include "game/screens/network/MenuItemCountry.h"

#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/present/OvxInput.h"
#include "game/app/GameConfiguration.h"
#include "game/app/GlobalFunctions.h"
#include "game/screens/network/CountryTable.h"

namespace {

// Only A to Z change; any other character, including '-', comes back as it is.
wchar_t lowerAscii(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

} // namespace

MenuItemCountry::MenuItemCountry(const Vector3& position_, const std::wstring& caption_,
                                 const std::wstring& helpText_, GameConfiguration& config_)
    : MenuItemSpinner(position_, &config_.countryIndex, 0, NUMCOUNTRIES - 1, 1, caption_, helpText_),
      config(config_)
{
    setWidth(WIDTH);
    // The stored record only keeps the index from going negative.
    if (config.countryIndex < 0 || config.countryIndex >= NUMCOUNTRIES) {
        OVX_LOG(L"Stored country %d is not in the list; not specified.", config.countryIndex);
        config.countryIndex = 0;
    }
}

int32_t MenuItemCountry::positionForLetter(wchar_t typed) const
{
    const int32_t from = *value;
    // i runs from 1 to NUMCOUNTRIES, so the search starts after the current position, wraps past
    // the end and checks the current position last. From 239 it checks 240, 0, 1 and so on up to
    // 239. The typed character is compared as given against the lowered code.
    for (int32_t i = 1; i <= NUMCOUNTRIES; ++i) {
        const int32_t p = (from + i) % NUMCOUNTRIES;
        if (lowerAscii(countryAtPosition(p).code[0]) == typed)
            return p;
    }
    return from;
}

void MenuItemCountry::tick(double time_, double dt_)
{
    // Only a click of this frame writes the choice; one the screen has not
    // read yet stays set.
    const bool bEarlier = bClicked;
    // Clearing the flag first lets the base tick report only this frame's click, so storeChoice
    // runs once per new click. The earlier flag is OR-ed back afterwards for the screen to read.
    bClicked = false;
    MenuItemSpinner::tick(time_, dt_);
    const OvxInput* in = ovx ? ovx->pOvxInput : nullptr;
    if (bHover && !bDisabled && in && in->typedChar) {
        *value = positionForLetter(static_cast<wchar_t>(in->typedChar));
        // Marks the letter jump as a click, so it is stored like an arrow press.
        onClick();
    }
    if (bClicked)
        storeChoice();
    bClicked = bClicked || bEarlier;
}

void MenuItemCountry::storeChoice()
{
    const CountryEntry& entry = countryAtPosition(*value);
    // The codes are ASCII, so each wide unit fits in one byte.
    config.countryCode[0] = static_cast<uint8_t>(entry.code[0]);
    config.countryCode[1] = static_cast<uint8_t>(entry.code[1]);
    const Vector3 d = countryDirection(entry);
    config.locationDirection[0] = d.x;
    config.locationDirection[1] = d.y;
    config.locationDirection[2] = d.z;
}

std::wstring MenuItemCountry::currentLabel() const
{
    return std::wstring(countryAtPosition(*value).code) + L" (" + languageText(countryTextId(*value)) + L")";
}

void MenuItemCountry::renderExtra(const Vector3& at)
{
    const std::wstring label = currentLabel();
    drawCentred(at, label, calcCaptionFitScale(label));
}
