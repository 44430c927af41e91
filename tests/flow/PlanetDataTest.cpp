// The planet tables: music, sky, hyperspace, streams, and the tips between
// planets and after a lost game.
#include "engine/core/Ovx.h"
#include "engine/core/PrivateRandom.h"
#include "game/flow/PlanetData.h"
#include "lang/Language.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Fixture that points the global ovx at a local engine whose language is set to index 0, so
// text(id) below returns the same strings PlanetData builds its tips from; TearDown clears both
// pointers so no later test reaches these stack objects.
struct PlanetDataTest : ::testing::Test {
    Ovx engine;
    Language language;
    void SetUp() override
    {
        ovx = &engine;
        language.setCurrentLanguage(0);
        engine.pLanguage = &language;
    }
    void TearDown() override
    {
        engine.pLanguage = nullptr;
        ovx = nullptr;
    }
    // Reads through the global ovx, so it works only between SetUp and TearDown.
    static std::wstring text(int id) { return ovx->pLanguage->getString(id); }
};

// Substring test, used where only part of a tip or fatal report is fixed.
bool contains(const std::wstring& text, const std::wstring& part)
{
    return text.find(part) != std::wstring::npos;
}

} // namespace

TEST_F(PlanetDataTest, EachPlanetHasItsMusicSkyAndWayOut)
{
    struct Row {
        int music;
        int style;
        bool bHyperspace;
    };
    // Indexed by planet 0 to 11. Each music value indexes the streams table below; for example
    // planet 6 has music 4, "musicGameRetro", with sky style 2.
    const Row rows[12] = {{1, 0, true}, {2, 0, false}, {3, 0, true}, {7, 0, true}, {1, 0, true}, {2, 0, false},
                          {4, 2, true}, {7, 1, true},  {1, 0, true}, {2, 3, true}, {3, 0, true}, {8, 0, false}};
    for (int planet = 0; planet < 12; ++planet) {
        SCOPED_TRACE(planet);
        EXPECT_EQ(PlanetData::getPlanetMusic(planet), rows[planet].music);
        EXPECT_EQ(PlanetData::getStarfieldStyle(planet), rows[planet].style);
        EXPECT_EQ(PlanetData::enterHyperspace(planet), rows[planet].bHyperspace);
    }
    // The sky style accepts planet 12 and gives 0, while music and hyperspace stop at 11 and style
    // stops at 12 (the next test sends 13 to the fatal report).
    EXPECT_EQ(PlanetData::getStarfieldStyle(12), 0);
    const wchar_t* streams[9] = {L"",         L"musicGame1",     L"musicGame2", L"musicGame3", L"musicGameRetro",
                                 L"musicBossFight", L"musicEggCannon", L"musicWin", L"musicTheme"};
    for (int music = 0; music <= 8; ++music)
        EXPECT_EQ(PlanetData::musicStreamName(music), streams[music]);
    // Music 0 has an empty stream name, and its sound stream is null.
    EXPECT_EQ(PlanetData::musicEnum2SoundStream(0), nullptr);
}

TEST_F(PlanetDataTest, CallsOutsideTheTablesReachTheFatalReport)
{
    struct Case {
        const char* what;
        void (*call)();
        const wchar_t* message;
    };
    // Each call is a captureless lambda, so it converts to the plain function pointer expectFatal
    // takes. The expected fragments differ by function: music and style say "here\n", stream
    // lookups "here.\n", and hyperspace names its bound "planet<12".
    const Case cases[] = {
        {"music of planet 12", [] { PlanetData::getPlanetMusic(12); }, L"Should not be here\n"},
        {"music of planet -1", [] { PlanetData::getPlanetMusic(-1); }, L"Should not be here\n"},
        {"style of planet 13", [] { PlanetData::getStarfieldStyle(13); }, L"Should not be here\n"},
        {"stream of music 9", [] { PlanetData::musicStreamName(9); }, L"Should not be here.\n"},
        {"stream of music -1", [] { PlanetData::musicEnum2SoundStream(-1); }, L"Should not be here.\n"},
        {"hyperspace of planet 12", [] { PlanetData::enterHyperspace(12); }, L"planet<12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(contains(expectFatal(c.call), c.message));
    }
}

TEST_F(PlanetDataTest, TipsBetweenPlanetsNameTheControlsAndFollowThePointerMode)
{
    // keys and pointer differ only in bPointerMode, so each row shows what the pointer mode alone
    // changes.
    PlanetData::TipInputs keys;
    keys.missileMouseButton = 1;
    keys.missileKeyName = L"Left Ctrl";
    keys.escapeKeyName = L"Esc";
    PlanetData::TipInputs pointer = keys;
    pointer.bPointerMode = true;
    struct Case {
        int planet;
        int keysText; // 0: none
        int pointerText;
    };
    // A zero means an empty tip. Planets 1 and 8 are absent because their tips are built from key
    // names and are checked on their own below.
    const Case cases[] = {{0, 1601, 1696}, {2, 1603, 1603}, {3, 1609, 1680}, {4, 1604, 1604}, {5, 1607, 1607},
                          {6, 1608, 1608}, {7, 1605, 1605}, {9, 1606, 1606}, {10, 0, 0},       {11, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.planet);
        EXPECT_EQ(PlanetData::getPlanetTip(c.planet, keys), c.keysText ? text(c.keysText) : L"");
        EXPECT_EQ(PlanetData::getPlanetTip(c.planet, pointer), c.pointerText ? text(c.pointerText) : L"");
    }
    const std::wstring missiles = PlanetData::getPlanetTip(1, keys);
    // Mouse button 1 is named "Right-click". The missing "%s" shows the format was filled in, not
    // left in the text.
    EXPECT_TRUE(contains(missiles, L"{ffff00}Right-click\x1E{000001} or \x1E{ffff00}Left Ctrl\x1E")) << missiles.c_str();
    EXPECT_FALSE(contains(missiles, L"%s"));
    EXPECT_EQ(PlanetData::getPlanetTip(1, pointer), text(1695));
    const std::wstring pause = PlanetData::getPlanetTip(8, keys);
    EXPECT_TRUE(contains(pause, L"{ffff00}Esc\x1E")) << pause.c_str();
    EXPECT_EQ(PlanetData::getPlanetTip(8, pointer), L"");
    // A name holding a format goes in as it stands.
    keys.missileKeyName = L"%s%d";
    EXPECT_TRUE(contains(PlanetData::getPlanetTip(1, keys), L"{ffff00}%s%d\x1E"));
    // A stored mouse button outside the three names none.
    keys.missileMouseButton = 7;
    // The empty pair of markers after "with" is where a button name would stand.
    EXPECT_TRUE(contains(PlanetData::getPlanetTip(1, keys), L"with \x1E{ffff00}\x1E"));
}

TEST_F(PlanetDataTest, GameOverTipsChooseWithThePrivateGenerator)
{
    struct Case {
        int planet;
        int wave;
        int choices; // 0: a fixed text or none
        int firstText;
    };
    // A row with choices picks among that many texts starting at firstText; a row without choices
    // gives firstText or, when zero, an empty tip.
    const Case cases[] = {
        {1, 9, 2, 1619}, {4, 9, 2, 1619}, {8, 9, 2, 1619}, {7, 0, 3, 1615}, {7, 7, 3, 1615}, {9, 9, 2, 1621},
        {7, 9, 0, 1623}, {7, 8, 0, 0},    {1, 8, 0, 0},    {0, 9, 0, 0},    {11, 9, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.planet << "/" << c.wave);
        for (uint32_t seed : {1u, 2u, 99u}) {
            privateRandomSeed = seed;
            int expected = c.firstText;
            uint32_t after = seed;
            if (c.choices) {
                // One step of the private generator, repeated here: seed 1 gives 1 * 214013 +
                // 2531011 = 2745024, 2745024 >> 16 = 41, so with two choices the offset is 41 % 2
                // = 1, and with three it is 41 % 3 = 2.
                after = seed * 214013u + 2531011u;
                expected += static_cast<int>((after >> 16) % static_cast<uint32_t>(c.choices));
            }
            EXPECT_EQ(PlanetData::getGameOverTip(c.planet, c.wave), expected ? text(expected) : L"");
            // Where there is no choice, after stays equal to seed, so a draw in a fixed case fails
            // here.
            EXPECT_EQ(privateRandomSeed, after) << "one draw only where there is a choice";
        }
    }
}
