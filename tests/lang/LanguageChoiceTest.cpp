/*
 * Checks the functions that settle a language choice: a single language, a stored language and an
 * eleven-character mask are each brought into range, and a mask can be asked whether it offers a
 * language. The fixture installs an engine with a logger as the global ovx, so that the lines
 * logged for rejected values can be read back.
 */
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/SystemUtils.h"
#include "lang/LanguageChoice.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

struct LanguageChoiceFixture : ::testing::Test {
    TempFolder tmp;
    Ovx engine;

    void SetUp() override
    {
        ovx = &engine;
        engine.pLogger = new Logger();
    }
    void TearDown() override
    {
        delete engine.pLogger;
        engine.pLogger = nullptr;
        ovx = nullptr;
    }
    // Reads the whole log file, so that a test can search it for the exact line a settle function
    // wrote.
    std::string log() { return readFileBytes(wideToUtf8(engine.pLogger->getLogPath())); }
};

} // namespace

TEST_F(LanguageChoiceFixture, SingleLanguageOutsideTheTableBecomesEnglish)
{
    // Negative values come back unchanged and 0 to 10 are kept. Anything from 11 up becomes 0.
    const int cases[][2] = {{-5, -5}, {-1, -1}, {0, 0}, {10, 10}, {11, 0}, {1000, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(settleSingleLanguage(c[0]), c[1]) << c[0];
    EXPECT_NE(log().find("settleSingleLanguage(): Single language 1000 does not exist; using language 0."),
              std::string::npos);
}

TEST_F(LanguageChoiceFixture, StoredLanguageOutsideTheTableAsksAgain)
{
    // Values from 11 up become -1, which means asking again, while negative values come back as
    // given.
    const int cases[][2] = {{-2, -2}, {-1, -1}, {-7, -7}, {0, 0}, {6, 6}, {10, 10}, {11, -1}, {99, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(settleStoredLanguage(c[0]), c[1]) << c[0];
    EXPECT_NE(log().find("settleStoredLanguage(): Stored language 99 does not exist; asking for the language."),
              std::string::npos);
}

TEST_F(LanguageChoiceFixture, MasksAreBroughtToOneCharacterPerLanguage)
{
    struct Case {
        const wchar_t* mask;
        const wchar_t* settled;
    };
    // A short mask is padded with '0' to eleven characters, so '0010' becomes '00100000000'. A
    // mask with no '1' among its first eleven characters settles to empty, as 'abc' does. A longer
    // valid mask is kept whole.
    const Case cases[] = {
        {L"", L""},
        {L"11111111111", L"11111111111"},
        {L"1", L"10000000000"},
        {L"0010", L"00100000000"},
        {L"000000000001", L""}, // the only '1' names no language
        {L"00000000000", L""},
        {L"0", L""},
        {L"abc", L""},
        {L"010000000001111", L"010000000001111"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settleLanguageMask(c.mask), c.settled) << wideToUtf8(c.mask);
    const std::string text = log();
    EXPECT_NE(text.find("settleLanguageMask(): Language mask '0010' is shorter than 11 characters"),
              std::string::npos);
    EXPECT_NE(text.find("settleLanguageMask(): Language mask '00000000000' offers no language; every language "
                        "is offered."),
              std::string::npos);
}

TEST_F(LanguageChoiceFixture, AMaskIsNeverUsedAsAFormat)
{
    // The mask is logged as plain text, so its '%' sequences appear in the log unchanged.
    EXPECT_EQ(settleLanguageMask(L"%s%n%d"), L"");
    EXPECT_NE(log().find("Language mask '%s%n%d' is shorter"), std::string::npos);
}

TEST(LanguageChoiceTest, OfferedLanguages)
{
    // An empty mask offers every language from 0 to 10 and nothing outside that range.
    EXPECT_TRUE(isLanguageOffered(L"", 0));
    EXPECT_TRUE(isLanguageOffered(L"", 10));
    EXPECT_FALSE(isLanguageOffered(L"", 11));
    EXPECT_FALSE(isLanguageOffered(L"", -1));
    EXPECT_TRUE(isLanguageOffered(L"01000000001", 1));
    EXPECT_TRUE(isLanguageOffered(L"01000000001", 10));
    EXPECT_FALSE(isLanguageOffered(L"01000000001", 0));
    // An unsettled short mask offers nothing past its end.
    EXPECT_FALSE(isLanguageOffered(L"01", 5));
}

TEST(LanguageChoiceTest, WorksWithoutAnEngine)
{
    // With no engine installed, the settle functions still return the same results, only without
    // logging.
    ASSERT_EQ(ovx, nullptr);
    EXPECT_EQ(settleStoredLanguage(12), -1);
    EXPECT_EQ(settleLanguageMask(L"1"), L"10000000000");
}
