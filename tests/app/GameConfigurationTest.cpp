/*
 * Checks the game's configuration record: where each stored field sits, its defaults and key
 * bindings, the ten-row high-score table with its UTF-8 names, the repair of stored values out of
 * range, and the frame period, sample rate and volumes derived from them. A DETACHED config is
 * worked only through toBytes, fromBytes and validate. A plain Config uses the stored file in the
 * fixture's data directory: it loads and validates it, sets an unloadable file aside under a
 * numbered name, draws an install id once and saves again when destroyed. The last tests follow
 * how run time is counted between saves.
 */
#include "app/AppFixture.h"
#include "game/app/GameConfiguration.h"

#include <cmath>
#include <cstring>
#include <functional>

namespace {

using Config = GameConfiguration;

// One stored field: the value a setter gives it and the bytes that value
// must have at the field's offset.
struct FieldCase {
    const char* name;
    // Byte offset in the toBytes record; integers are stored little-endian, so 0x11223344 appears
    // as 44 33 22 11.
    size_t offset;
    std::vector<uint8_t> bytes;
    // Sets only the one field on a DETACHED config; every other field keeps its default.
    std::function<void(Config&)> set;
};

std::vector<FieldCase> fieldCases()
{
    // The offsets add up: each of the ten high-score rows takes 296 bytes from 88, with bDebugGame
    // at +0, a 256-byte name at +16, score at +272, level +276, difficulty +280 and time +288, so
    // the table ends at 88 + 2960 = 3048, where detail begins. Strings are zero-terminated byte
    // fields, the fifteen key slots run from 3184 to 3244, and locationDirection's three floats
    // fill 3172 to 3184.
    std::vector<FieldCase> cases = {
        {"productCode", 0, bytesOf({'A', 'B', 'C', 0}), [](Config& c) { c.productCode = L"ABC"; }},
        {"version", 32, bytesOf({'4', '.', '9', '9', 0}), [](Config& c) { c.version = L"4.99"; }},
        {"reservedText", 48, bytesOf({'r', 0}), [](Config& c) { c.reservedText = L"r"; }},
        {"installId", 80, bytesOf({0x44, 0x33, 0x22, 0x11}), [](Config& c) { c.installId = 0x11223344; }},
        {"countryCode", 84, bytesOf({'F', 'I'}), [](Config& c) { std::memcpy(c.countryCode, "FI", 2); }},
        {"reserved86", 86, bytesOf({3, 4}), [](Config& c) { std::memcpy(c.reserved86, "\x03\x04", 2); }},
        {"highScores[0].bDebugGame", 88, bytesOf({1}), [](Config& c) { c.highScores[0].bDebugGame = true; }},
        {"highScores[0].name", 88 + 16, bytesOf({'Z', 'o', 0}), [](Config& c) { c.highScores[0].name = L"Zo"; }},
        {"highScores[0].score", 88 + 272, bytesOf({0x78, 0x56, 0x34, 0x12}),
         [](Config& c) { c.highScores[0].score = 0x12345678; }},
        {"highScores[0].level", 88 + 276, bytesOf({121, 0, 0, 0}), [](Config& c) { c.highScores[0].level = 121; }},
        {"highScores[0].difficulty", 88 + 280, bytesOf({2, 0, 0, 0}),
         [](Config& c) { c.highScores[0].difficulty = 2; }},
        {"highScores[0].time", 88 + 288, bytesOf({8, 7, 6, 5, 4, 3, 2, 1}),
         [](Config& c) { c.highScores[0].time = 0x0102030405060708; }},
        {"highScores[9].name", 88 + 9 * 296 + 16, bytesOf({'Q', 0}),
         [](Config& c) { c.highScores[9].name = L"Q"; }},
        {"highScores[9].score", 88 + 9 * 296 + 272, bytesOf({0xFF, 0xFF, 0xFF, 0xFF}),
         [](Config& c) { c.highScores[9].score = -1; }},
        {"detail", 3048, bytesOf({0, 0, 0, 0}), [](Config& c) { c.detail = 0; }},
        {"maxFps", 3052, bytesOf({60, 0, 0, 0}), [](Config& c) { c.maxFps = 60; }},
        {"bFullScreen", 3056, bytesOf({0}), [](Config& c) { c.bFullScreen = false; }},
        {"bLetterbox", 3057, bytesOf({0}), [](Config& c) { c.bLetterbox = false; }},
        {"bBilinearFilter", 3058, bytesOf({0}), [](Config& c) { c.bBilinearFilter = false; }},
        {"bVSync", 3059, bytesOf({1}), [](Config& c) { c.bVSync = true; }},
        {"bShowFps", 3060, bytesOf({1}), [](Config& c) { c.bShowFps = true; }},
        {"audioQuality", 3064, bytesOf({2, 0, 0, 0}), [](Config& c) { c.audioQuality = 2; }},
        {"soundVolume", 3068, bytesOf({7, 0, 0, 0}), [](Config& c) { c.soundVolume = 7; }},
        {"musicVolume", 3072, bytesOf({9, 0, 0, 0}), [](Config& c) { c.musicVolume = 9; }},
        {"bInGameMusic", 3076, bytesOf({0}), [](Config& c) { c.bInGameMusic = false; }},
        {"bMuteAudio", 3077, bytesOf({1}), [](Config& c) { c.bMuteAudio = true; }},
        {"sensitivity", 3080, bytesOf({4, 0, 0, 0}), [](Config& c) { c.sensitivity = 4; }},
        {"dragSensitivity", 3084, bytesOf({3, 0, 0, 0}), [](Config& c) { c.dragSensitivity = 3; }},
        {"controlMethod", 3088, bytesOf({0, 0, 0, 0}), [](Config& c) { c.controlMethod = 0; }},
        {"firingMode", 3092, bytesOf({3, 0, 0, 0}), [](Config& c) { c.firingMode = 3; }},
        {"bDebugKeys", 3096, bytesOf({1}), [](Config& c) { c.bDebugKeys = true; }},
        {"bInGameHelp", 3097, bytesOf({0}), [](Config& c) { c.bInGameHelp = false; }},
        {"bAllowWingman", 3098, bytesOf({0}), [](Config& c) { c.bAllowWingman = false; }},
        {"bSatelliteAutoFire", 3099, bytesOf({1}), [](Config& c) { c.bSatelliteAutoFire = true; }},
        {"serverText", 3100, bytesOf({'s', 'v', 0}), [](Config& c) { c.serverText = L"sv"; }},
        {"bLocationSet", 3132, bytesOf({1}), [](Config& c) { c.bLocationSet = true; }},
        {"masterServer", 3136, bytesOf({2, 0, 0x1F, 0x90, 10, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}),
         [](Config& c) { std::memcpy(c.masterServer, "\x02\x00\x1F\x90\x0A\x00\x00\x01", 8); }},
        {"connectionType", 3152, bytesOf({0, 0, 0, 0}), [](Config& c) { c.connectionType = 0; }},
        {"maxPlayers", 3156, bytesOf({3, 0, 0, 0}), [](Config& c) { c.maxPlayers = 3; }},
        {"searchRange", 3160, bytesOf({7, 0, 0, 0}), [](Config& c) { c.searchRange = 7; }},
        {"serverPort", 3164, bytesOf({0x34, 0x12, 0, 0}), [](Config& c) { c.serverPort = 0x1234; }},
        {"countryIndex", 3168, bytesOf({42, 0, 0, 0}), [](Config& c) { c.countryIndex = 42; }},
        {"locationDirection", 3172, bytesOf({0, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0, 0}),
         [](Config& c) {
             c.locationDirection[0] = 0.0f;
             c.locationDirection[1] = 1.0f;
             c.locationDirection[2] = 0.0f;
         }},
        {"mouseButtons", 3244, bytesOf({2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}),
         [](Config& c) {
             c.mouseButtons[0] = 2;
             c.mouseButtons[1] = 0;
             c.mouseButtons[2] = 1;
         }},
        {"runStartTime", 3256, bytesOf({8, 7, 6, 5, 4, 3, 2, 1}),
         [](Config& c) { c.runStartTime = 0x0102030405060708; }},
        {"totalRunSeconds", 3264, bytesOf({0xE8, 0x03, 0, 0}), [](Config& c) { c.totalRunSeconds = 1000; }},
        {"bNameRequested", 3268, bytesOf({0}), [](Config& c) { c.bNameRequested = false; }},
    };
    // Each of the fifteen key slots, at 3184 + 4 * slot.
    for (int slot = 0; slot < Config::NUMKEYS; ++slot) {
        // Values above 255 check the second byte too: slot 0 stores 300 as 0x2C 0x01 0 0.
        int value = 300 + slot;
        cases.push_back({"keys", 3184 + 4 * static_cast<size_t>(slot), bytesOf({value & 0xFF, value >> 8, 0, 0}),
                         [slot, value](Config& c) { c.keys[slot] = value; }});
    }
    return cases;
}

} // namespace

TEST(GameConfigurationLayoutTest, EveryFieldSitsAtItsOffsetAndReadsBack)
{
    for (const FieldCase& f : fieldCases()) {
        SCOPED_TRACE(f.name);
        Config c(Config::DETACHED);
        f.set(c);
        std::vector<uint8_t> bytes = c.toBytes();
        ASSERT_EQ(bytes.size(), Config::STORED_SIZE);
        // Guards the slice below against reading past the record.
        ASSERT_LE(f.offset + f.bytes.size(), bytes.size());
        std::vector<uint8_t> at(bytes.begin() + f.offset, bytes.begin() + f.offset + f.bytes.size());
        EXPECT_EQ(at, f.bytes) << "at offset " << f.offset;

        // Reading the bytes into a second config and writing them out again must give the same
        // record, so every field survives the round trip.
        Config back(Config::DETACHED);
        back.fromBytes(bytes.data());
        EXPECT_TRUE(back.toBytes() == bytes);
    }
}

TEST(GameConfigurationLayoutTest, DefaultsOfTheStoredRecord)
{
    Config c(Config::DETACHED);
    std::vector<uint8_t> b = c.toBytes();
    // Both strings are read up to their zero byte, at offsets 0 and 32.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data())), "PV7Emberfeast");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 32)), "4.17at");
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 84, b.begin() + 88), bytesOf({0x2D, 0x2D, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 3136, b.begin() + 3152),
              bytesOf({2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 3160, b.begin() + 3164), bytesOf({2, 0, 0, 0}));
    // Padding stays zero.
    for (size_t off : {3061u, 3062u, 3063u, 3078u, 3079u, 3133u, 3134u, 3135u, 3269u, 3287u})
        EXPECT_EQ(b[off], 0) << off;

    // The padding bytes checked above fill the gaps after one-byte fields: 3061 to 3063 after
    // bShowFps, 3078 and 3079 after bMuteAudio, 3133 to 3135 after bLocationSet, and 3269 after
    // bNameRequested.
    EXPECT_EQ(c.detail, 1);
    EXPECT_EQ(c.maxFps, 100);
    EXPECT_TRUE(c.bFullScreen && c.bLetterbox && c.bBilinearFilter && !c.bVSync && !c.bShowFps);
    EXPECT_EQ(c.audioQuality, 1);
    EXPECT_EQ(c.soundVolume, 24);
    EXPECT_EQ(c.musicVolume, 15);
    EXPECT_TRUE(c.bInGameMusic && !c.bMuteAudio);
    EXPECT_EQ(c.sensitivity, 2);
    EXPECT_EQ(c.dragSensitivity, 1);
    EXPECT_EQ(c.controlMethod, 1);
    EXPECT_EQ(c.firingMode, 0);
    EXPECT_TRUE(!c.bDebugKeys && c.bInGameHelp && c.bAllowWingman && !c.bSatelliteAutoFire);
    EXPECT_EQ(c.connectionType, 2);
    EXPECT_EQ(c.maxPlayers, 4);
    EXPECT_EQ(c.locationDirection[2], -1.0f);
    EXPECT_TRUE(c.bNameRequested);
    EXPECT_EQ(c.installId, 0u) << "drawn by the first load, not by the defaults";
}

TEST(GameConfigurationLayoutTest, DefaultKeyBindings)
{
    struct Row {
        int action;
        int player1;
        int player2;
    };
    const Row rows[] = {
        {Config::KEY_LEFT, 203, 30},    {Config::KEY_RIGHT, 205, 32},     {Config::KEY_UP, 200, 17},
        {Config::KEY_DOWN, 208, 31},    {Config::KEY_FIRE, 57, 42},       {Config::KEY_SATELLITE, 50, 29},
        {Config::KEY_MISSILE, 28, 56},
    };
    // getKey takes an action and a player, 0 or 1; KEY_CHAT has a single slot and is read from
    // keys directly.
    Config c(Config::DETACHED);
    for (const Row& r : rows) {
        EXPECT_EQ(c.getKey(r.action, 0), r.player1) << r.action;
        EXPECT_EQ(c.getKey(r.action, 1), r.player2) << r.action;
    }
    EXPECT_EQ(c.keys[Config::KEY_CHAT], 20);
    EXPECT_EQ(c.mouseButtons[Config::MOUSE_FIRE], 0);
    EXPECT_EQ(c.mouseButtons[Config::MOUSE_SATELLITE], 1);
    EXPECT_EQ(c.mouseButtons[Config::MOUSE_MISSILE], 2);
}

TEST(HighScoreTest, ResetGivesTenDescendingRows)
{
    Config c(Config::DETACHED);
    // Taken before the reset, so every row's time must be at least this.
    int64_t before = Config::now();
    c.resetHighScores();
    for (int row = 0; row < Config::NUMHIGHSCORES; ++row) {
        const HIGHSCOREENTRY& e = c.highScores[row];
        // Row 0 scores 100000 and each row drops 10000, down to 10000 in row 9; levels run from 10
        // down to 1.
        EXPECT_EQ(e.score, 100000 - 10000 * row);
        EXPECT_EQ(e.level, 10 - row);
        EXPECT_EQ(e.difficulty, 0);
        EXPECT_FALSE(e.bDebugGame);
        EXPECT_EQ(e.name.bytes[0], 0);
        EXPECT_GE(e.time, before);
    }
}

TEST(HighScoreTest, InsertionFindsTheRowAndPlacesTiesBelow)
{
    struct Case {
        int32_t score;
        int row;
    };
    // With rows at 100000 down to 10000, a score equal to a row goes below it: 100000 lands in row
    // 1, 20000 (row 8's score) in row 9, and 10000 (the last row's) does not enter, giving -1.
    const Case cases[] = {
        {100001, 0}, // above all: every row moves down, the old last row is dropped
        {100000, 1}, // equal to row 0: below it
        {95000, 1},  {20000, 9}, // equal to row 8: below it, into the last row
        {10001, 9},  {10000, -1}, // equal to the last row: does not enter
        {5, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.score);
        Config c(Config::DETACHED);
        std::vector<int32_t> before;
        for (const HIGHSCOREENTRY& e : c.highScores)
            before.push_back(e.score);

        // true as the fourth argument stores bDebugGame false, as the checks below expect; the
        // next test shows false storing true.
        int row = c.insertHighScore(k.score, 58, 1, true, L"Ada");
        EXPECT_EQ(row, k.row);

        std::vector<int32_t> expected = before;
        // A row that enters is inserted at its index and the old last row falls off the end.
        if (k.row >= 0) {
            expected.insert(expected.begin() + k.row, k.score);
            expected.pop_back();
            EXPECT_EQ(c.highScores[row].name.toWide(), L"Ada");
            EXPECT_EQ(c.highScores[row].level, 58);
            EXPECT_EQ(c.highScores[row].difficulty, 1);
            EXPECT_FALSE(c.highScores[row].bDebugGame);
        }
        std::vector<int32_t> after;
        for (const HIGHSCOREENTRY& e : c.highScores)
            after.push_back(e.score);
        EXPECT_EQ(after, expected);
    }
}

TEST(HighScoreTest, EqualScoresKeepTheirOrderOfArrivalAndMarkDebugGames)
{
    Config c(Config::DETACHED);
    ASSERT_EQ(c.highScores[5].score, 50000);
    // Row 5 holds 50000, so the first equal score goes to row 6 and the later one to row 7 below
    // it; the old rows 6 and 7 move down to 8 and 9, and the old rows 8 and 9 are dropped.
    EXPECT_EQ(c.insertHighScore(50000, 5, 0, true, L"first"), 6);
    EXPECT_EQ(c.insertHighScore(50000, 5, 0, false, L"second"), 7);
    EXPECT_EQ(c.highScores[5].name.toWide(), L"") << "the older equal row stays above both";
    EXPECT_EQ(c.highScores[6].name.toWide(), L"first");
    EXPECT_FALSE(c.highScores[6].bDebugGame);
    EXPECT_EQ(c.highScores[7].name.toWide(), L"second");
    EXPECT_TRUE(c.highScores[7].bDebugGame);
    EXPECT_EQ(c.highScores[8].score, 40000);
    EXPECT_EQ(c.highScores[9].score, 30000);
}

TEST(HighScoreTest, NamesAreCutToWholeCharactersWithin255Bytes)
{
    struct Case {
        const char* what;
        std::wstring name;
        size_t bytes; // UTF-8 bytes kept
        size_t characters;
    };
    // The name field keeps at most 255 bytes before its zero, in whole characters: 127 two-byte
    // characters are 254 bytes, 85 three-byte ones 255, and 63 four-byte ones 252, since a 64th
    // would need 256. 254 ASCII letters plus a two-byte character would need 256, so that
    // character goes, while 253 plus one fits at exactly 255.
    const Case cases[] = {
        {"300 ASCII", std::wstring(300, L'a'), 255, 255},
        {"two-byte", std::wstring(200, L'\u00E9'), 254, 127},
        {"three-byte", std::wstring(100, L'\u20AC'), 255, 85},
        {"four-byte", std::wstring(70, L'\U0001F600'), 252, 63},
        {"two-byte at the edge", std::wstring(254, L'a') + L'\u00E9', 254, 254},
        {"fits exactly", std::wstring(253, L'a') + L'\u00E9', 255, 254},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Config c(Config::DETACHED);
        // 200000 is above every default row, so the name lands in row 0.
        int row = c.insertHighScore(200000, 1, 0, true, k.name);
        ASSERT_EQ(row, 0);
        const FixedUTF8String<256>& n = c.highScores[0].name;
        EXPECT_EQ(strnlen(n.bytes, 256), k.bytes);
        std::wstring back = n.toWide();
        EXPECT_EQ(back.size(), k.characters);
        // What remains must read back as the front of the given name.
        EXPECT_TRUE(back == k.name.substr(0, k.characters));
    }
}

TEST(GameConfigurationTest, UnbindingAKeyClearsEverySlotThatUsesIt)
{
    Config c(Config::DETACHED);
    c.keys[Config::KEY_CHAT] = 57; // also player 1's fire
    // Every slot holding 57 is cleared to 0; slots with other codes, such as player 2's fire, keep
    // theirs.
    c.unbindKey(57);
    EXPECT_EQ(c.getKey(Config::KEY_FIRE, 0), 0);
    EXPECT_EQ(c.keys[Config::KEY_CHAT], 0);
    EXPECT_EQ(c.getKey(Config::KEY_FIRE, 1), 42);
    EXPECT_EQ(c.getKey(Config::KEY_LEFT, 0), 203);
}

namespace {

// A stored value outside its domain and what validation makes of it.
struct DomainCase {
    const char* what;
    // Puts one stored value outside its domain on a DETACHED config.
    std::function<void(Config&)> damage;
    // Checks the value validate left after the stored round trip.
    std::function<bool(const Config&)> repaired;
};

} // namespace

TEST(GameConfigurationTest, ValidationBringsEveryStoredValueIntoItsDomain)
{
    // Most numbers are clamped to the nearer end of their range: audioQuality 7 becomes 2, maxFps
    // 0 or INT32_MIN becomes 25 and 100000 becomes 125, maxPlayers 0 becomes 2. Detail and the
    // mouse buttons go back to their defaults instead, and a key outside the control codes becomes
    // 0. A string with no zero byte is cut to 31 bytes, a name is cut back to a whole character,
    // and a zero or NaN direction becomes (0, 0, -1), while (3, 0, 4) is scaled to unit length,
    // (0.6, 0, 0.8).
    const DomainCase cases[] = {
        {"audioQuality high", [](Config& c) { c.audioQuality = 7; }, [](const Config& c) { return c.audioQuality == 2; }},
        {"audioQuality negative", [](Config& c) { c.audioQuality = -1; },
         [](const Config& c) { return c.audioQuality == 0; }},
        {"maxFps 0", [](Config& c) { c.maxFps = 0; }, [](const Config& c) { return c.maxFps == 25; }},
        {"maxFps huge", [](Config& c) { c.maxFps = 100000; }, [](const Config& c) { return c.maxFps == 125; }},
        {"maxFps negative", [](Config& c) { c.maxFps = INT32_MIN; }, [](const Config& c) { return c.maxFps == 25; }},
        {"detail", [](Config& c) { c.detail = 9; }, [](const Config& c) { return c.detail == 1; }},
        {"soundVolume", [](Config& c) { c.soundVolume = 99; }, [](const Config& c) { return c.soundVolume == 24; }},
        {"musicVolume", [](Config& c) { c.musicVolume = -3; }, [](const Config& c) { return c.musicVolume == 0; }},
        {"sensitivity", [](Config& c) { c.sensitivity = 5; }, [](const Config& c) { return c.sensitivity == 4; }},
        {"dragSensitivity", [](Config& c) { c.dragSensitivity = -2; },
         [](const Config& c) { return c.dragSensitivity == 0; }},
        {"controlMethod", [](Config& c) { c.controlMethod = 2; }, [](const Config& c) { return c.controlMethod == 1; }},
        {"firingMode", [](Config& c) { c.firingMode = 4; }, [](const Config& c) { return c.firingMode == 3; }},
        {"connectionType", [](Config& c) { c.connectionType = 4; },
         [](const Config& c) { return c.connectionType == 3; }},
        {"maxPlayers", [](Config& c) { c.maxPlayers = 0; }, [](const Config& c) { return c.maxPlayers == 2; }},
        {"serverPort", [](Config& c) { c.serverPort = -1; }, [](const Config& c) { return c.serverPort == 0; }},
        {"countryIndex", [](Config& c) { c.countryIndex = -5; }, [](const Config& c) { return c.countryIndex == 0; }},
        {"key beyond the controls", [](Config& c) { c.keys[3] = 456; }, [](const Config& c) { return c.keys[3] == 0; }},
        {"key negative", [](Config& c) { c.keys[14] = -1; }, [](const Config& c) { return c.keys[14] == 0; }},
        {"mouse button", [](Config& c) { c.mouseButtons[1] = 3; },
         [](const Config& c) { return c.mouseButtons[1] == 1; }},
        {"mouse button negative", [](Config& c) { c.mouseButtons[2] = -7; },
         [](const Config& c) { return c.mouseButtons[2] == 2; }},
        {"product code without its zero", [](Config& c) { std::memset(c.productCode.bytes, 'A', 32); },
         [](const Config& c) { return strnlen(c.productCode.bytes, 32) == 31; }},
        {"server text without its zero", [](Config& c) { std::memset(c.serverText.bytes, 'x', 32); },
         [](const Config& c) { return strnlen(c.serverText.bytes, 32) == 31; }},
        {"high-score name cut inside a character",
         [](Config& c) {
             std::memset(c.highScores[4].name.bytes, 'a', 256);
             std::memcpy(c.highScores[4].name.bytes + 254, "\xC3\xA9", 2); // é in the last two bytes
         },
         [](const Config& c) { return c.highScores[4].name.toWide() == std::wstring(254, L'a'); }},
        {"high-score difficulty", [](Config& c) { c.highScores[2].difficulty = 3; },
         [](const Config& c) { return c.highScores[2].difficulty == 2; }},
        {"high-score level 0", [](Config& c) { c.highScores[2].level = 0; },
         [](const Config& c) { return c.highScores[2].level == 1; }},
        {"high-score level beyond a win", [](Config& c) { c.highScores[2].level = 500; },
         [](const Config& c) { return c.highScores[2].level == 121; }},
        {"direction zero",
         [](Config& c) { c.locationDirection[0] = c.locationDirection[1] = c.locationDirection[2] = 0.0f; },
         [](const Config& c) {
             return c.locationDirection[0] == 0.0f && c.locationDirection[1] == 0.0f &&
                    c.locationDirection[2] == -1.0f;
         }},
        {"direction not a number", [](Config& c) { c.locationDirection[1] = NAN; },
         [](const Config& c) { return c.locationDirection[2] == -1.0f && c.locationDirection[1] == 0.0f; }},
        {"direction not unit",
         [](Config& c) {
             c.locationDirection[0] = 3.0f;
             c.locationDirection[1] = 0.0f;
             c.locationDirection[2] = 4.0f;
         },
         [](const Config& c) {
             return std::fabs(c.locationDirection[0] - 0.6f) < 1e-6f && std::fabs(c.locationDirection[2] - 0.8f) < 1e-6f;
         }},
        {"master server of another family", [](Config& c) { c.masterServer[0] = 23; },
         [](const Config& c) { return c.masterServer[0] == 2 && c.masterServer[2] == 0; }},
    };
    for (const DomainCase& k : cases) {
        SCOPED_TRACE(k.what);
        Config c(Config::DETACHED);
        k.damage(c);
        // The damage goes through toBytes and fromBytes, so validate sees it in the form it would
        // arrive in from the stored file.
        Config stored(Config::DETACHED);
        stored.fromBytes(c.toBytes().data());
        // validate returns at least 1 when it had something to repair and 0 when it had nothing.
        EXPECT_GE(stored.validate(), 1);
        EXPECT_TRUE(k.repaired(stored));
        EXPECT_EQ(stored.validate(), 0) << "a repaired record needs no second repair";
    }
}

TEST(GameConfigurationTest, ValidRecordsAreLeftAsTheyAre)
{
    // Each value sits at the edge of its domain: maxFps 125, key 455, audioQuality 0, and a high
    // score at level 121 and difficulty 2 with a non-ASCII name.
    Config c(Config::DETACHED);
    c.maxFps = 125;
    c.keys[0] = 455; // the last mouse control
    c.audioQuality = 0;
    c.insertHighScore(123456, 121, 2, true, L"\u00C9lodie");
    std::vector<uint8_t> bytes = c.toBytes();
    Config stored(Config::DETACHED);
    stored.fromBytes(bytes.data());
    EXPECT_EQ(stored.validate(), 0);
    // Nothing was changed: the bytes after validation are identical.
    EXPECT_TRUE(stored.toBytes() == bytes);
}

TEST(GameConfigurationTest, AppliedValuesStayUsableWhateverTheFieldsHold)
{
    Config c(Config::DETACHED);
    // The frame period is 1 / maxFps, 0.01 at the default 100, and a maxFps of 0 or -40 gives 1 /
    // 25.
    EXPECT_DOUBLE_EQ(c.getFramePeriod(), 0.01);
    c.maxFps = 0; // an options screen could leave it so: never divided by
    EXPECT_DOUBLE_EQ(c.getFramePeriod(), 1.0 / 25);
    c.maxFps = -40;
    EXPECT_DOUBLE_EQ(c.getFramePeriod(), 1.0 / 25);

    // Quality -1 to 3 maps as if clamped to 0..2: -1 and 0 give 11025, 1 gives 22050, 2 and 3 give
    // 44100.
    const int32_t rates[] = {11025, 11025, 22050, 44100, 44100};
    for (int q = -1; q <= 3; ++q) {
        c.audioQuality = q;
        EXPECT_EQ(c.getSampleRate(), rates[q + 1]) << q;
    }

    // Volumes scale 24 steps to 10000: sound 24 gives 10000, music 15 gives 15 x 10000 / 24 =
    // 6250, sound 1 gives 416.67 cut to 416, and music 99 stays at 10000. Muting gives 0 for both.
    c.soundVolume = 24;
    c.musicVolume = 15;
    EXPECT_EQ(c.getSampleGlobalVolume(), 10000);
    EXPECT_EQ(c.getMusicGlobalVolume(), 6250);
    c.soundVolume = 1;
    EXPECT_EQ(c.getSampleGlobalVolume(), 416) << "truncated toward zero";
    c.musicVolume = 99;
    EXPECT_EQ(c.getMusicGlobalVolume(), 10000);
    c.bMuteAudio = true;
    EXPECT_EQ(c.getSampleGlobalVolume(), 0);
    EXPECT_EQ(c.getMusicGlobalVolume(), 0);
}

// ---- The stored file ------------------------------------------------------

using GameConfigurationFileTest = AppFixture;

TEST_F(GameConfigurationFileTest, AFreshInstallationGetsDefaultsAnInstallIdAndAFile)
{
    uint32_t id;
    {
        // A fresh installation starts from defaults and draws a nonzero install id.
        Config c;
        EXPECT_NE(c.installId, 0u);
        EXPECT_EQ(c.highScores[0].score, 100000);
        EXPECT_EQ(c.highScores[9].score, 10000);
        // The first save creates the .hst file checked next.
        EXPECT_TRUE(c.addRunTimeAndSave());
        EXPECT_TRUE(dataFileExists(L"PV7Emberfeast.hst"));
        id = c.installId;
        c.maxFps = 60;
        // Changed after the last explicit save, so only the destructor at the end of the block can
        // store them.
        c.insertHighScore(777777, 12, 2, true, L"Grace");
    }
    Config again;
    EXPECT_EQ(again.installId, id) << "drawn once, then kept";
    EXPECT_EQ(again.maxFps, 60) << "saved by the destructor";
    EXPECT_EQ(again.highScores[0].name.toWide(), L"Grace");
    // Nothing was set aside, since every load in this test succeeds.
    EXPECT_FALSE(dataFileExists(L"PV7Emberfeast.hst.unreadable"));
}

TEST_F(GameConfigurationFileTest, AStoredFileIsValidatedOnLoad)
{
    Config c(Config::DETACHED);
    c.maxFps = 0;
    c.audioQuality = 9;
    c.keys[0] = 70000;
    c.installId = 1234;
    // writeRecord stores the record as a file, so the load reaches validate, which repairs maxFps,
    // audioQuality and the key while keeping installId 1234.
    writeRecord(L"PV7Emberfeast.hst", c.toBytes());

    Config loaded;
    EXPECT_EQ(loaded.maxFps, 25);
    EXPECT_EQ(loaded.audioQuality, 2);
    EXPECT_EQ(loaded.keys[0], 0);
    EXPECT_EQ(loaded.installId, 1234u);
    EXPECT_TRUE(std::isfinite(loaded.getFramePeriod()));
    EXPECT_TRUE(logHas("GameConfiguration::validate(): Stored maxFps 0 is out of range; using 25."));
}

TEST_F(GameConfigurationFileTest, AFileThatDoesNotLoadIsSetAsideBeforeDefaultsAreSaved)
{
    Config stored(Config::DETACHED);
    stored.maxFps = 40;
    const std::vector<uint8_t> record = stored.toBytes();

    struct Case {
        const char* what;
        std::function<void(GameConfigurationFileTest&)> write;
    };
    // Each way a file can fail to load: a flipped byte in the middle, a record written for another
    // version, one byte short, text that is not a save block, and an empty file.
    const Case cases[] = {
        {"a damaged byte",
         [&](GameConfigurationFileTest& t) {
             t.writeRecord(L"PV7Emberfeast.hst", record);
             std::string b = readFileBytes(t.dataFile(L"PV7Emberfeast.hst"));
             b[b.size() / 2] ^= 0x10;
             writeFileBytes(t.dataFile(L"PV7Emberfeast.hst"), b);
         }},
        {"another version", [&](GameConfigurationFileTest& t) { t.writeRecord(L"PV7Emberfeast.hst", record, L"4.16at"); }},
        {"another size",
         [&](GameConfigurationFileTest& t) {
             std::vector<uint8_t> shorter(record.begin(), record.end() - 1);
             t.writeRecord(L"PV7Emberfeast.hst", shorter);
         }},
        {"not a save block", [](GameConfigurationFileTest& t) { writeFileBytes(t.dataFile(L"PV7Emberfeast.hst"), "junk"); }},
        {"empty", [](GameConfigurationFileTest& t) { writeFileBytes(t.dataFile(L"PV7Emberfeast.hst"), ""); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The previous case's set-aside file is removed, so each case expects its copy under the
        // plain .unreadable name.
        std::filesystem::remove(dataFile(L"PV7Emberfeast.hst.unreadable"));
        k.write(*this);
        // Read before the load, to compare with the set-aside copy afterwards.
        const std::string original = readFileBytes(dataFile(L"PV7Emberfeast.hst"));
        {
            // Loading falls back to defaults and moves the old file aside unchanged; the
            // destructor then saves the defaults as a new file.
            Config c;
            EXPECT_EQ(c.maxFps, 100) << "defaults";
            ASSERT_TRUE(dataFileExists(L"PV7Emberfeast.hst.unreadable"));
            EXPECT_TRUE(readFileBytes(dataFile(L"PV7Emberfeast.hst.unreadable")) == original);
        }
        // The new file loads, so nothing is set aside again under .unreadable1.
        Config reloaded;
        EXPECT_EQ(reloaded.maxFps, 100);
        EXPECT_FALSE(dataFileExists(L"PV7Emberfeast.hst.unreadable1")) << "the new file loads";
    }
    EXPECT_TRUE(logHas("StoredRecordFile::setAside(): '" + wideToUtf8(dataPath) +
                       "PV7Emberfeast.hst' does not load; kept as '"));
}

TEST_F(GameConfigurationFileTest, AnOlderSetAsideFileIsNeverReplaced)
{
    writeFileBytes(dataFile(L"PV7Emberfeast.hst"), "first");
    { Config c; }
    writeFileBytes(dataFile(L"PV7Emberfeast.hst"), "second");
    { Config c; }
    EXPECT_EQ(readFileBytes(dataFile(L"PV7Emberfeast.hst.unreadable")), "first");
    EXPECT_EQ(readFileBytes(dataFile(L"PV7Emberfeast.hst.unreadable1")), "second");
}

TEST_F(GameConfigurationFileTest, AFileThatCannotBeSetAsideIsNeverWrittenOver)
{
    writeFileBytes(dataFile(L"PV7Emberfeast.hst"), "precious");
    writeFileBytes(dataFile(L"PV7Emberfeast.hst.unreadable"), "x");
    // With .unreadable and .unreadable1 to .unreadable99 all taken, the file cannot be set aside,
    // so the config uses defaults and its save reports false instead of writing over it.
    for (int n = 1; n < 100; ++n)
        writeFileBytes(dataFile(L"PV7Emberfeast.hst.unreadable" + std::to_wstring(n)), "x");
    {
        Config c;
        EXPECT_EQ(c.maxFps, 100);
        EXPECT_FALSE(c.addRunTimeAndSave());
    }
    EXPECT_EQ(readFileBytes(dataFile(L"PV7Emberfeast.hst")), "precious");
    EXPECT_TRUE(logHas("cannot be set aside; it will not be written over."));
}

TEST_F(GameConfigurationFileTest, AStartTimeInTheFutureIsKeptAndAddsNoTime)
{
    Config c(Config::DETACHED);
    // A start 1000000 seconds ahead of now, with 500 seconds already counted.
    const int64_t future = Config::now() + 1000000;
    c.runStartTime = future;
    c.totalRunSeconds = 500;
    writeRecord(L"PV7Emberfeast.hst", c.toBytes());

    Config loaded;
    EXPECT_EQ(loaded.runStartTime, future);
    // The save succeeds but, with the start still ahead of now, adds nothing to the 500 seconds.
    EXPECT_TRUE(loaded.addRunTimeAndSave());
    EXPECT_EQ(loaded.totalRunSeconds, 500);
}

TEST_F(GameConfigurationFileTest, RunTimeIsAddedOnce)
{
    Config c;
    // A start 50 seconds back and 10 seconds already counted must give at least 60 after the first
    // save.
    int64_t start = Config::now() - 50;
    c.runStartTime = start;
    c.totalRunSeconds = 10;
    EXPECT_TRUE(c.addRunTimeAndSave());
    EXPECT_GE(c.totalRunSeconds, 60);
    int32_t total = c.totalRunSeconds;
    // The second save may add only the seconds that passed since the first, not the 50 again.
    EXPECT_TRUE(c.addRunTimeAndSave());
    EXPECT_LE(c.totalRunSeconds, total + 5) << "the counted seconds are not counted again";
}

TEST_F(GameConfigurationFileTest, ALoadedStartTimeInThePastBecomesNow)
{
    Config c(Config::DETACHED);
    // A start at 1000, long past, is replaced by the current time when the file is loaded.
    c.runStartTime = 1000;
    writeRecord(L"PV7Emberfeast.hst", c.toBytes());
    // Taken before the load, so the loaded start must be at least this.
    int64_t before = Config::now();
    Config loaded;
    EXPECT_GE(loaded.runStartTime, before);
}
