/*
 * Tests how a profile saves and loads its mission packet for kinds 0 and 1. The fixture gives one
 * profile a fixed name and id, and its helpers turn a kind into a path, save a byte vector and
 * read only the log written after a marker. A saved file is expected to hold a 16-byte keyed MD5
 * digest followed by the packet. Loading is gated by the per-kind bHasSavedGame flag: a clear flag
 * or a missing file gives nothing and logs nothing, while short, oversized, altered or unreadable
 * files are logged and discarded. A failed save keeps the earlier file and the flag.
 */
#include "app/AppFixture.h"
#include "game/app/ProfileData.h"
#include "game/app/SavegameFile.h"

#include <cstdio>
#include <unistd.h>

namespace {

struct SavedMissionTest : AppFixture {
    ProfileData profile;
    // These are nine arbitrary bytes, so a saved file is 25 bytes long.
    const std::vector<uint8_t> packet = bytesOf({0x81, 0x05, 0x03, 0x00, 0x7F, 0xFE, 0x10, 0x20, 0x30});

    void SetUp() override
    {
        AppFixture::SetUp();
        profile.reset();
        profile.setName(L"Ada");
        // A fixed id makes the file names known in advance; it prints as 00c0ffee.
        profile.profileId = 0x00C0FFEE;
    }
    // The wide path is converted to UTF-8 for use with std::filesystem.
    std::filesystem::path fileOf(int kind) const { return wideToUtf8(profile.getSavegameFile(kind)); }
    bool save(int kind, const std::vector<uint8_t>& bytes)
    {
        return profile.saveSavegamePacket(kind, bytes.data(), bytes.size());
    }
    // The log after the marker only.
    size_t mark() const { return logText().size(); }
    // This relies on the log only growing after the marker.
    std::string logSince(size_t at) const { return logText().substr(at); }
};

} // namespace

TEST_F(SavedMissionTest, FileNamesCarryTheKindAndTheProfileId)
{
    std::wstring profileFile = dataPath + L"PV7Emberfeast.pro";
    // Kind 0 ends in W and kind 1 in P, followed by the id as eight lowercase hex digits with zero
    // padding.
    EXPECT_EQ(profile.getSavegameFile(0), profileFile + L".W00c0ffee");
    EXPECT_EQ(profile.getSavegameFile(1), profileFile + L".P00c0ffee");
    profile.profileId = 0xDEADBEEF;
    EXPECT_EQ(profile.getSavegameFile(1), profileFile + L".Pdeadbeef");
}

TEST_F(SavedMissionTest, AnyOtherKindIsAProgramError)
{
    // These are the first values outside 0..1 on each side.
    for (int kind : {-1, 2}) {
        std::wstring report = expectFatal([&] { (void)profile.getSavegameFile(kind); });
        // An rfind at position 0 is a prefix test; the line number after it is left unchecked.
        EXPECT_EQ(report.rfind(L"Error: Should not be here.\n Function: ProfileData::getSavegameFile()\n File: "
                               L"ProfileData.cpp\n Line: ",
                               0),
                  0u);
    }
}

TEST_F(SavedMissionTest, TheFileIsTheKeyedDigestThenThePacket)
{
    EXPECT_TRUE(save(0, packet));
    EXPECT_TRUE(profile.bHasSavedGame[0]);
    EXPECT_FALSE(profile.bHasSavedGame[1]);

    std::string file = readFileBytes(fileOf(0));
    // 16 + 9 = 25 bytes.
    ASSERT_EQ(file.size(), 16 + packet.size());
    uint8_t digest[16];
    // The digest is recomputed with the same key to compare it with the first 16 bytes of the
    // file.
    md5DigestKeyed(digest, SavegameFile::SAVEGAME_DIGEST_KEY, packet.data(), packet.size());
    EXPECT_EQ(std::memcmp(file.data(), digest, 16), 0);
    EXPECT_EQ(std::memcmp(file.data() + 16, packet.data(), packet.size()), 0);

    size_t at = mark();
    auto loaded = profile.loadSavegamePacket(0);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, packet);
    EXPECT_NE(logSince(at).find("ProfileData::loadSavegamePacket(): Found saved game. Loading..."), std::string::npos);
    EXPECT_NE(logSince(at).find("ProfileData::loadSavegamePacket(): Done."), std::string::npos);
}

TEST_F(SavedMissionTest, AnyChangedByteMakesTheFileCorrupted)
{
    ASSERT_TRUE(save(1, packet));
    const std::string good = readFileBytes(fileOf(1));
    // Offsets 0, 7 and 15 lie in the digest, 16 is the first packet byte, 20 is inside the packet,
    // and the last is byte 24.
    for (size_t at : {size_t{0}, size_t{7}, size_t{15}, size_t{16}, size_t{20}, good.size() - 1}) {
        SCOPED_TRACE(at);
        std::string bad = good;
        // Flipping only the lowest bit shows that a one-bit change is caught.
        bad[at] ^= 0x01;
        writeFileBytes(fileOf(1), bad);
        size_t m = mark();
        EXPECT_FALSE(profile.loadSavegamePacket(1).has_value());
        EXPECT_NE(logSince(m).find("Corrupted saved game. Discarding."), std::string::npos);
        // Discarding uses nothing and removes nothing.
        EXPECT_TRUE(profile.bHasSavedGame[1]);
        EXPECT_TRUE(readFileBytes(fileOf(1)) == bad);
    }
}

TEST_F(SavedMissionTest, TheKindsAreIndependent)
{
    const std::vector<uint8_t> planet = bytesOf({9, 9, 9});
    ASSERT_TRUE(save(0, packet));
    const std::string waveFile = readFileBytes(fileOf(0));
    ASSERT_TRUE(save(1, planet));
    EXPECT_TRUE(readFileBytes(fileOf(0)) == waveFile) << "a planet save leaves the wave save alone";

    // A damaged wave save does not touch the planet save, and the other way round.
    std::string bad = waveFile;
    // Offset 18 is the packet's third byte, so the digest no longer matches.
    bad[18] ^= 0x40;
    writeFileBytes(fileOf(0), bad);
    EXPECT_FALSE(profile.loadSavegamePacket(0).has_value());
    EXPECT_EQ(profile.loadSavegamePacket(1), planet);

    // Clearing kind 0's flag leaves kind 1 loadable. Clearing kind 1's flag below makes its load
    // return nothing even though its file is still there.
    profile.bHasSavedGame[0] = false;
    EXPECT_EQ(profile.loadSavegamePacket(1), planet);
    ASSERT_TRUE(save(0, packet));
    profile.bHasSavedGame[1] = false;
    EXPECT_EQ(profile.loadSavegamePacket(0), packet);
    EXPECT_FALSE(profile.loadSavegamePacket(1).has_value());
}

TEST_F(SavedMissionTest, WhatIsLoadedWithoutALogLineAndWithOne)
{
    struct Case {
        const char* what;
        bool flag;
        std::function<void(SavedMissionTest&)> file; // leaves kind 0's file
        bool bLoads;
        const char* logLine; // nullptr: nothing logged
    };
    const Case cases[] = {
        {"flag clear", false, [](SavedMissionTest& t) { ASSERT_TRUE(t.save(0, t.packet)); }, false, nullptr},
        {"flag set, no file", true, [](SavedMissionTest& t) { std::filesystem::remove(t.fileOf(0)); }, false, nullptr},
        {"shorter than the digest", true, [](SavedMissionTest& t) { writeFileBytes(t.fileOf(0), "0123456789"); }, false,
         "Invalid saved game. Discarding."},
        {"empty", true, [](SavedMissionTest& t) { writeFileBytes(t.fileOf(0), ""); }, false,
         "Invalid saved game. Discarding."},
        {"too large", true,
         [](SavedMissionTest& t) {
             // The file holds the digest plus one byte more than the largest packet.
             writeFileBytes(t.fileOf(0), std::string(16 + SavegameFile::MAX_PACKET_SIZE + 1, 'x'));
         },
         false, "Invalid saved game. Discarding."},
        {"a folder in its place", true,
         [](SavedMissionTest& t) {
             std::filesystem::remove(t.fileOf(0));
             // A folder stands where the file should be, so reading it fails.
             std::filesystem::create_directory(t.fileOf(0));
         },
         false, "Invalid saved game. Discarding."},
        {"only the digest", true, [](SavedMissionTest& t) { ASSERT_TRUE(t.save(0, {})); }, true, "Done."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::error_code ec;
        // The error_code form lets a missing path, or the folder left by the earlier case, pass
        // without throwing.
        std::filesystem::remove_all(fileOf(0), ec);
        k.file(*this);
        // The flag is set after the file is prepared, because the save in the first case would
        // otherwise leave it set.
        profile.bHasSavedGame[0] = k.flag;
        size_t m = mark();
        auto loaded = profile.loadSavegamePacket(0);
        EXPECT_EQ(loaded.has_value(), k.bLoads);
        if (loaded) {
            EXPECT_TRUE(loaded->empty());
        }
        if (k.logLine) {
            // Each case that logs starts with this line before its outcome.
            EXPECT_NE(logSince(m).find(std::string("Found saved game. Loading...")), std::string::npos);
            EXPECT_NE(logSince(m).find(k.logLine), std::string::npos);
        } else {
            EXPECT_EQ(logSince(m), "");
        }
        EXPECT_EQ(profile.bHasSavedGame[0], k.flag) << "loading never changes the flag";
    }
}

TEST_F(SavedMissionTest, AnotherProfileDoesNotFindTheSave)
{
    ASSERT_TRUE(save(0, packet));
    ProfileData other;
    other.reset();
    other.bHasSavedGame[0] = true;
    // A fresh profile has another id and so another file name.
    ASSERT_NE(other.profileId, profile.profileId);
    EXPECT_FALSE(other.loadSavegamePacket(0).has_value());
}

TEST_F(SavedMissionTest, AFailedSaveKeepsThePreviousSaveAndTheFlag)
{
    ASSERT_TRUE(save(0, packet));
    const std::string previous = readFileBytes(fileOf(0));

    // One byte over the maximum, so the save is refused.
    std::vector<uint8_t> huge(SavegameFile::MAX_PACKET_SIZE + 1, 0x33);
    size_t m = mark();
    EXPECT_FALSE(save(0, huge));
    EXPECT_TRUE(profile.bHasSavedGame[0]);
    EXPECT_TRUE(readFileBytes(fileOf(0)) == previous);
    EXPECT_NE(logSince(m).find("Could not save the mission to '"), std::string::npos);
    EXPECT_EQ(profile.loadSavegamePacket(0), packet);
}

TEST_F(SavedMissionTest, ASaveThatCannotBeWrittenLeavesTheFlagClear)
{
    // A folder where the file should go: the write cannot replace it.
    std::filesystem::create_directory(fileOf(1));
    // The folder cannot be replaced, so the save fails.
    EXPECT_FALSE(save(1, packet));
    EXPECT_FALSE(profile.bHasSavedGame[1]);
    EXPECT_TRUE(std::filesystem::is_directory(fileOf(1)));
    // Nothing is left behind beside it.
    for (const auto& entry : std::filesystem::directory_iterator(wideToUtf8(dataPath)))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(SavedMissionTest, ALaterSaveReplacesTheEarlierOne)
{
    ASSERT_TRUE(save(0, packet));
    const std::vector<uint8_t> later = bytesOf({1, 2});
    ASSERT_TRUE(save(0, later));
    EXPECT_EQ(profile.loadSavegamePacket(0), later);
    // 16 + 2 = 18 bytes, so the file was rewritten and not appended to.
    EXPECT_EQ(readFileBytes(fileOf(0)).size(), 18u);
}
