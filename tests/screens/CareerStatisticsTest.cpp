// The career statistics screen and its number formats.
#include "screens/CareerFixture.h"

#include "engine/present/FadingText.h"
#include "game/app/GlobalFunctions.h"
#include "game/screens/career/CareerText.h"
#include "game/screens/career/ContextCareerStatistics.h"

#include <cstdint>
#include <limits>

namespace {

using CareerStatisticsTest = CareerFixture;

// Each table row feeds one formatter, and a failure streams the row's inputs so the failing case
// is named.
TEST_F(CareerStatisticsTest, NumberFormats)
{
    // A score is kept as a count of billions plus a remainder, and the text is billions ×
    // 1,000,000,000 + score grouped in threes. For example, 3 and 2,000,000,000 give
    // 5,000,000,000, which is past the int32 range, so the sum has to be formed in a wider type.
    struct ScoreCase {
        int32_t billions, score;
        std::wstring text;
    } scores[] = {
        {1, 234567890, L"1,234,567,890"},
        {2, 5, L"2,000,000,005"},
        {0, 999, L"999"},
        {0, 0, L"0"},
        // A stored score above the int range of score + one billion.
        {0, 2000000000, L"2,000,000,000"},
        {3, 2000000000, L"5,000,000,000"},
        {std::numeric_limits<int32_t>::max(), 999999999, L"2,147,483,647,999,999,999"},
    };
    for (const ScoreCase& c : scores)
        EXPECT_EQ(career::formatCareerScore(c.score, c.billions), c.text) << c.billions << " " << c.score;

    // Fractions of a second are dropped, so 3725.9 s reads 01:02:05 (1 h, 2 min, 5 s), and hours
    // grow past two digits (360000 s is 100 h). Negative and NaN inputs read zero. The clamped
    // case is 2562047788015215 × 3600 + 30 × 60 + 7 = 9,223,372,036,854,775,807 s.
    struct TimeCase {
        double seconds;
        std::wstring text;
    } times[] = {
        {0.0, L"00:00:00"},
        {3725.9, L"01:02:05"},
        {360000.0, L"100:00:00"},
        {-5.0, L"00:00:00"},
        {-1e300, L"00:00:00"},
        {std::numeric_limits<double>::quiet_NaN(), L"00:00:00"},
        // Held at the largest 64-bit count of seconds.
        {1e300, L"2562047788015215:30:07"},
        {std::numeric_limits<double>::infinity(), L"2562047788015215:30:07"},
    };
    for (const TimeCase& c : times)
        EXPECT_EQ(career::formatFlightTime(c.seconds), c.text) << c.seconds;

    // The ratio is a/b shown as a percentage with two decimals, so 1/3 gives 33.33% and 7/8 gives
    // 87.50%. A divisor of zero or below gives 0.00% instead of a division.
    struct RatioCase {
        int32_t a, b;
        std::wstring text;
    } ratios[] = {
        {10, 10, L"100.00%"}, {1, 3, L"33.33%"}, {7, 8, L"87.50%"}, {5, 0, L"0.00%"}, {5, -1, L"0.00%"}, {0, 0, L"0.00%"},
    };
    for (const RatioCase& c : ratios)
        EXPECT_EQ(career::formatRatio(c.a, c.b), c.text) << c.a << "/" << c.b;

    // The most negative value of each width is checked because its magnitude cannot be negated
    // within the same type.
    EXPECT_EQ(formatNumberGrouped64(std::numeric_limits<int64_t>::min()), L"-9,223,372,036,854,775,808");
    EXPECT_EQ(formatNumberGrouped64(-1234), L"-1,234");
    EXPECT_EQ(formatNumberGrouped(-2147483647 - 1), L"-2,147,483,648");
}

// On a fresh profile every one of the twelve rows exists. Its label comes from consecutive
// language strings starting at 773, and its rows step 30 down from y = 150, so row 11 sits at
// -180.
TEST_F(CareerStatisticsTest, ANewProfileShowsZeros)
{
    auto* screen = open<ContextCareerStatistics>();
    const std::wstring expected[12] = {L"0",     L"00:00:00", L"0",     L"0",     L"0",     L"0",
                                       L"0",     L"0.00%",    L"0.00%", L"0.00%", L"0.00%", L"0.00%"};
    // The ASSERT stops this iteration before the dereferences below if a row was never built.
    for (int i = 0; i < 12; ++i) {
        ASSERT_NE(screen->values[i], nullptr) << i;
        EXPECT_EQ(screen->values[i]->text, expected[i]) << i;
        EXPECT_EQ(screen->labels[i]->text, language->getString(773 + i)) << i;
        EXPECT_EQ(screen->labels[i]->position.y, 150.0f - 30.0f * static_cast<float>(i));
        EXPECT_EQ(screen->values[i]->position.y, 150.0f - 30.0f * static_cast<float>(i));
    }
    // Pinning the first and last labels to English text checks that the string ids line up with
    // the rows.
    EXPECT_EQ(screen->labels[0]->text, L"Career score");
    EXPECT_EQ(screen->labels[11]->text, L"Kill ratio");
}

// The record is filled once, and the screen is opened once per reading direction.
TEST_F(CareerStatisticsTest, RowsReadTheRecordOnceAndSwapSidesRightToLeft)
{
    GameStatistics& r = profile->lifetimeStats;
    r.scoreBillions = 1;
    r.score = 234567890;
    r.time = 3725.9;
    r.missionsFlown = 1234;
    r.keysCollected = 7;
    r.shotsFired = 3;
    r.shotsImpacted = 1;
    r.enemiesSpawned = 8;
    r.enemiesKilled = 7;
    for (bool bRightToLeft : {false, true}) {
        SCOPED_TRACE(bRightToLeft);
        if (bRightToLeft)
            readRightToLeft();
        auto* screen = open<ContextCareerStatistics>();
        EXPECT_EQ(screen->values[0]->text, L"1,234,567,890");
        EXPECT_EQ(screen->values[1]->text, L"01:02:05");
        EXPECT_EQ(screen->values[2]->text, L"1,234");
        EXPECT_EQ(screen->values[6]->text, L"7");
        // 1 impact out of 3 shots gives 33.33%, and 7 kills out of 8 spawned gives 87.50%, the
        // same results formatRatio gives above.
        EXPECT_EQ(screen->values[7]->text, L"33.33%");
        EXPECT_EQ(screen->values[11]->text, L"87.50%");
        // d mirrors x: left to right, the label stands at -5 and the value at +5, and right to
        // left they swap. The text flags of label and value also trade places.
        const float d = bRightToLeft ? -1.0f : 1.0f;
        EXPECT_EQ(screen->labels[3]->position.x, -5.0f * d);
        EXPECT_EQ(screen->values[3]->position.x, 5.0f * d);
        EXPECT_EQ(screen->labels[3]->textFlags, bRightToLeft ? 0x12 : 0x18);
        EXPECT_EQ(screen->values[3]->textFlags, bRightToLeft ? 0x18 : 0x12);
        EXPECT_EQ(screen->labels[3]->bShadow, 0);
        EXPECT_EQ(screen->labels[3]->color, 0xFFFFBC00u);
        EXPECT_EQ(screen->values[3]->bShadow, 1);

        // The text must not change after the record is edited and time passes, so the screen reads
        // the record only on opening. The field is restored before the next pass opens a new
        // screen.
        r.missionsFlown = 99;
        wait(0.1);
        EXPECT_EQ(screen->values[2]->text, L"1,234") << "read once";
        r.missionsFlown = 1234;
        // Back sits at y = -200 on the side chosen by the reading direction. One step after the
        // click, the manager has no top screen.
        clickAt(bRightToLeft ? 305.0f : -305.0f, -200);
        step();
        EXPECT_EQ(manager->getTop(), nullptr) << "Back closed it";
    }
}

} // namespace
