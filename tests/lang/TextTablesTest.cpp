// The compiled rows keep the rules that the generator checks in data/lang:
// these tests read the tables as the program sees them, so that a mistake in
// writing the literals shows up here as well.
#include "engine/core/SystemUtils.h"
#include "lang/Language.h"

#include <gtest/gtest.h>
#include <cwchar>
#include <set>
#include <string>
#include <vector>

namespace {

// The Language is built on the first call and then shared by every test in this file; C++ makes
// that first construction thread-safe.
const Language& tables()
{
    static Language language;
    return language;
}

// Keys are written as narrow literals here and widened first, because findKey takes a wide string.
int id(const char* key)
{
    return tables().findKey(narrowToWide(key));
}

std::vector<std::wstring> placeholders(const std::wstring& text)
{
    // At each position at most one form can match, since they differ right after the '%'. Results
    // come in order of appearance, so "%d of %s" gives {"%d", "%s"}, and comparing two vectors
    // checks both count and order.
    static const wchar_t* const forms[] = {L"%s", L"%d", L"%.0lf", L"%.1lf", L"%.2lf"};
    std::vector<std::wstring> found;
    for (size_t i = 0; i < text.size(); ++i)
        for (const wchar_t* form : forms)
            if (text.compare(i, std::wcslen(form), form) == 0)
                found.push_back(form);
    return found;
}

// Empty when the colour codes open and close in turn; else what is wrong.
std::string colourProblem(const std::wstring& text)
{
    bool open = false;
    // Each U+001E marker must be followed by an 8-character code. substr stops at the end of the
    // text, so a marker too near the end gives a shorter code that matches neither form and is
    // reported as unexpected.
    for (size_t i = text.find(L'\u001e'); i != std::wstring::npos; i = text.find(L'\u001e', i + 1)) {
        const std::wstring code = text.substr(i + 1, 8);
        // The codes must alternate, opening first: open then close passes, while two opens in a
        // row fail at the second.
        if (code == L"{ffff00}" && !open)
            open = true;
        else if (code == L"{000001}" && open)
            open = false;
        else
            return "unexpected colour code";
    }
    return open ? "colour run not closed" : "";
}

} // namespace

TEST(TextTablesTest, EveryRowFormatsWithTheEnglishArguments)
{
    // Language 0 is the English reference, so comparison starts at 1.
    for (int l = 1; l < Language::LANGUAGE_MAX; ++l) {
        for (int i = 0; i < Language::STRING_MAX; ++i) {
            std::vector<std::wstring> english = placeholders(tables().getString(0, i));
            std::vector<std::wstring> row = placeholders(tables().getString(l, i));
            if (l == 10 && i == id("FPSTESTFAIL2") && row == std::vector<std::wstring>{L"%.1lf"})
                continue; // the same argument, shown with one decimal
            // Equal vectors mean a translation keeps every argument in the English order, because
            // these printf-style forms have no positional index.
            EXPECT_TRUE(row == english) << "language " << l << " id " << i;
        }
    }
}

TEST(TextTablesTest, ColourCodesOpenAndCloseInTurn)
{
    // This counts the texts that contain a colour marker, so that the test cannot pass merely
    // because no text has one.
    int coloured = 0;
    for (int l = 0; l < Language::LANGUAGE_MAX; ++l)
        for (int i = 0; i < Language::STRING_MAX; ++i) {
            const std::wstring text = tables().getString(l, i);
            coloured += text.find(L'\u001e') != std::wstring::npos;
            EXPECT_EQ(colourProblem(text), "") << "language " << l << " id " << i;
        }
    EXPECT_GT(coloured, 0);
}

TEST(TextTablesTest, NoStrayControlCharacters)
{
    const std::wstring allowed = L"\u0002\u0003\u0004\u0005\u0006\u0009\u000a\u000d\u000e\u001e";
    for (int l = 0; l < Language::LANGUAGE_MAX; ++l)
        for (int i = 0; i < Language::STRING_MAX; ++i)
            for (const wchar_t* p = tables().getString(l, i); *p; ++p) {
                // Covers C0 controls, DEL and the C1 range; only the listed characters among them
                // may appear.
                const bool control = *p < 0x20 || (*p >= 0x7f && *p < 0xa0);
                EXPECT_TRUE(!control || allowed.find(*p) != std::wstring::npos) << "language " << l << " id " << i;
                // Where wchar_t is 32 bits, this rejects characters above the Basic Multilingual
                // Plane; with a 16-bit wchar_t it always holds.
                EXPECT_LT(static_cast<unsigned>(*p), 0x10000u);
            }
}

TEST(TextTablesTest, EmptyTextsStandWhereEachLanguageNeedsThem)
{
    std::set<int> englishEmpty;
    for (int i = 0; i < Language::STRING_MAX; ++i)
        if (*tables().getString(0, i) == 0)
            englishEmpty.insert(i);
    // NULL, four placeholders, DIK_NONE, four narration lines, nineteen spare
    // network texts and the reserved ids.
    EXPECT_EQ(englishEmpty.size(), 1u + 4 + 1 + 4 + 19 + 110);

    const std::set<int> narration = {id("INTRO55"), id("INTRO56"), id("INTRO65"), id("INTRO71")};
    std::set<int> hebrew = {id("DIK_UNKNOWN"), id("LETTERBOXHINT"), id("BONUSNAME4"), id("BONUSNAME13"),
                            id("CUTSCENESPACEBURGER10"), id("CREDITS6B")};
    for (int n = 9; n <= 20; ++n)
        hebrew.insert(id(("CREDITS5B" + std::to_string(n)).c_str()));
    // Six named ids plus twelve from CREDITS5B9 to CREDITS5B20. A key that maps to the same id as
    // another would shrink the set below 18, so the test stops here.
    ASSERT_EQ(hebrew.size(), 18u);

    for (int l = 1; l < Language::LANGUAGE_MAX; ++l) {
        std::set<int> expected;
        for (int i : englishEmpty)
            if (!narration.count(i) && !((l == 2 || l == 3) && i == id("DIK_NONE")))
                expected.insert(i);
        if (l == 6)
            expected.insert(hebrew.begin(), hebrew.end());
        if (l == 8)
            expected.insert(id("LETTERBOXHINT"));
        for (int i = 0; i < Language::STRING_MAX; ++i)
            EXPECT_EQ(*tables().getString(l, i) == 0, expected.count(i) == 1) << "language " << l << " id " << i;
    }
}

// The notice that the settings cannot be saved names the folder: every
// language has its own sentence with one place for it.
TEST(TextTablesTest, TheSettingsNoticeIsWrittenInEveryLanguage)
{
    const int notice = id("SETTINGSNOTSAVED");
    // The test stops before any row is read with a zero or negative id.
    ASSERT_GT(notice, 0);
    const std::wstring english = tables().getString(0, notice);
    for (int l = 0; l < Language::LANGUAGE_MAX; ++l) {
        const std::wstring text = tables().getString(l, notice);
        EXPECT_FALSE(text.empty()) << "language " << l;
        EXPECT_EQ(placeholders(text), std::vector<std::wstring>{L"%s"}) << "language " << l;
        if (l > 0) {
            // Each language other than English must have its own wording, not a copy of the
            // English sentence.
            EXPECT_NE(text, english) << "language " << l << " is translated";
        }
    }
}

TEST(TextTablesTest, SevenDigitScoresAreGroupedByEachLanguagesSeparator)
{
    const wchar_t* expected[Language::LANGUAGE_MAX] = {L"1,234,567", L"1 234 567", L"1.234.567", L"1.234.567",
                                                       L"1.234.567", L"1 234 567", L"1,234,567", L"1.234.567",
                                                       L"1.234.567", L"1.234.567", L"1 234 567"};
    for (int l = 0; l < Language::LANGUAGE_MAX; ++l) {
        const std::wstring sep = tables().getString(l, Language::THOUSANDSEPARATOR);
        // For example, a separator of "." gives "1.234.567". The expected array is indexed by
        // language number.
        EXPECT_EQ(L"1" + sep + L"234" + sep + L"567", expected[l]) << l;
    }
}
