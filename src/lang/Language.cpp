/*
 * Builds every language row once, in the constructor: cells start null, then the key map and the
 * eleven rows are filled, and an optional amend may change cells. The first null cell left is a
 * fatal error, so later readers rely on non-null cells. setCurrentLanguage picks the row, reads
 * its reading order and hands its conventions to the engine when this is the engine's language
 * object. It then renames the input controls through updateControlNames, which maps control codes
 * onto key, joystick and mouse texts.
 */
#include "lang/Language.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/ControlNames.h"
#include "engine/present/OvxInput.h"
#include "lang/LanguageTables.h"

#include <cstdint>
#include <cwchar>
#include <iterator>
#include <unordered_map>

struct Language::KeyMap {
    std::unordered_map<std::wstring, int> ids;
};

namespace {

// Text ids of the control names.
constexpr int TEXT_UNKNOWN_CONTROL = 13;
constexpr int TEXT_FIRST_KEY = 14;
constexpr int TEXT_JOYSTICK_DIRECTIONS = 158; // up, down, left, right
constexpr int TEXT_JOYSTICK_BUTTONS = 162;    // 32 buttons
constexpr int TEXT_MOUSE = 194;               // up, down, left, right, buttons 0 to 3

// The scan codes of the keys that have a name of their own, in the order of
// their texts from TEXT_FIRST_KEY on. Every other code is named by the
// unknown-control text and its number.
constexpr uint8_t namedKeys[] = {
    1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,  17,  18,  19,  20,
    21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,  36,  37,  38,  39,  40,
    41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51,  52,  53,  54,  55,  56,  57,  58,  59,  60,
    61,  62,  63,  64,  65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,  80,
    81,  82,  83,  86,  87,  88,  100, 101, 102, 112, 115, 121, 123, 125, 126, 141, 144, 145, 146, 147,
    148, 149, 150, 151, 153, 156, 157, 160, 161, 162, 164, 174, 176, 178, 179, 181, 183, 184, 197, 199,
    200, 201, 203, 205, 207, 208, 209, 210, 211, 219, 220, 221, 222, 223, 227, 229, 230, 231, 232, 233,
    234, 235, 236, 237,
};
// The 144 named codes fill texts 14 to 157 exactly, so the joystick direction texts start right
// after the last key text.
static_assert(std::size(namedKeys) == TEXT_JOYSTICK_DIRECTIONS - TEXT_FIRST_KEY);

constexpr int JOYSTICKS = 4;
// Joystick j's 48 codes start at 256 + 48 j (256, 304, 352, 400). Directions take the first four
// and buttons take 16 to 47; codes 4 to 15 of each block keep their unknown names. The mouse codes
// 448 to 455 follow the last block.
constexpr int FIRST_JOYSTICK_CODE = 256;
constexpr int JOYSTICK_CODES = 48;
constexpr int JOYSTICK_FIRST_BUTTON = 16;
constexpr int JOYSTICK_BUTTONS = 32;
constexpr int FIRST_MOUSE_CODE = 448;
constexpr int MOUSE_CODES = 8;

} // namespace

Language::Language() : Language(nullptr) {}

Language::Language(Amend amend) : keyMap(std::make_unique<KeyMap>())
{
    OVX_LOG(L"Starting...");
    // Cells are nulled before filling, so any cell no fill function sets is caught by the check
    // below.
    for (auto& row : text)
        for (auto& cell : row)
            cell = nullptr;

    fillKeys();
    fillEnglish();
    fillFrench();
    fillGerman();
    fillItalian();
    fillSpanish();
    fillRussian();
    fillHebrew();
    fillGreek();
    fillRomanian();
    fillPortuguese();
    fillPolish();
    // Amend runs after every fill and before the check, so whatever it changes is checked too.
    if (amend)
        amend(text);

    // Only the first gap is reported: the report ends the program.
    for (int language = 0; language < LANGUAGE_MAX; ++language) {
        for (int id = 0; id < STRING_MAX; ++id) {
            if (!text[language][id]) {
                // The message shows the English text of the id, or an empty one when English lacks
                // it too.
                const wchar_t* english = text[0][id] ? text[0][id] : L"";
                OVX_FAIL(format(L"String %d ('%s') is missing from language %d.", id, english, language));
            }
        }
    }
    OVX_LOG(L"Started.");
}

// Defined here, where KeyMap is complete, because the unique_ptr's deleter needs the full type.
Language::~Language() = default;

void Language::fillKeys()
{
    keyMap->ids.reserve(STRING_MAX);
    for (int id = 0; id < STRING_MAX; ++id)
        if (textKeys[id])
            keyMap->ids.emplace(narrowToWide(textKeys[id]), id); // a repeated key keeps its first id
}

void Language::setCurrentLanguage(int language)
{
    OVX_ASSERT_TEXT(language >= 0, L"currentLanguage>=0");
    OVX_ASSERT_TEXT(language < LANGUAGE_MAX, L"currentLanguage<LANGUAGE_MAX");
    currentLanguage = language;
    // The reading-order cell is never null once construction succeeds, so wcscmp can read it. Only
    // the exact text "RTL" turns right-to-left on.
    bRightToLeft = std::wcscmp(text[language][LANGUAGEREADINGORDER], L"RTL") == 0 ? 1 : 0;
    // Conventions go to the engine only when this object is the engine's language.
    if (ovx && ovx->pLanguage == this)
        ovx->textConventions = conventions();
    // The input service holds the names; without one there is nothing to name.
    if (ovx && ovx->pOvxInput)
        updateControlNames(ovx->pOvxInput->controlNames);
}

TextConventions Language::conventions() const
{
    TextConventions c;
    c.bRightToLeft = isRightToLeft();
    c.codePage = getString(LANGUAGECODEPAGE);
    c.bCompositeChars = std::wcscmp(getString(LANGUAGECOMPOSITECHARS), L"Yes") == 0;
    return c;
}

const wchar_t* Language::getString(int language, int id) const
{
    // Bounds are checked before indexing; an out-of-range language or id yields an empty text.
    if (language < 0 || language >= LANGUAGE_MAX || id < 0 || id >= STRING_MAX)
        return L"";
    return text[language][id];
}

int Language::findKey(const std::wstring& key) const
{
    auto it = keyMap->ids.find(key);
    return it == keyMap->ids.end() ? -1 : it->second;
}

const char* Language::getKey(int id)
{
    if (id < 0 || id >= STRING_MAX)
        return nullptr;
    return textKeys[id];
}

void Language::updateControlNames(ControlNames& names) const
{
    const wchar_t* unknown = getString(TEXT_UNKNOWN_CONTROL);
    for (int code = 0; code < ControlNames::NUMCONTROLS; ++code)
        names.set(code, format(L"%s-%d", unknown, code));
    names.set(0, L"");

    for (size_t i = 0; i < std::size(namedKeys); ++i)
        names.set(namedKeys[i], getString(TEXT_FIRST_KEY + static_cast<int>(i)));

    static const wchar_t* const patterns[JOYSTICKS] = {L"%s", L"%s (2)", L"%s (3)", L"%s (4)"};
    for (int j = 0; j < JOYSTICKS; ++j) {
        const int base = FIRST_JOYSTICK_CODE + JOYSTICK_CODES * j;
        for (int d = 0; d < 4; ++d)
            names.set(base + d, format(patterns[j], getString(TEXT_JOYSTICK_DIRECTIONS + d)));
        for (int b = 0; b < JOYSTICK_BUTTONS; ++b)
            names.set(base + JOYSTICK_FIRST_BUTTON + b, format(patterns[j], getString(TEXT_JOYSTICK_BUTTONS + b)));
    }

    for (int m = 0; m < MOUSE_CODES; ++m)
        names.set(FIRST_MOUSE_CODE + m, getString(TEXT_MOUSE + m));
}
