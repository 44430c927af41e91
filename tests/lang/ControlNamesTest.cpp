/*
 * Checks how a Language fills a ControlNames table in languages 0, 1, 2 and 6: the names of
 * keyboard, joystick and mouse codes, the UNKNOWN-n text left for codes without a name, and the
 * renaming of the input service's controls when the language changes. Most tests share one
 * Language built on first use and name the table through nameIn before reading it.
 */
#include "engine/core/Ovx.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/ControlNames.h"
#include "engine/present/OvxInput.h"
#include "lang/Language.h"

#include <gtest/gtest.h>
#include <set>

namespace {

struct ControlNamesFixture : ::testing::Test {
    static Language& language()
    {
        // A function-local static is built once for the whole program, and its current language
        // carries over from test to test, so each test must call nameIn first.
        static Language l;
        return l;
    }
    ControlNames names;

    void nameIn(int l)
    {
        // The language is made current before updateControlNames runs, because the table is filled
        // from whichever language is current.
        language().setCurrentLanguage(l);
        language().updateControlNames(names);
    }
};

// The keyboard codes that have no name of their own.
std::set<int> unnamedKeys()
{
    // Inclusive pairs that are expanded below into a set: {84, 85} adds 84 and 85, and {122, 122}
    // adds only 122.
    const int ranges[][2] = {{84, 85},   {89, 99},   {103, 111}, {113, 114}, {116, 120}, {122, 122},
                             {124, 124}, {127, 140}, {142, 143}, {152, 152}, {154, 155}, {158, 159},
                             {163, 163}, {165, 173}, {175, 175}, {177, 177}, {180, 180}, {182, 182},
                             {185, 196}, {198, 198}, {202, 202}, {204, 204}, {206, 206}, {212, 218},
                             {224, 226}, {228, 228}, {238, 255}};
    std::set<int> codes;
    for (const auto& r : ranges)
        for (int c = r[0]; c <= r[1]; ++c)
            codes.insert(c);
    return codes;
}

} // namespace

TEST_F(ControlNamesFixture, EnglishNamesOfKeysJoysticksAndMouse)
{
    nameIn(0);
    struct Case {
        int code;
        const wchar_t* name;
    };
    const Case cases[] = {
        {0, L""},
        {1, L"Esc"},
        {14, L"Backspace"},
        {42, L"Shift"},
        {43, L"\\"},
        {57, L"Space"},
        {84, L"UNKNOWN-84"},
        {86, L"OEM 102"},
        {156, L"Num Enter"},
        {183, L"Prnt Scrn"},
        {200, L"\u0005"},
        {203, L"\u0003"},
        {205, L"\u0004"},
        {208, L"\u0006"},
        {211, L"Delete"},
        {219, L"Left Windows"},
        {237, L"MEDIASELECT"},
        {255, L"UNKNOWN-255"},
        {256, L"JOYUP"},
        {259, L"JOYRIGHT"},
        {260, L"UNKNOWN-260"},
        {271, L"UNKNOWN-271"},
        {272, L"JOYBUTTON0"},
        {303, L"JOYBUTTON31"},
        {304, L"JOYUP (2)"},
        {320, L"JOYBUTTON0 (2)"},
        {353, L"JOYDOWN (3)"},
        {400, L"JOYUP (4)"},
        {447, L"JOYBUTTON31 (4)"},
        {448, L"MOUSEUP"},
        {451, L"MOUSERIGHT"},
        {452, L"MOUSE BUTTON 0"},
        {455, L"MOUSE BUTTON 3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names.get(c.code), c.name) << c.code;
}

TEST_F(ControlNamesFixture, CodesWithoutANameKeepTheUnknownText)
{
    nameIn(0);
    const std::set<int> unnamed = unnamedKeys();
    for (int code = 1; code < 256; ++code) {
        // A code counts as unnamed when its English name is exactly UNKNOWN- followed by its
        // number. That must hold for precisely the codes in the set.
        const bool unknown = names.get(code) == format(L"UNKNOWN-%d", code);
        EXPECT_EQ(unknown, unnamed.count(code) == 1) << code;
    }
    for (int j = 0; j < 4; ++j)
        for (int offset = 4; offset < 16; ++offset) {
            // Joystick codes start at 256, with 48 codes per joystick. Offsets 0 to 3 are named
            // directions and offset 16 is JOYBUTTON0, so offsets 4 to 15 stay unnamed: 260 to 271
            // for j = 0, and 404 to 415 for j = 3.
            const int code = 256 + 48 * j + offset;
            EXPECT_EQ(names.get(code), format(L"UNKNOWN-%d", code));
        }
}

TEST_F(ControlNamesFixture, NamesFollowTheLanguage)
{
    nameIn(2);
    EXPECT_EQ(names.get(84), L"UNBEKANNT-84");
    EXPECT_EQ(names.get(21), L"Z"); // the German layout swaps Y and Z
    nameIn(1);
    EXPECT_EQ(names.get(16), L"A"); // and the French one A and Q
    // Hebrew leaves the unknown-control word empty.
    nameIn(6);
    EXPECT_EQ(names.get(84), L"-84");
    EXPECT_EQ(names.get(16), L"/");
    nameIn(0);
    EXPECT_EQ(names.get(84), L"UNKNOWN-84");
}

TEST_F(ControlNamesFixture, SettingTheLanguageRenamesTheInputServicesControls)
{
    Language l;
    l.setCurrentLanguage(0); // no engine: nothing to name, nothing fails

    // Once an engine with an input service is installed as the global ovx, setting the language
    // also renames that service's controls.
    Ovx engine;
    ovx = &engine;
    OvxInput input(nullptr);
    engine.pOvxInput = &input;
    l.setCurrentLanguage(0);
    EXPECT_EQ(input.getControlName(57), L"Space");
    l.setCurrentLanguage(2);
    EXPECT_EQ(input.getControlName(84), L"UNBEKANNT-84");
    // The globals are cleared because engine and input are locals that end with this test.
    engine.pOvxInput = nullptr;
    ovx = nullptr;
}

TEST(ControlNamesTest, CodesOutsideTheTableAreIgnored)
{
    // Setting a value at -1 or at NUMCONTROLS stores nothing, and reading those codes gives the
    // empty text.
    ControlNames names;
    names.set(-1, L"x");
    names.set(ControlNames::NUMCONTROLS, L"x");
    names.set(3, L"three");
    EXPECT_EQ(names.get(-1), L"");
    EXPECT_EQ(names.get(ControlNames::NUMCONTROLS), L"");
    EXPECT_EQ(names.get(3), L"three");
}
