/*
 * Checks the stored byte layout of GameStatistics, ProfileData and the ProfileManager record field
 * by field, then drives ProfileManager against the test's data folder: creating, deleting,
 * renaming, validating, loading, setting aside a damaged file and importing files of older
 * versions. The layout tests fill a record through a setter, write it with write(), compare the
 * bytes at each offset with the little-endian forms from le32 and le64, and read them back with
 * read(). The manager tests rely on AppFixture's data folder and on writeRecord to place a file of
 * this or an older version. A ProfileManager built without DETACHED loads that file when it is
 * made. The scoped blocks rely on the manager writing its file when it is destroyed, so that the
 * next manager loads what they left.
 */
#include "app/AppFixture.h"
#include "game/app/GameStatistics.h"
#include "game/app/ProfileManager.h"
#include "game/app/StoredBytes.h"

#include <climits>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <zlib.h>

namespace {

// One stored field: the value a setter gives it and the bytes that value
// must have at the field's offset.
template <class Record>
struct FieldCase {
    const char* name;
    size_t offset;
    // The bytes expected at the offset; their count is how many bytes the case compares.
    std::vector<uint8_t> bytes;
    std::function<void(Record&)> set;
};

// Splits v into four bytes, least significant first: 0x01020304 gives 04 03 02 01.
std::vector<uint8_t> le32(uint32_t v)
{
    return bytesOf({int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF), int(v >> 24)});
}

std::vector<uint8_t> le64(uint64_t v)
{
    // The low 32 bits come first, which makes this the 64-bit little-endian form: 99 gives 63
    // followed by seven zero bytes.
    std::vector<uint8_t> b = le32(static_cast<uint32_t>(v));
    std::vector<uint8_t> hi = le32(static_cast<uint32_t>(v >> 32));
    b.insert(b.end(), hi.begin(), hi.end());
    return b;
}

std::vector<uint8_t> slice(const std::vector<uint8_t>& b, size_t offset, size_t count)
{
    // The caller keeps offset + count within b; nothing here checks it.
    return std::vector<uint8_t>(b.begin() + offset, b.begin() + offset + count);
}

std::vector<uint8_t> statsBytes(const GameStatistics& s)
{
    // Sized to STORED_SIZE so that write fills exactly one record.
    std::vector<uint8_t> b(GameStatistics::STORED_SIZE);
    s.write(b.data());
    return b;
}

std::vector<uint8_t> profileBytes(const ProfileData& p)
{
    std::vector<uint8_t> b(ProfileData::STORED_SIZE);
    p.write(b.data());
    return b;
}

} // namespace

TEST(GameStatisticsLayoutTest, EveryFieldSitsAtItsOffsetAndReadsBack)
{
    using S = GameStatistics;
    const double seconds = 12.5;
    // The double's raw IEEE bits, so that time's stored bytes compare like an integer's.
    const uint64_t secondsBits = std::bit_cast<uint64_t>(seconds);
    // The layout is 25 eight-byte fields from 0 to 192 with time at 40, then ten int32 weapon
    // times from 200 (the last at 200 + 4 × 9 = 236), the sample count at 240, and the two double
    // sums at 248 and 256.
    std::vector<FieldCase<S>> cases = {
        {"score", 0, le64(1001), [](S& s) { s.score = 1001; }},
        {"scoreBillions", 8, le64(2), [](S& s) { s.scoreBillions = 2; }},
        {"missionsFlown", 16, le64(3), [](S& s) { s.missionsFlown = 3; }},
        {"missionsCompleted", 24, le64(4), [](S& s) { s.missionsCompleted = 4; }},
        {"wavesFlown", 32, le64(5), [](S& s) { s.wavesFlown = 5; }},
        {"time", 40, le64(secondsBits), [=](S& s) { s.time = seconds; }},
        {"shotsFired", 48, le64(7), [](S& s) { s.shotsFired = 7; }},
        {"shotsImpacted", 56, le64(8), [](S& s) { s.shotsImpacted = 8; }},
        {"satelliteShotsFired", 64, le64(9), [](S& s) { s.satelliteShotsFired = 9; }},
        {"missilesUsed", 72, le64(10), [](S& s) { s.missilesUsed = 10; }},
        {"livesLost", 80, le64(11), [](S& s) { s.livesLost = 11; }},
        {"powerupsSpawned", 88, le64(12), [](S& s) { s.powerupsSpawned = 12; }},
        {"powerupsCollected", 96, le64(13), [](S& s) { s.powerupsCollected = 13; }},
        {"foodSpawned", 104, le64(14), [](S& s) { s.foodSpawned = 14; }},
        {"foodCollected", 112, le64(15), [](S& s) { s.foodCollected = 15; }},
        {"coinsSpawned", 120, le64(16), [](S& s) { s.coinsSpawned = 16; }},
        {"coinsCollected", 128, le64(17), [](S& s) { s.coinsCollected = 17; }},
        {"keysAvailable", 136, le64(18), [](S& s) { s.keysAvailable = 18; }},
        {"keysSpawned", 144, le64(19), [](S& s) { s.keysSpawned = 19; }},
        {"keysCollected", 152, le64(20), [](S& s) { s.keysCollected = 20; }},
        {"enemiesSpawned", 160, le64(21), [](S& s) { s.enemiesSpawned = 21; }},
        {"enemiesKilled", 168, le64(22), [](S& s) { s.enemiesKilled = 22; }},
        {"enemyHealthSpawned", 176, le64(23), [](S& s) { s.enemyHealthSpawned = 23; }},
        {"enemyDamageDealt", 184, le64(24), [](S& s) { s.enemyDamageDealt = 24; }},
        {"largestMultikill", 192, le64(25), [](S& s) { s.largestMultikill = 25; }},
        {"negative counter", 0, bytesOf({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}), [](S& s) { s.score = -1; }},
        {"weaponSeconds[0]", 200, le32(26), [](S& s) { s.weaponSeconds[0] = 26; }},
        {"weaponSeconds[9]", 236, le32(27), [](S& s) { s.weaponSeconds[9] = 27; }},
        {"weaponSampleCount", 240, le32(28), [](S& s) { s.weaponSampleCount = 28; }},
        {"frameRateSum", 248, le64(std::bit_cast<uint64_t>(60.0)), [](S& s) { s.frameRateSum = 60.0; }},
        {"powerLevelSum", 256, le64(std::bit_cast<uint64_t>(3.0)), [](S& s) { s.powerLevelSum = 3.0; }},
    };
    for (const auto& f : cases) {
        SCOPED_TRACE(f.name);
        S s;
        f.set(s);
        std::vector<uint8_t> b = statsBytes(s);
        EXPECT_EQ(slice(b, f.offset, f.bytes.size()), f.bytes);
        S back;
        back.read(b.data());
        // Reading back must give an equal record, so every field is checked in both directions.
        EXPECT_TRUE(back == s);
    }
    // A default record writes as all zero bytes.
    EXPECT_TRUE(statsBytes(S()) == std::vector<uint8_t>(S::STORED_SIZE, 0));
}

TEST(GameStatisticsTest, AStoredRecordWithANegativeCounterOrSumOrAnInfiniteSumIsNotSound)
{
    using S = GameStatistics;
    // In the control every field is non-negative and finite; each case spoils exactly one field of
    // a copy of it.
    S sound;
    sound.score = 500;
    sound.time = 30.0;
    for (int w = 0; w < S::NUMWEAPONS; ++w)
        sound.weaponSeconds[w] = w + 1;
    sound.weaponSampleCount = 40;
    sound.frameRateSum = 2400.0;
    sound.powerLevelSum = 80.0;
    struct Case {
        std::string what;
        std::function<void(S&)> spoil;
    };
    std::vector<Case> cases = {
        {"weaponSampleCount -1", [](S& s) { s.weaponSampleCount = -1; }},
        {"weaponSampleCount at the 32-bit floor", [](S& s) { s.weaponSampleCount = INT32_MIN; }},
        {"score -1", [](S& s) { s.score = -1; }},
        {"largestMultikill -1", [](S& s) { s.largestMultikill = -1; }},
        {"time -1", [](S& s) { s.time = -1.0; }},
        {"frameRateSum NaN", [](S& s) { s.frameRateSum = std::numeric_limits<double>::quiet_NaN(); }},
        {"powerLevelSum infinite", [](S& s) { s.powerLevelSum = std::numeric_limits<double>::infinity(); }},
    };
    // One more case per weapon, so every weaponSeconds entry is checked on its own.
    for (int w = 0; w < S::NUMWEAPONS; ++w)
        cases.push_back({"weaponSeconds[" + std::to_string(w) + "] -1", [w](S& s) { s.weaponSeconds[w] = -1; }});
    S back;
    // Soundness is judged after a write and a read, as it would be for a loaded record.
    back.read(statsBytes(sound).data());
    EXPECT_TRUE(back.isSound()) << "the control";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        S spoilt = sound;
        c.spoil(spoilt);
        back.read(statsBytes(spoilt).data());
        EXPECT_FALSE(back.isSound());
    }
}

TEST(ProfileDataLayoutTest, EveryFieldSitsAtItsOffsetAndReadsBack)
{
    using P = ProfileData;
    // A ProfileData record holds a 256-byte name, the id at 256, the crc at 260, and lifetime
    // statistics of 264 bytes at 264. Then come 363 wave records of 264 bytes from 528, ending at
    // 528 + 363 × 264 = 96360, where the keys start. Wave 57 of difficulty 1 is record 121 + 57,
    // so there are 121 waves per difficulty.
    std::vector<FieldCase<P>> cases = {
        {"name", 0, bytesOf({'A', 'd', 'a', 0}), [](P& p) { p.setName(L"Ada"); }},
        {"profileId", 256, le32(0xA1B2C3D4), [](P& p) { p.profileId = 0xA1B2C3D4; }},
        {"productCrc", 260, le32(0x01020304), [](P& p) { p.productCrc = 0x01020304; }},
        {"lifetimeStats", 264, le64(99), [](P& p) { p.lifetimeStats.score = 99; }},
        {"lifetimeStats end", 264 + 256, le64(std::bit_cast<uint64_t>(2.0)),
         [](P& p) { p.lifetimeStats.powerLevelSum = 2.0; }},
        {"waveStats[0]", 528, le64(5), [](P& p) { p.waveStats[0].score = 5; }},
        {"waveStats[difficulty 1, wave 57]", 528 + (121 + 57) * 264 + 168, le64(6),
         [](P& p) { p.waveStats[121 + 57].enemiesKilled = 6; }},
        {"waveStats[362]", 528 + 362 * 264 + 192, le64(7), [](P& p) { p.waveStats[362].largestMultikill = 7; }},
        {"keys", 96360, le32(12), [](P& p) { p.keys = 12; }},
        {"medals[0]", 96364, le32(1), [](P& p) { p.medals[0] = 1; }},
        {"medals[14]", 96364 + 56, le32(3), [](P& p) { p.medals[14] = 3; }},
        {"bUnlocked[0]", 96424, bytesOf({1}), [](P& p) { p.bUnlocked[0] = true; }},
        {"bUnlocked[19]", 96443, bytesOf({1}), [](P& p) { p.bUnlocked[19] = true; }},
        {"enabled[0]", 96444, le32(1), [](P& p) { p.enabled[0] = 1; }},
        {"enabled[19]", 96444 + 76, le32(1), [](P& p) { p.enabled[19] = 1; }},
        {"difficulty", 96524, le32(2), [](P& p) { p.difficulty = 2; }},
        {"bHasSavedGame[0]", 96528, bytesOf({1, 0, 0, 0}), [](P& p) { p.bHasSavedGame[0] = true; }},
        {"bHasSavedGame[1]", 96528, bytesOf({0, 1, 0, 0}), [](P& p) { p.bHasSavedGame[1] = true; }},
        {"carriedLives", 96532, le32(4), [](P& p) { p.carriedLives = 4; }},
        {"carriedPowerLevel", 96536, le32(11), [](P& p) { p.carriedPowerLevel = 11; }},
        {"reserved", 96540, le32(0), [](P& p) { p.reserved = 0; }},
    };
    // After the keys come 15 int32 medals, 20 one-byte unlock flags from 96424, 20 int32 enabled
    // values from 96444, the difficulty at 96524, two saved-game flag bytes in the four at 96528,
    // and three int32 fields up to 96544.
    for (const auto& f : cases) {
        SCOPED_TRACE(f.name);
        P p;
        f.set(p);
        std::vector<uint8_t> b = profileBytes(p);
        ASSERT_EQ(b.size(), 96544u);
        EXPECT_EQ(slice(b, f.offset, f.bytes.size()), f.bytes);
        P back;
        back.read(b.data());
        // The comparison goes through the bytes, so the round trip must reproduce the record
        // exactly, padding included.
        EXPECT_TRUE(profileBytes(back) == b);
    }
}

TEST(ProfileManagerLayoutTest, CurrentIndexThenTenProfiles)
{
    // The record is 8 bytes of current index followed by ten profiles of 96544 bytes: 8 + 10 ×
    // 96544 = 965448, and profile 9 begins at 8 + 9 × 96544.
    ProfileManager m(ProfileManager::DETACHED);
    m.currentProfile = 7;
    m.profiles[0].setName(L"first");
    m.profiles[9].setName(L"last");
    m.profiles[9].difficulty = 1;
    std::vector<uint8_t> b = m.toBytes();
    ASSERT_EQ(b.size(), 965448u);
    EXPECT_EQ(slice(b, 0, 8), bytesOf({7, 0, 0, 0, 0, 0, 0, 0}));
    // The name is read as a C string, so this relies on the zero byte after it.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[8])), "first");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[8 + 9 * 96544])), "last");
    EXPECT_EQ(slice(b, 8 + 9 * 96544 + 96524, 4), le32(1));

    ProfileManager back(ProfileManager::DETACHED);
    back.fromBytes(b.data());
    EXPECT_EQ(back.currentProfile, 7);
    EXPECT_TRUE(back.toBytes() == b);
}

TEST(ProfileDataTest, AResetProfileIsEmptyWithANewIdAndTheProductCrc)
{
    ProfileData p;
    p.setName(L"someone");
    p.keys = 5;
    p.medals[3] = 2;
    p.bHasSavedGame[0] = p.bHasSavedGame[1] = true;
    p.carriedLives = 3;
    p.waveStats[100].score = 9;
    uint32_t oldId = p.profileId;
    // reset must clear everything set above while giving the profile a new id.
    p.reset();

    const char code[] = "PV7Emberfeast";
    // zlib's crc32 over the 13 characters of the code, without the trailing zero, starting from
    // crc32(0, Z_NULL, 0).
    uint32_t crc = static_cast<uint32_t>(crc32(crc32(0, Z_NULL, 0), reinterpret_cast<const Bytef*>(code), 13));
    EXPECT_EQ(p.productCrc, crc);
    EXPECT_NE(p.profileId, oldId);
    EXPECT_TRUE(p.isFree());
    EXPECT_FALSE(p.bHasSavedGame[0] || p.bHasSavedGame[1]);
    // A default profile given the same id and crc must match byte for byte, so reset left no keys,
    // medals, lives or wave scores behind.
    ProfileData zero;
    zero.profileId = p.profileId;
    zero.productCrc = p.productCrc;
    EXPECT_TRUE(profileBytes(p) == profileBytes(zero)) << "everything else is zero";
}

TEST(ProfileDataTest, ValidationBringsEveryStoredValueIntoItsDomain)
{
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage; // on the stored bytes
        std::function<bool(const ProfileData&)> repaired;
    };
    // The difficulty is brought into 0 to 2 (7 becomes 2, -1 becomes 0). A 256-byte name with no
    // zero keeps 255 characters, negative counts become 0, and an enabled value of 5 becomes 1.
    // With enabled 18 and 19 both on, only 18 stays on, and a NaN written into the time field of
    // wave record 7, at 528 + 264 × 7 + 40, becomes 0.
    const Case cases[] = {
        {"difficulty high", [](auto& b) { stored::putI32(b.data(), 96524, 7); },
         [](const ProfileData& p) { return p.difficulty == 2; }},
        {"difficulty negative", [](auto& b) { stored::putI32(b.data(), 96524, -1); },
         [](const ProfileData& p) { return p.difficulty == 0; }},
        {"name without its zero", [](auto& b) { std::memset(b.data(), 'n', 256); },
         [](const ProfileData& p) { return p.getName() == std::wstring(255, L'n'); }},
        {"keys negative", [](auto& b) { stored::putI32(b.data(), 96360, -4); },
         [](const ProfileData& p) { return p.keys == 0; }},
        {"medal negative", [](auto& b) { stored::putI32(b.data(), 96364 + 8, -1); },
         [](const ProfileData& p) { return p.medals[2] == 0; }},
        {"carried lives negative", [](auto& b) { stored::putI32(b.data(), 96532, -9); },
         [](const ProfileData& p) { return p.carriedLives == 0; }},
        {"carried power negative", [](auto& b) { stored::putI32(b.data(), 96536, -9); },
         [](const ProfileData& p) { return p.carriedPowerLevel == 0; }},
        {"enabled not a flag", [](auto& b) { stored::putI32(b.data(), 96444 + 4 * 3, 5); },
         [](const ProfileData& p) { return p.enabled[3] == 1; }},
        {"two engine colours on",
         [](auto& b) {
             stored::putI32(b.data(), 96444 + 4 * 18, 1);
             stored::putI32(b.data(), 96444 + 4 * 19, 1);
         },
         [](const ProfileData& p) { return p.enabled[17] == 0 && p.enabled[18] == 1 && p.enabled[19] == 0; }},
        {"statistics time not a number",
         [](auto& b) { stored::putF64(b.data(), 528 + 264 * 7 + 40, std::numeric_limits<double>::quiet_NaN()); },
         [](const ProfileData& p) { return p.waveStats[7].time == 0.0; }},
    };
    // Each case damages one stored value of a reset, named profile and reads it back. The first
    // validate must repair at least one value and the second none, so one pass leaves the profile
    // valid.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ProfileData good;
        good.reset();
        good.setName(L"Ada");
        std::vector<uint8_t> b = profileBytes(good);
        k.damage(b);
        ProfileData p;
        p.read(b.data());
        EXPECT_GE(p.validate(0), 1);
        EXPECT_TRUE(k.repaired(p));
        EXPECT_EQ(p.validate(0), 0);
    }
}

TEST(ProfileDataTest, StoredFlagBytesReadAsFlags)
{
    ProfileData p;
    std::vector<uint8_t> b = profileBytes(p);
    // Any nonzero stored flag byte, here 7 and 0x80, reads as true and is written back as 1.
    b[96528] = 7;
    b[96424 + 2] = 0x80;
    p.read(b.data());
    EXPECT_TRUE(p.bHasSavedGame[0]);
    EXPECT_TRUE(p.bUnlocked[2]);
    std::vector<uint8_t> again = profileBytes(p);
    EXPECT_EQ(again[96528], 1);
    EXPECT_EQ(again[96424 + 2], 1);
}

// ---- The manager and its file ---------------------------------------------

namespace {

struct ProfileManagerTest : AppFixture {
    // Creating and deleting are expected to set this to -1; each delete case puts it back to 4.
    int32_t highlight = 4;

    // A manager on the test's data folder with `count` profiles "P0".. and
    // the given current one; each gets a saved mission of both kinds.
    std::unique_ptr<ProfileManager> managerWith(int count, int current)
    {
        // Not DETACHED, so the manager works on the file in the test's data folder.
        auto m = std::make_unique<ProfileManager>();
        for (int i = 0; i < count; ++i) {
            // On an empty manager the slots fill in order, and each creation makes the new profile
            // current, so the packets go to it.
            EXPECT_EQ(m->createProfile(L"P" + std::to_wstring(i)), i);
            const uint8_t packet[] = {uint8_t(i), 1, 2};
            EXPECT_TRUE(m->getCurrentProfile().saveSavegamePacket(0, packet, sizeof packet));
            EXPECT_TRUE(m->getCurrentProfile().saveSavegamePacket(1, packet, sizeof packet));
        }
        // Set after the loop, since every creation changed the current profile.
        m->currentProfile = current;
        m->pHighlightedHighScore = &highlight;
        return m;
    }
    static std::vector<std::wstring> names(const ProfileManager& m)
    {
        std::vector<std::wstring> out;
        // All ten slots are listed, free ones as empty names, so the lists compare slot by slot.
        for (int i = 0; i < ProfileManager::NUMPROFILES; ++i)
            out.push_back(m.getProfileName(i));
        return out;
    }
};

} // namespace

TEST_F(ProfileManagerTest, WithoutAFileEverySlotIsFreeAndSlot0IsCurrent)
{
    // Even with no file, the constructor runs the change of profile, which logs an empty name.
    ProfileManager m;
    EXPECT_EQ(m.countProfiles(), 0);
    EXPECT_EQ(m.currentProfile, 0);
    EXPECT_TRUE(m.getCurrentProfile().isFree());
    EXPECT_TRUE(logHas("ProfileManager::onCurrentProfileChanged(): Changing profile to ''..."));
}

TEST_F(ProfileManagerTest, CreatingTakesTheLowestFreeSlotAndMakesItCurrent)
{
    auto m = managerWith(3, 0);
    // Deleting packs the slots: P0 stays in 0 and P2 moves to 1, so 2 is the lowest free slot.
    m->deleteProfile(1); // P0 P2 _ ...
    EXPECT_EQ(m->createProfile(L"new"), 2);
    EXPECT_EQ(m->currentProfile, 2);
    EXPECT_EQ(highlight, -1);
    const ProfileData& p = m->profiles[2];
    EXPECT_FALSE(p.bHasSavedGame[0] || p.bHasSavedGame[1]);
    for (int i = 0; i < 2; ++i)
        EXPECT_NE(p.profileId, m->profiles[i].profileId);
    // Slot 2 held P2 and its saved missions before the packing; the new profile must not see them.
    EXPECT_FALSE(p.loadSavegamePacket(0).has_value()) << "no saved mission of an earlier profile";
}

TEST_F(ProfileManagerTest, CreatingWithTenNamedSlotsChangesNothing)
{
    auto m = managerWith(10, 4);
    std::vector<uint8_t> before = m->toBytes();
    // The result is -1 when no slot is free, and the record is left byte for byte as it was.
    EXPECT_EQ(m->createProfile(L"eleventh"), -1);
    EXPECT_EQ(m->currentProfile, 4);
    EXPECT_TRUE(m->toBytes() == before);
}

TEST_F(ProfileManagerTest, ANameIsKeptInFullThenCutTo16CharactersWhenItBecomesCurrent)
{
    ProfileManager m(ProfileManager::DETACHED);
    m.profiles[1].reset();
    // Twenty ü are kept while the profile is not current. Becoming current cuts the name to 16,
    // and the log shows it in UTF-8, where ü is C3 BC. A name passed to createProfile is already
    // 16 characters on return.
    m.profiles[1].setName(std::wstring(20, L'\u00FC'));
    EXPECT_EQ(m.getProfileName(1).size(), 20u);
    m.currentProfile = 1;
    m.onCurrentProfileChanged();
    EXPECT_TRUE(m.getProfileName(1) == std::wstring(16, L'\u00FC'));
    EXPECT_TRUE(logHas("Changing profile to '\xC3\xBC\xC3\xBC"));

    EXPECT_EQ(m.createProfile(std::wstring(20, L'x')), 0);
    EXPECT_EQ(m.getProfileName(0), std::wstring(16, L'x'));
}

TEST_F(ProfileManagerTest, DeletingKeepsTheCurrentPlayerAndPacksTheSlots)
{
    struct Case {
        const char* what;
        int count;
        int current;
        int deleted;
        int expectedCurrent;
        std::wstring expectedCurrentName;
    };
    // The current player follows the packing. Deleting slot 1 under current 3 moves P3 to slot 2.
    // Deleting the current slot leaves the index on the next player, P4, or returns it to 0 when
    // that slot was the last one used. Deleting a free slot changes nothing.
    const Case cases[] = {
        {"the current of five, in slot 3", 5, 3, 3, 3, L"P4"},
        {"the current, last used slot", 5, 4, 4, 0, L"P0"},
        {"a lower slot", 5, 3, 1, 2, L"P3"},
        {"a higher slot", 5, 1, 3, 1, L"P1"},
        {"slot 0 of ten, current 9", 10, 9, 0, 8, L"P9"},
        {"the current of ten, in slot 9", 10, 9, 9, 0, L"P0"},
        {"a free slot", 3, 2, 6, 2, L"P2"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case starts without a stored file, so it does not load the one left by the case
        // before.
        std::filesystem::remove(dataFile(L"PV7Emberfeast.pro"));
        auto m = managerWith(k.count, k.current);
        std::wstring deletedName = m->getProfileName(k.deleted);
        // The deleted profile's savegame files are looked up before it goes, so that the test can
        // check afterwards that they were removed.
        std::wstring deletedWave = m->profiles[k.deleted].getSavegameFile(0);
        std::wstring deletedPlanet = m->profiles[k.deleted].getSavegameFile(1);
        std::vector<std::wstring> expectedNames = names(*m);
        // The names are expected to shift down over the deleted slot, with an empty name filling
        // slot 9.
        expectedNames.erase(expectedNames.begin() + k.deleted);
        expectedNames.push_back(L"");

        m->deleteProfile(k.deleted);

        EXPECT_EQ(names(*m), expectedNames);
        // The count falls by one unless the deleted slot was already free.
        EXPECT_EQ(m->countProfiles(), k.count - (deletedName.empty() ? 0 : 1));
        EXPECT_EQ(m->currentProfile, k.expectedCurrent);
        EXPECT_EQ(m->getProfileName(m->currentProfile), k.expectedCurrentName);
        EXPECT_EQ(highlight, -1);
        EXPECT_TRUE(m->profiles[9].isFree());
        EXPECT_FALSE(std::filesystem::exists(wideToUtf8(deletedWave)));
        EXPECT_FALSE(std::filesystem::exists(wideToUtf8(deletedPlanet)));
        // The others keep theirs.
        for (int i = 0; i < ProfileManager::NUMPROFILES; ++i) {
            if (!m->profiles[i].isFree()) {
                EXPECT_TRUE(m->profiles[i].loadSavegamePacket(1).has_value()) << i;
            }
        }
        highlight = 4;
    }
}

TEST_F(ProfileManagerTest, DeletingOutsideTheSlotsChangesNothing)
{
    auto m = managerWith(3, 1);
    std::vector<uint8_t> before = m->toBytes();
    // Each of these lies outside 0 to 9.
    for (int slot : {-1, 10, 1000}) {
        m->deleteProfile(slot);
        EXPECT_TRUE(m->toBytes() == before) << slot;
    }
}

TEST_F(ProfileManagerTest, ProfilesAreSavedAndLoadedWithTheCurrentIndex)
{
    {
        // The block ends the manager's life, which writes the file; the medal and wave changes
        // made after the last creation are expected to be in it.
        auto m = managerWith(4, 2);
        m->profiles[2].medals[5] = 3;
        m->profiles[2].waveStats[242].enemiesKilled = 77;
    }
    ProfileManager again;
    EXPECT_EQ(again.countProfiles(), 4);
    EXPECT_EQ(again.currentProfile, 2);
    EXPECT_EQ(again.getCurrentProfile().getName(), L"P2");
    EXPECT_EQ(again.getCurrentProfile().medals[5], 3);
    EXPECT_EQ(again.getCurrentProfile().waveStats[242].enemiesKilled, 77);
    EXPECT_TRUE(again.getCurrentProfile().bHasSavedGame[0]);
}

TEST_F(ProfileManagerTest, AStoredCurrentIndexOutsideTheSlotsBecomes0)
{
    // 10, -1 and INT32_MAX all lie outside 0 to 9.
    for (int32_t stored : {10, -1, INT32_MAX}) {
        ProfileManager m(ProfileManager::DETACHED);
        m.createProfile(L"a");
        std::vector<uint8_t> b = m.toBytes();
        // Only the low four bytes of the 8-byte index are overwritten.
        stored::putI32(b.data(), 0, stored);
        writeRecord(L"PV7Emberfeast.pro", b);
        ProfileManager loaded;
        EXPECT_EQ(loaded.currentProfile, 0) << stored;
        EXPECT_EQ(loaded.getCurrentProfile().getName(), L"a");
    }
}

TEST_F(ProfileManagerTest, StoredProfilesCloseUpAndTheCurrentPlayerStaysCurrent)
{
    struct Case {
        const char* what;
        std::vector<int> usedSlots;
        int current;
        std::vector<std::wstring> names; // slots 0.. after loading
        int loadedCurrent;
    } cases[] = {
        {"a gap before the current", {0, 3, 5}, 5, {L"S0", L"S3", L"S5"}, 2},
        {"a gap after the current", {0, 1, 7}, 1, {L"S0", L"S1", L"S7"}, 1},
        {"only the last slot", {9}, 9, {L"S9"}, 0},
        {"no gap", {0, 1}, 1, {L"S0", L"S1"}, 1},
    };
    // Loading closes the gaps, and the current index follows its player: used slots 0, 3 and 5
    // with current 5 load into slots 0, 1 and 2 with current 2.
    for (const Case& c : cases) {
        ProfileManager m(ProfileManager::DETACHED);
        for (int slot : c.usedSlots)
            m.profiles[slot].setName(L"S" + std::to_wstring(slot));
        m.currentProfile = c.current;
        writeRecord(L"PV7Emberfeast.pro", m.toBytes());
        ProfileManager loaded;
        ASSERT_EQ(loaded.countProfiles(), static_cast<int>(c.names.size())) << c.what;
        for (size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(loaded.getProfileName(static_cast<int>(i)), c.names[i]) << c.what;
        EXPECT_EQ(loaded.currentProfile, c.loadedCurrent) << c.what;
    }
}

TEST_F(ProfileManagerTest, NoNameHoldsAHalfOfAUtf16Pair)
{
    ProfileManager m(ProfileManager::DETACHED);
    // The lone high surrogate 0xD83D is expected to be replaced by U+FFFD.
    m.createProfile(std::wstring(L"a") + wchar_t(0xD83D) + L"b");
    EXPECT_EQ(m.getCurrentProfile().getName(), std::wstring(L"a") + wchar_t(0xFFFD) + L"b");
    m.createProfile(std::wstring(1, wchar_t(0x1F600)));
    EXPECT_EQ(m.getCurrentProfile().getName(), std::wstring(1, wchar_t(0x1F600))) << "a whole character stays";

    // A stored name whose UTF-8 encodes a surrogate (ED A0 BD).
    std::vector<uint8_t> b = m.toBytes();
    const uint8_t half[] = {'x', 0xED, 0xA0, 0xBD, 'y', 0};
    // Offset 8 is the name field of profile 0 in the record.
    std::copy(std::begin(half), std::end(half), b.begin() + 8);
    writeRecord(L"PV7Emberfeast.pro", b);
    ProfileManager loaded;
    EXPECT_EQ(loaded.getProfileName(0), std::wstring(L"x") + wchar_t(0xFFFD) + L"y");
    EXPECT_TRUE(logHas("the stored name holds a UTF-16 half"));
}

TEST_F(ProfileManagerTest, ADamagedFileIsSetAsideAndNotWipedOver)
{
    {
        auto m = managerWith(6, 5);
    }
    std::string b = readFileBytes(dataFile(L"PV7Emberfeast.pro"));
    // Flipping one bit of byte 100 must be enough to make the file fail to load.
    b[100] ^= 0x01;
    writeFileBytes(dataFile(L"PV7Emberfeast.pro"), b);
    {
        ProfileManager m;
        EXPECT_EQ(m.countProfiles(), 0);
    }
    // The set-aside copy holds the damaged bytes unchanged, while the manager above started empty.
    EXPECT_TRUE(readFileBytes(dataFile(L"PV7Emberfeast.pro.unreadable")) == b);
    EXPECT_TRUE(logHas("PV7Emberfeast.pro' does not load; kept as '"));
    // The set-aside file is whole: undoing the damage brings every profile back.
    b[100] ^= 0x01;
    writeFileBytes(dataFile(L"PV7Emberfeast.pro"), b);
    ProfileManager restored;
    EXPECT_EQ(restored.countProfiles(), 6);
}

// ---- Import of older versions' profiles -------------------------------------

namespace {

// A profile file of 4.03at-4.15at built by hand: an unused int32, the
// current index, then ten profiles with 16-byte names that end after the
// difficulty and 16 further bytes.
std::vector<uint8_t> oldProfileFile(int current, const std::vector<std::string>& names)
{
    // Every old field sits 240 bytes before its place in this version, because the name takes 16
    // bytes instead of 256: the id is at 16 against 256, the keys at 96120 against 96360, and the
    // difficulty at 96284 against 96524.
    std::vector<uint8_t> b(ProfileManager::OLD_STORED_SIZE, 0);
    stored::putI32(b.data(), 0, 0x55);
    stored::putI32(b.data(), 4, current);
    for (size_t i = 0; i < names.size(); ++i) {
        uint8_t* p = b.data() + 8 + i * ProfileData::OLD_STORED_SIZE;
        // Names are cut to 16 bytes, so a name of 16 fills the field with no zero byte.
        std::memcpy(p, names[i].data(), std::min<size_t>(names[i].size(), 16));
        stored::putU32(p, 16, 0xC0DE0000u + static_cast<uint32_t>(i));
        stored::putU32(p, 20, 0x12345678u);
        // Slot i's score is 1000 + i, so slot 1 reads back as 1001.
        stored::putI32(p, 24, 1000 + static_cast<int>(i));        // lifetime score
        // 288 + 264 × 130 + 168 is the kill count of wave record 130.
        stored::putI32(p, 288 + 264 * 130 + 168, 40);             // a wave record's kills
        stored::putI32(p, 96120, 6);                               // keys
        stored::putI32(p, 96124 + 4 * 14, 2);                      // medal 14
        p[96184 + 12] = 1;                                         // unlocked 12
        stored::putI32(p, 96204 + 4 * 12, 1);                      // enabled 12
        stored::putI32(p, 96284, 1);                               // difficulty
        // The bytes past the difficulty are filled with 0xEE, so importing any of them would show
        // up in the carried values.
        std::memset(p + 96288, 0xEE, 16);                          // not imported
    }
    return b;
}

} // namespace

TEST_F(ProfileManagerTest, TheNewestOlderVersionIsImportedWhenThereIsNoFileOfThisVersion)
{
    // "Jürgen" is 7 bytes of UTF-8; a full 16-byte field has no zero byte.
    writeRecord(L"PV7Emberfeast.pro", oldProfileFile(1, {"Ann", "J\xC3\xBCrgen", "ABCDEFGHIJKLMNOP"}), L"4.05at",
                L"../4.05at/");
    writeRecord(L"PV7Emberfeast.pro", oldProfileFile(0, {"Older"}), L"4.03at", L"../4.03at/");

    // Files of 4.05at and 4.03at are both present; the newer one must win, and its current index
    // of 1 picks Jürgen.
    ProfileManager m;
    EXPECT_TRUE(logHas("ProfileManager::upgradeFrom403_415toCurrent(): Upgrade successful."));
    EXPECT_EQ(m.countProfiles(), 3);
    EXPECT_EQ(m.currentProfile, 1);
    EXPECT_EQ(m.getProfileName(0), L"Ann");
    EXPECT_EQ(m.getProfileName(1), L"J\u00FCrgen");
    EXPECT_EQ(m.getProfileName(2), L"ABCDEFGHIJKLMNOP");
    const ProfileData& p = m.profiles[1];
    // The id and crc come over as stored, not renewed.
    EXPECT_EQ(p.profileId, 0xC0DE0001u);
    EXPECT_EQ(p.productCrc, 0x12345678u);
    EXPECT_EQ(p.lifetimeStats.score, 1001);
    EXPECT_EQ(p.waveStats[130].enemiesKilled, 40);
    EXPECT_EQ(p.keys, 6);
    EXPECT_EQ(p.medals[14], 2);
    EXPECT_TRUE(p.bUnlocked[12]);
    EXPECT_EQ(p.enabled[12], 1);
    EXPECT_EQ(p.difficulty, 1);
    // The older record has no saved-game flags or carried values, so these start at zero.
    EXPECT_FALSE(p.bHasSavedGame[0] || p.bHasSavedGame[1]);
    EXPECT_EQ(p.carriedLives, 0);
    EXPECT_EQ(p.carriedPowerLevel, 0);
}

TEST_F(ProfileManagerTest, Version416IsCopiedUnchangedAndComesFirst)
{
    // A 4.16at file has this version's layout, since it is made with toBytes; it is expected to be
    // copied unchanged and chosen over the 4.15at file.
    ProfileManager old(ProfileManager::DETACHED);
    old.createProfile(L"Keeper");
    old.profiles[0].bHasSavedGame[1] = true;
    old.profiles[0].carriedLives = 2;
    writeRecord(L"PV7Emberfeast.pro", old.toBytes(), L"4.16at", L"../4.16at/");
    writeRecord(L"PV7Emberfeast.pro", oldProfileFile(0, {"Older"}), L"4.15at", L"../4.15at/");

    ProfileManager m;
    EXPECT_TRUE(logHas("ProfileManager::upgradeFrom416toCurrent(): Upgrade successful."));
    EXPECT_EQ(m.getProfileName(0), L"Keeper");
    EXPECT_EQ(m.countProfiles(), 1);
    EXPECT_TRUE(m.profiles[0].bHasSavedGame[1]);
    EXPECT_EQ(m.profiles[0].carriedLives, 2);
}

TEST_F(ProfileManagerTest, AnOlderFileThatDoesNotLoadIsPassedOver)
{
    // This file sits in the 4.13at folder but is written for 4.12at, so it does not load and the
    // 4.11at file is imported instead.
    writeRecord(L"PV7Emberfeast.pro", oldProfileFile(0, {"Wrong"}), L"4.12at", L"../4.13at/"); // sealed for another version
    writeRecord(L"PV7Emberfeast.pro", oldProfileFile(0, {"Right"}), L"4.11at", L"../4.11at/");
    ProfileManager m;
    EXPECT_EQ(m.getProfileName(0), L"Right");
}

TEST_F(ProfileManagerTest, NothingIsImportedOverAFileOfThisVersion)
{
    {
        ProfileManager m;
        // The block writes a file of this version; its presence alone must keep the older file
        // from being imported.
        m.createProfile(L"Current");
    }
    writeRecord(L"PV7Emberfeast.pro", oldProfileFile(0, {"Older"}), L"4.15at", L"../4.15at/");
    ProfileManager m;
    EXPECT_EQ(m.getProfileName(0), L"Current");
    EXPECT_EQ(m.countProfiles(), 1);
    EXPECT_FALSE(logHas("Upgrade successful."));
}
