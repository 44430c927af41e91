#pragma once
// The flag screen on which the player picks the language while the loader
// waits below it: one flag per offered language in a grid, 100 units apart.
// Only a flag closes it (Escape does not); it shows no frame rate and draws
// no text, since the fonts of the chosen language are not loaded yet.
#include "game/app/menu/ContextMenu.h"

#include <string>
#include <vector>

class LanguageFlag;

class ContextLanguageSelect : public ContextMenu {
public:
    static constexpr uint32_t BACKGROUND = 0xFF001030;
    static constexpr int CELL = 100; // units between flags
    // The ISO codes of the flags, in the order of the "languageFlags" sheet
    // (which is not the order of the languages).
    static constexpr int NUM_FLAGS = 13;
    static const wchar_t* const FLAG_ISO_CODES[NUM_FLAGS];

    // A language whose code has no flag is fatal.
    ContextLanguageSelect();

    // The language whose code is the system's, among those the static
    // configuration offers; 0 (logged "Not found.") when none is.
    static int autodetectLanguage();
    // The flag index of an ISO code, -1 for none.
    static int flagOf(const std::wstring& isoCode);

    std::vector<LanguageFlag*> flags; // children, in grid order
};
