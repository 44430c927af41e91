/*
 * Tests the Language string table: the key-to-id map, the reserved ids, each language's
 * description row, lookups in the current language, the right-to-left flag, fatal reports, English
 * texts that other code depends on, and the text conventions handed to the engine. Tests that only
 * read share one Language built on first use. Tests that set a language build their own.
 * AmendedLanguage makes missing cells, because its callback edits the table before the
 * constructor's completeness check.
 */
#include "engine/core/Ovx.h"
#include "engine/core/SystemUtils.h"
#include "lang/Language.h"
#include "support/TestSupport.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>

namespace {

// A language manager whose table a test may change before the completeness
// check runs.
struct AmendedLanguage : Language {
    // Passes the amend callback on to the Language constructor that takes one.
    explicit AmendedLanguage(Amend amend) : Language(amend) {}
};

// One language manager for the tests that only read; building one stores
// 18,667 pointers and fills the key map.
const Language& shared()
{
    static Language language;
    return language;
}

std::wstring text(int language, int id)
{
    // Reads one cell by language row and id, without depending on any current language.
    return shared().getString(language, id);
}

} // namespace

TEST(LanguageTest, ConstructionLeavesNoLanguageSet)
{
    Language language;
    EXPECT_EQ(language.getCurrentLanguage(), -1);
    EXPECT_FALSE(language.isRightToLeft());
    // Until a language is set, lookups answer in English.
    EXPECT_STREQ(language.getString(1), L"English");
}

TEST(LanguageTest, KeysMapToTheirIds)
{
    struct Case {
        const wchar_t* key;
        int id;
    };
    // The numbers in keys are not padded to one width: CREDITS10B09 is 863, CREDITS10B10 is 864
    // and CREDITS10B137 is 991. Each case is checked both ways, from key to id and from id back to
    // key.
    const Case cases[] = {
        {L"NULL", 0},
        {L"LANGUAGENAME", 1},
        {L"DIK_NONE", 12},
        {L"DIK_OEM_102", 97},
        {L"DIK_MOUSEBUTTON3", 201},
        {L"COUNTRYNONE", 202},
        {L"COUNTRYZW", 442},
        {L"CONFIRM", 443},
        {L"FEATURELOCKED", 464},
        {L"CREDITS10B00", 854},
        {L"CREDITS10B09", 863},
        {L"CREDITS10B10", 864},
        {L"CREDITS10B137", 991},
        {L"SAFEZONE", 1056},
        {L"SENDCHATMESSAGE", 1063},
        {L"CUTSCENEINTRO1X1", 1150},
        {L"CUTSCENEINTRO2X33", 1184},
        {L"TIPAPPLECORE", 1623},
        {L"IOS_LOADING", 1637},
        {L"IOS_TIPAUTOFIRE", 1696},
        {L"SETTINGSNOTSAVED", 1697},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shared().findKey(c.key), c.id) << wideToUtf8(c.key);
        EXPECT_EQ(narrowToWide(Language::getKey(c.id)), c.key);
    }
    EXPECT_EQ(shared().findKey(L"NOSUCHKEY"), -1);
    EXPECT_EQ(shared().findKey(L""), -1);
    // The key lookup is case-sensitive: safezone finds nothing, although SAFEZONE is 1056.
    EXPECT_EQ(shared().findKey(L"safezone"), -1);
}

TEST(LanguageTest, ReservedIdsHaveNoKeyAndAreEmptyEverywhere)
{
    int reserved = 0;
    // An id without a key is reserved. There must be exactly 110 of them, each empty in every
    // language.
    for (int id = 0; id < Language::STRING_MAX; ++id) {
        if (Language::getKey(id))
            continue;
        ++reserved;
        for (int language = 0; language < Language::LANGUAGE_MAX; ++language)
            EXPECT_STREQ(shared().getString(language, id), L"") << "id " << id << " language " << language;
    }
    EXPECT_EQ(reserved, 110);
    // Ids 463 and 1064 are gaps inside the table, and 1698 lies just past the last keyed id, 1697.
    EXPECT_EQ(Language::getKey(463), nullptr);
    EXPECT_EQ(Language::getKey(1064), nullptr);
    EXPECT_EQ(Language::getKey(1697 + 1), nullptr);
    EXPECT_EQ(Language::getKey(-1), nullptr);
}

TEST(LanguageTest, IdsOutsideTheTableGiveTheEmptyText)
{
    Language language;
    language.setCurrentLanguage(0);
    // Any id or row outside the table, the int extremes included, answers the empty text in both
    // the one-argument form and the two-argument form.
    for (int id : {-1, Language::STRING_MAX, Language::STRING_MAX + 1, INT_MIN, INT_MAX})
        EXPECT_STREQ(language.getString(id), L"") << id;
    for (int row : {-1, Language::LANGUAGE_MAX, INT_MAX})
        EXPECT_STREQ(language.getString(row, 1), L"") << row;
    EXPECT_STREQ(language.getString(0, -1), L"");
}

TEST(LanguageTest, EveryRowDescribesItsLanguage)
{
    struct Row {
        const wchar_t* name;
        const wchar_t* iso;
        const wchar_t* codePage;
        const wchar_t* order;
        const wchar_t* composite;
        const wchar_t* thousands;
        const wchar_t* decimal;
    };
    // One row per language, in table order: name, ISO code, code page, reading order, composite
    // letters, thousands separator and decimal separator.
    const Row rows[Language::LANGUAGE_MAX] = {
        {L"English", L"en", L"1252", L"LTR", L"Yes", L",", L"."},
        {L"Fran\u00e7ais", L"fr", L"1252", L"LTR", L"Yes", L" ", L","},
        {L"Deutsch", L"de", L"1252", L"LTR", L"Yes", L".", L","},
        {L"Italiano", L"it", L"1252", L"LTR", L"Yes", L".", L","},
        {L"Espa\u00f1ol", L"es", L"1252", L"LTR", L"Yes", L".", L","},
        {L"\u0420\u0443\u0441\u0441\u043a\u0438\u0439 \u044f\u0437\u044b\u043a", L"ru", L"1251", L"LTR", L"No", L" ",
         L","},
        {L"\u05ea\u05d9\u05e8\u05d1\u05e2", L"he", L"1255", L"RTL", L"No", L",", L"."},
        {L"\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac", L"el", L"1253", L"LTR", L"No", L".", L","},
        {L"Rom\u00e2n\u0103", L"ro", L"1250", L"LTR", L"No", L".", L","},
        {L"Portugu\u00eas", L"pt", L"1252", L"LTR", L"Yes", L".", L","},
        {L"Polski", L"pl", L"1250", L"LTR", L"No", L" ", L","},
    };
    for (int l = 0; l < Language::LANGUAGE_MAX; ++l) {
        SCOPED_TRACE(l);
        EXPECT_EQ(text(l, Language::LANGUAGENAME), rows[l].name);
        EXPECT_EQ(text(l, Language::LANGUAGEISOCODE), rows[l].iso);
        EXPECT_EQ(text(l, Language::LANGUAGECODEPAGE), rows[l].codePage);
        EXPECT_EQ(text(l, Language::LANGUAGEREADINGORDER), rows[l].order);
        EXPECT_EQ(text(l, Language::LANGUAGECOMPOSITECHARS), rows[l].composite);
        EXPECT_EQ(text(l, Language::THOUSANDSEPARATOR), rows[l].thousands);
        EXPECT_EQ(text(l, Language::DECIMALSEPARATOR), rows[l].decimal);
        // Ids 0 and 8 to 11 are empty in every row.
        for (int id : {0, 8, 9, 10, 11})
            EXPECT_EQ(text(l, id), L"") << id;
    }
}

TEST(LanguageTest, RightToLeftFollowsTheHebrewRowOnly)
{
    Language language;
    // 6 first, so that every later row must clear the flag again.
    for (int l : {6, 0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 6, 7}) {
        language.setCurrentLanguage(l);
        EXPECT_EQ(language.getCurrentLanguage(), l);
        EXPECT_EQ(language.isRightToLeft(), l == 6) << l;
    }
}

TEST(LanguageTest, LookupsAnswerInTheCurrentLanguage)
{
    Language language;
    language.setCurrentLanguage(2);
    EXPECT_STREQ(language.getString(1), L"Deutsch");
    EXPECT_STREQ(language.getString(13), L"UNBEKANNT");
    language.setCurrentLanguage(0);
    EXPECT_STREQ(language.getString(1), L"English");
    EXPECT_STREQ(language.getString(13), L"UNKNOWN");
    for (int l = 0; l < Language::LANGUAGE_MAX; ++l) {
        language.setCurrentLanguage(l);
        EXPECT_STREQ(language.getString(0), L"") << l;
    }
}

TEST(LanguageTest, OutOfRangeLanguageIsAFatalAssertion)
{
    Language language;
    // rfind from position 0 can only match at the start, so a result of 0 means the report begins
    // with this prefix. The line number after the prefix is left free.
    std::wstring high = expectFatal([&] { language.setCurrentLanguage(11); });
    EXPECT_EQ(high.rfind(L"Error: Assertion failed.\n Statement: currentLanguage<LANGUAGE_MAX\n Function: "
                         L"Language::setCurrentLanguage()\n File: Language.cpp\n Line: ",
                         0),
              0u)
        << wideToUtf8(high);
    std::wstring low = expectFatal([&] { language.setCurrentLanguage(-1); });
    EXPECT_NE(low.find(L"Statement: currentLanguage>=0\n"), std::wstring::npos) << wideToUtf8(low);
    // A refused language leaves the current one as it was.
    EXPECT_EQ(language.getCurrentLanguage(), -1);
}

TEST(LanguageTest, AMissingCellEndsTheProgramWithItsIdAndEnglishText)
{
    // Removing language 2's cell for id 5 makes the constructor end the program, and the report
    // quotes the English text of that id.
    std::wstring report = expectFatal([] { AmendedLanguage([](auto& table) { table[2][5] = nullptr; }); });
    EXPECT_EQ(report.rfind(L"Error: String 5 ('Yes') is missing from language 2.\n Function: Language::Language()\n "
                           L"File: Language.cpp\n Line: ",
                           0),
              0u)
        << wideToUtf8(report);
}

TEST(LanguageTest, OnlyTheFirstMissingCellIsReported)
{
    std::wstring report = expectFatal([] {
        AmendedLanguage([](auto& table) {
            table[7][1] = nullptr;
            table[3][1056] = nullptr;
        });
    });
    // Two cells are missing, but the report must name language 3's id 1056 rather than language
    // 7's id 1. So the check goes through languages in order and stops at the first gap.
    EXPECT_NE(report.find(L"String 1056 ('SAFE ZONE') is missing from language 3."), std::wstring::npos)
        << wideToUtf8(report);
}

TEST(LanguageTest, AMissingEnglishCellIsQuotedAsEmpty)
{
    std::wstring report = expectFatal([] { AmendedLanguage([](auto& table) { table[0][473] = nullptr; }); });
    // When the English cell itself is missing there is nothing to quote, so the quotes stay empty.
    EXPECT_NE(report.find(L"String 473 ('') is missing from language 0."), std::wstring::npos) << wideToUtf8(report);
}

TEST(LanguageTest, EnglishTextsThatOtherCodeReliesOn)
{
    struct Case {
        int id;
        const wchar_t* text;
    };
    // Each text must match exactly, including format specifiers such as %s, %d and %.2lf and every
    // control character.
    const Case cases[] = {
        {13, L"UNKNOWN"},
        {107, L"YEN"},
        {108, L"ABNT_C2"},
        {56, L"\\"},
        {134, L"\u0005"},
        {202, L"not specified"},
        {443, L"Are you sure?"},
        {451, L"\u0009  Back"},
        {452, L"Next  \u000a"},
        {731, L"\u000e Unlock"},
        {644, L"You need at least version %s of the game (you have %.2lf)."},
        {735, L"Damage indicator"},
        {1041, L"Pecking order"},
        {1055, L"DANGER ZONE!"},
        {1056, L"SAFE ZONE"},
        {1463, L"Wave %d"},
        {1573, L"\u001e{ffff00}Argh!\u001e{000001} What is that thing?"},
        {1598, L"Press \u001e{ffff00}%s\u001e{000001} to chat with other players."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(0, c.id), c.text) << c.id;
}

TEST(LanguageTest, FlyAroundTipTakesFourColouredNames)
{
    std::wstring tip = text(0, 1599);
    // The tip has four %s slots. They are filled in order with W, S, A and D, and each one lands
    // between the same pair of escapes.
    std::wstring filled = format(tip.c_str(), L"W", L"S", L"A", L"D");
    EXPECT_EQ(filled, L"Use your mouse or keyboard (\u001e{ffff00}W\u001e{000001}, \u001e{ffff00}S\u001e{000001}, "
                      L"\u001e{ffff00}A\u001e{000001}, \u001e{ffff00}D\u001e{000001}) to fly around.");
}

TEST(LanguageTest, PageIconsAreMirroredInHebrewOnly)
{
    for (int l = 0; l < Language::LANGUAGE_MAX; ++l) {
        std::wstring back = text(l, 451);
        std::wstring next = text(l, 452);
        ASSERT_FALSE(back.empty());
        ASSERT_FALSE(next.empty());
        // Language 6 swaps the icons: its back text ends with the character that the other rows
        // start it with, and its next text starts with the one they end it with.
        if (l == 6) {
            EXPECT_EQ(back.back(), L'\u000a');
            EXPECT_EQ(next.front(), L'\u0009');
        } else {
            EXPECT_EQ(back.front(), L'\u0009') << l;
            EXPECT_EQ(next.back(), L'\u000a') << l;
        }
    }
}

// The engine's text layout and fonts read the reading order, code page and
// composite-letter flag from the engine; the language hands them over when it
// becomes current, and only when it is the engine's language.
TEST(LanguageTest, BecomingCurrentHandsTheEngineItsTextConventions)
{
    // setCurrentLanguage hands over the conventions only when this Language is engine.pLanguage,
    // so both globals are pointed at it first.
    Ovx engine;
    ovx = &engine;
    Language language;
    engine.pLanguage = &language;
    struct Case {
        int language;
        bool bRightToLeft;
        const wchar_t* codePage;
        bool bComposite;
    };
    // Hebrew comes first, so the rows after it must clear right-to-left, replace the code page and
    // set or clear the composite flag.
    const Case cases[] = {
        {6, true, L"1255", false},  // Hebrew
        {0, false, L"1252", true},  // English
        {5, false, L"1251", false}, // Russian
        {7, false, L"1253", false}, // Greek
        {10, false, L"1250", false}, // Polish
        {2, false, L"1252", true},  // German
    };
    for (const Case& c : cases) {
        language.setCurrentLanguage(c.language);
        EXPECT_EQ(engine.textConventions.bRightToLeft, c.bRightToLeft) << c.language;
        EXPECT_EQ(engine.textConventions.codePage, c.codePage) << c.language;
        EXPECT_EQ(engine.textConventions.bCompositeChars, c.bComposite) << c.language;
    }

    // A language that is not the engine's leaves the engine alone.
    Language other;
    // other is not engine.pLanguage, so the engine keeps the conventions from the last case,
    // German, with right-to-left cleared.
    other.setCurrentLanguage(6);
    EXPECT_FALSE(engine.textConventions.bRightToLeft);
    engine.pLanguage = nullptr;
    ovx = nullptr;
}
