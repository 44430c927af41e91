// The application's small shared helpers: grouped numbers in the current
// language, a direction from yaw and pitch, the point where a ray leaves a
// rectangle, and the archive's place beside the program.
#include "engine/core/DataFolder.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "game/app/GlobalFunctions.h"
#include "lang/Language.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <climits>
#include <numbers>

namespace {

// Float pi, so the angles below match the float parameters of the helpers they are passed to.
constexpr float PI = std::numbers::pi_v<float>;
// Language index handed to setCurrentLanguage; the cases that use it expect a space between groups
// instead of a comma.
constexpr int FRENCH = 1;

// Each test gets its own engine installed as the global ovx, with a fresh Logger and Language,
// because the grouping reads its separator through engine.pLanguage, as the test that clears that
// pointer shows.
struct GlobalFunctionsTest : ::testing::Test {
    TempFolder tmp;
    Ovx engine;
    Language* language = nullptr;

    void SetUp() override
    {
        // The global points at the engine before its members are filled, so anything reached
        // through ovx sees this engine.
        ovx = &engine;
        engine.pLogger = new Logger();
        language = new Language();
        engine.pLanguage = language;
    }
    void TearDown() override
    {
        // Everything SetUp created is deleted and every pointer is nulled, ending with ovx, so no
        // later test reaches a freed object.
        delete language;
        engine.pLanguage = nullptr;
        delete engine.pLogger;
        engine.pLogger = nullptr;
        ovx = nullptr;
    }
};

struct GroupCase {
    int language; // made current before the case; -1 leaves it as it is
    int32_t value;
    const wchar_t* text;
};

TEST_F(GlobalFunctionsTest, NumbersAreGroupedByThreeWithTheLanguagesSeparator)
{
    // The cases run in order and a language once set stays current, so every -1 case relies on
    // standing before the French ones.
    const GroupCase cases[] = {
        {-1, 0, L"0"},
        {-1, 999, L"999"},
        {-1, 1000, L"1,000"},
        {-1, 100000, L"100,000"},
        {-1, 1234567, L"1,234,567"},
        {-1, INT_MAX, L"2,147,483,647"},
        // The sign stays in front of the groups.
        {-1, -5, L"-5"},
        {-1, -123456, L"-123,456"},
        {-1, INT_MIN, L"-2,147,483,648"},
        {FRENCH, 100000, L"100 000"},
        {FRENCH, 1234567, L"1 234 567"},
    };
    for (const GroupCase& c : cases) {
        // Negative entries skip the switch and keep whatever language an earlier case left.
        if (c.language >= 0)
            language->setCurrentLanguage(c.language);
        // Streaming the value makes a failure name the case that broke.
        EXPECT_EQ(formatNumberGrouped(c.value), c.text) << c.value;
    }
}

TEST_F(GlobalFunctionsTest, WithoutALanguageTheEnglishSeparatorIsUsed)
{
    // With no language at all the grouping falls back to commas: 1234567 becomes "1,234,567".
    engine.pLanguage = nullptr;
    EXPECT_EQ(formatNumberGrouped(1234567), L"1,234,567");
}

struct DirectionCase {
    float yaw, pitch;
};

TEST(GlobalFunctions, DirectionFromYawPitchTurnsMinusZByPitchThenMinusYaw)
{
    // Yaw 0 and pitch 0 give straight down -Z; yaw pi/2 turns it to +X, since x = cos 0 *
    // sin(pi/2) = 1 and z = -cos 0 * cos(pi/2) = 0.
    const Vector3 ahead = directionFromYawPitch(0.0f, 0.0f);
    EXPECT_NEAR(ahead.x, 0.0f, 1e-6f);
    EXPECT_NEAR(ahead.y, 0.0f, 1e-6f);
    EXPECT_NEAR(ahead.z, -1.0f, 1e-6f);
    const Vector3 right = directionFromYawPitch(PI / 2, 0.0f);
    EXPECT_NEAR(right.x, 1.0f, 1e-6f);
    EXPECT_NEAR(right.y, 0.0f, 1e-6f);
    EXPECT_NEAR(right.z, 0.0f, 1e-6f);

    // Mixed signs and large pitches are checked against the closed form x = cos p sin y, y = sin
    // p, z = -cos p cos y.
    const DirectionCase cases[] = {{0.3f, 0.2f}, {-1.2f, 0.7f}, {2.5f, -1.1f}, {-3.0f, 1.5f}};
    for (const DirectionCase& c : cases) {
        const Vector3 d = directionFromYawPitch(c.yaw, c.pitch);
        EXPECT_NEAR(d.x, std::cos(c.pitch) * std::sin(c.yaw), 1e-5f) << c.yaw << "," << c.pitch;
        EXPECT_NEAR(d.y, std::sin(c.pitch), 1e-5f) << c.yaw << "," << c.pitch;
        EXPECT_NEAR(d.z, -std::cos(c.pitch) * std::cos(c.yaw), 1e-5f) << c.yaw << "," << c.pitch;
    }
}

struct RayCase {
    float x, y, angle;
    float ex, ey;
};

TEST(GlobalFunctions, ARayLeavesTheRectangleThroughTheEdgeItsAngleFaces)
{
    // Corners (-400, 240) and (400, -240), with y growing upward, as the pi/2 case reaching y =
    // 240 shows.
    const FloatRect screen{-400.0f, 240.0f, 400.0f, -240.0f};
    // Worked cases: at pi/4 from (0,0) the line y = x reaches the top at 240 before x reaches 400;
    // from (100,-200) at -pi/4 it drops 40 to the bottom, so x = 140; from (-300,100) at 3pi/4 it
    // reaches the left edge after 100, so y = 200.
    const RayCase cases[] = {
        {0, 0, 0.0f, 400, 0},
        {0, 0, PI / 2, 0, 240},
        {0, 0, PI, -400, 0},
        {0, 0, -PI / 2, 0, -240},
        {0, 0, 5 * PI, -400, 0},    // many turns, left edge
        {0, 0, -7 * PI / 2, 0, 240}, // turns the other way, top edge
        {0, 0, PI / 4, 240, 240},
        {100, -200, -PI / 4, 140, -240},
        {-300, 100, 3 * PI / 4, -400, 200},
    };
    for (const RayCase& c : cases) {
        // The z passed in, 7, must come back unchanged in every result.
        const Vector3 p = intersectRayWithRect(c.x, c.y, 7.0f, c.angle, screen);
        EXPECT_NEAR(p.x, c.ex, 1e-2f) << c.x << "," << c.y << " at " << c.angle;
        EXPECT_NEAR(p.y, c.ey, 1e-2f) << c.x << "," << c.y << " at " << c.angle;
        EXPECT_EQ(p.z, 7.0f);
    }
}

TEST(GlobalFunctions, AHugeAngleStillFindsAnEdge)
{
    const FloatRect screen{-400.0f, 240.0f, 400.0f, -240.0f};
    // Stepping by whole turns alone never reaches [-pi, pi] from here.
    const Vector3 p = intersectRayWithRect(0, 0, 0, 1e30f, screen);
    // Where so large an angle points cannot be foreseen, so the check only asks that one
    // coordinate sits on an edge.
    const bool bOnEdge = std::fabs(std::fabs(p.x) - 400.0f) < 1e-2f || std::fabs(std::fabs(p.y) - 240.0f) < 1e-2f;
    EXPECT_TRUE(bOnEdge) << p.x << "," << p.y;
}

TEST(GlobalFunctions, TheArchiveLiesInTheDataFolder)
{
    EXPECT_EQ(getWadFileName(), L"PV7Emberfeast.dat");
    // The override is given without a trailing slash; the path still joins folder and name with
    // one.
    setDataFolderOverride(L"/some/where");
    EXPECT_EQ(getWadPath(), L"/some/where/PV7Emberfeast.dat");
    setDataFolderOverride(L"");
}

} // namespace
