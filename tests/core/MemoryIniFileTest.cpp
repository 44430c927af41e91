/*
 * Checks MemoryIniFile: how lines become sections and keys, the conversions of the typed getters
 * and setters, and the fatal report for a missing key. It also covers the encoding chosen by
 * signature, saving as UTF-8 with CR LF, failed saves, where a file is read from, and the damage
 * check. fromText parses bytes held in memory, with no file name. IniFixture roots the FileManager
 * at a temporary folder with bForceDisk set, so a bare name such as game.cfg is read and written
 * there. The tests that need no file run without the fixture.
 */
#include "engine/core/FileManager.h"
#include "engine/core/MemoryBlock.h"
#include "engine/core/MemoryIniFile.h"
#include "engine/core/Ovx.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/WadWriter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

namespace {

MemoryIniFile fromText(const std::string& bytes)
{
    return MemoryIniFile(MemoryBlock(bytes.data(), static_cast<int32_t>(bytes.size())));
}

// UTF-16LE units of an ASCII text.
std::string utf16le(const std::string& ascii)
{
    // Each ASCII byte followed by a zero byte is its little-endian UTF-16 unit, with no signature
    // added.
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

struct IniFixture : ::testing::Test {
    TempFolder tmp;
    Ovx engine;
    FileManager fm;

    void SetUp() override
    {
        ovx = &engine;
        fm.setDiskBaseFolder(tmp.wpath());
        fm.bForceDisk = true;
        engine.pFileManager = &fm;
    }
    void TearDown() override
    {
        engine.pFileManager = nullptr;
        ovx = nullptr;
    }
};

} // namespace

TEST(MemoryIniFileTest, ParsesKeysSectionsAndTheirQuirks)
{
    MemoryIniFile ini = fromText("top=1\r\n"
                                 "[Main]\n"
                                 "  a = 1  \n"
                                 "b=2\n"
                                 "b=3\n"
                                 "x=y=z\n"
                                 "[=bracket]\n"
                                 "\t\n"
                                 ";comment\n"
                                 "c=4\n"
                                 "[Main]\n"
                                 "d=5\n"
                                 "X\n"
                                 "e=6");

    EXPECT_EQ(ini.getString(L"", L"top"), L"1") << "keys before any section";
    // Only the outer spaces of "  a = 1  " are dropped, leaving key "a " and value " 1", so a
    // plain "a" is absent.
    EXPECT_FALSE(ini.exists(L"Main", L"a"));
    EXPECT_EQ(ini.getString(L"Main", L"a "), L" 1") << "spaces around '=' belong to key and value";
    // The numeric getters skip the leading space of " 1".
    EXPECT_EQ(ini.getInt(L"Main", L"a "), 1);
    EXPECT_EQ(ini.getDouble(L"Main", L"a "), 1.0);
    EXPECT_EQ(ini.getString(L"Main", L"b"), L"2") << "a repeated key keeps its first value";
    EXPECT_EQ(ini.getString(L"Main", L"x"), L"y=z");
    EXPECT_EQ(ini.getString(L"Main", L"["), L"bracket]") << "a header with '=' is a key line";
    EXPECT_EQ(ini.getString(L"commen", L"c"), L"4") << "no comments: first and last characters dropped";
    EXPECT_EQ(ini.getString(L"Main", L"d"), L"5") << "a repeated header adds to its section";
    EXPECT_EQ(ini.getString(L"", L"e"), L"6") << "a one-character line names the empty section";
}

TEST(MemoryIniFileTest, TypedValues)
{
    MemoryIniFile ini = fromText("");
    ini.setDouble(L"S", L"half", 0.5);
    ini.setInt(L"S", L"minus", -2);
    ini.setBool(L"S", L"no", false);
    ini.setBool(L"S", L"yes", true);
    // Doubles are written with 8 decimals and booleans as Yes and No.
    EXPECT_EQ(ini.getString(L"S", L"half"), L"0.50000000");
    EXPECT_EQ(ini.getString(L"S", L"minus"), L"-2");
    EXPECT_EQ(ini.getString(L"S", L"no"), L"No");
    EXPECT_EQ(ini.getString(L"S", L"yes"), L"Yes");

    struct Case {
        std::wstring value;
        int32_t i;
        double d;
        bool b;
    };
    // In these rows getBool is true for exactly Yes and Y, not for lower case or a leading space.
    // The numbers use their leading digits, so 2.5x gives 2 and 2.5. Values past the int32 range
    // clamp to INT32_MAX or INT32_MIN while the double keeps them whole.
    const Case cases[] = {
        {L"Yes", 0, 0.0, true},
        {L"Y", 0, 0.0, true},
        {L"yes", 0, 0.0, false},
        {L" Yes", 0, 0.0, false},
        {L"No", 0, 0.0, false},
        {L"", 0, 0.0, false},
        {L"42abc", 42, 42.0, false},
        {L" -7", -7, -7.0, false},
        {L"2.5x", 2, 2.5, false},
        {L"99999999999", INT32_MAX, 99999999999.0, false},
        {L"-99999999999", INT32_MIN, -99999999999.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wideToUtf8(c.value));
        // The same key is overwritten each round, so each row is read alone.
        ini.setString(L"T", L"k", c.value);
        EXPECT_EQ(ini.getInt(L"T", L"k"), c.i);
        EXPECT_EQ(ini.getDouble(L"T", L"k"), c.d);
        EXPECT_EQ(ini.getBool(L"T", L"k"), c.b);
    }
}

TEST(MemoryIniFileTest, SetReplacesTheFirstValue)
{
    MemoryIniFile ini = fromText("[S]\nk=1\nk=2\n");
    ini.setString(L"S", L"k", L"3");
    EXPECT_EQ(ini.getString(L"S", L"k"), L"3");
    // A single entry in S after the set shows that the second k line was never stored.
    EXPECT_EQ(ini.getSections().at(L"S").size(), 1u);
}

TEST(MemoryIniFileTest, MissingKeyIsFatalAndNamesKeyAndSection)
{
    MemoryIniFile ini = fromText("[S]\nother=1\n");
    // getInt reads through getString, which is the function the report names.
    std::wstring report = expectFatal([&] { ini.getInt(L"S", L"k"); });
    EXPECT_NE(report.find(L"Error: Key 'k' could not be found in section 'S'.\n Function: MemoryIniFile::getString()"),
              std::wstring::npos)
        << wideToUtf8(report);
}

TEST(MemoryIniFileTest, SignaturesDecideTheEncoding)
{
    const std::string text = "[S]\r\nname=Z\r\n";
    struct Case {
        const char* what;
        std::string bytes;
        bool bReadable;
    };
    // Without a signature, the UTF-16LE bytes are read as 8-bit text, and the zero bytes between
    // letters keep S and name from matching.
    const Case cases[] = {
        {"UTF-8", text, true},
        {"UTF-8 with signature", "\xEF\xBB\xBF" + text, true},
        {"UTF-16LE with signature", "\xFF\xFE" + utf16le(text), true},
        {"UTF-16LE without signature", utf16le(text), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryIniFile ini = fromText(c.bytes);
        EXPECT_EQ(ini.exists(L"S", L"name"), c.bReadable);
        if (c.bReadable) {
            EXPECT_EQ(ini.getString(L"S", L"name"), L"Z");
        }
    }
}

TEST_F(IniFixture, SaveWritesUtf8WithCrLfAndReadsBack)
{
    {
        MemoryIniFile ini(L"game.cfg");
        EXPECT_TRUE(ini.getSections().empty()) << "a missing file is an empty configuration";
        ini.setString(L"S", L"k", L"v\u20ac");
        ASSERT_TRUE(ini.save());
    }
    // The U+20AC character is written as its 3 UTF-8 bytes, and each section ends with an empty
    // line.
    EXPECT_EQ(readFileBytes(tmp.path() / "game.cfg"), "\xEF\xBB\xBF[S]\r\nk=v\xE2\x82\xAC\r\n\r\n");

    MemoryIniFile ini(L"game.cfg");
    EXPECT_EQ(ini.getString(L"S", L"k"), L"v\u20ac");
    ini.setString(L"", L"top", L"1");
    ini.setInt(L"Other", L"n", 5);
    EXPECT_FALSE(ini.exists(L"Empty", L"k")) << "the lookup leaves the section behind";
    ASSERT_TRUE(ini.save());

    const std::string bytes = readFileBytes(tmp.path() / "game.cfg");
    for (const char* part : {"[]\r\ntop=1\r\n\r\n", "[S]\r\nk=v\xE2\x82\xAC\r\n\r\n", "[Other]\r\nn=5\r\n\r\n",
                             "[Empty]\r\n\r\n"})
        EXPECT_NE(bytes.find(part), std::string::npos) << part;
    // 3 signature bytes, then 13 for [] with top, 15 for S (its last character takes 3 bytes), 16
    // for Other and 11 for the empty section. That makes 58 in all, so nothing else is written.
    EXPECT_EQ(bytes.size(), 3 + 13 + 15 + 16 + 11u);

    // A header without keys creates no section when read.
    MemoryIniFile again(L"game.cfg");
    auto expected = ini.getSections();
    expected.erase(L"Empty");
    EXPECT_EQ(again.getSections(), expected);
}

TEST_F(IniFixture, EmptyFileHasNoSections)
{
    writeFileBytes(tmp.path() / "empty.cfg", "");
    MemoryIniFile ini(L"empty.cfg");
    EXPECT_TRUE(ini.getSections().empty());
    EXPECT_FALSE(ini.exists(L"S", L"k"));
    ASSERT_TRUE(ini.save());
    // The exists lookup above left section S behind, so the save writes its header and nothing
    // else.
    EXPECT_EQ(readFileBytes(tmp.path() / "empty.cfg"), "\xEF\xBB\xBF[S]\r\n\r\n");
}

TEST_F(IniFixture, FailedSaveIsReportedAndLeavesTheTargetAlone)
{
    // The target is a folder with a file in it: the write fails and the
    // folder is kept whole.
    std::filesystem::create_directories(tmp.path() / "taken.cfg");
    writeFileBytes(tmp.path() / "taken.cfg" / "inside", "kept");
    MemoryIniFile taken(L"taken.cfg");
    taken.setInt(L"S", L"k", 1);
    EXPECT_FALSE(taken.save());
    EXPECT_EQ(readFileBytes(tmp.path() / "taken.cfg" / "inside"), "kept");

    // Missing folders are not created, so the save fails.
    MemoryIniFile nowhere(L"no/such/folder/x.cfg");
    nowhere.setInt(L"S", L"k", 1);
    EXPECT_FALSE(nowhere.save());

    MemoryIniFile fromMemory = fromText("[S]\nk=1\n");
    EXPECT_TRUE(fromMemory.getFileName().empty());
    EXPECT_FALSE(fromMemory.save()) << "no file name, nothing written";

    // The temporary file of a failed write is gone.
    for (const auto& item : std::filesystem::directory_iterator(tmp.path()))
        EXPECT_EQ(item.path().filename().string().find(".tmp"), std::string::npos) << item.path();
}

TEST_F(IniFixture, ReadsInTheFileManagersModeOrStraightFromDisk)
{
    WadWriter writer;
    const std::string packed = "[S]\nwhere=archive\n";
    // The archive copy and the disk copy of conf.ini differ only in the value of where, which
    // shows the source that was read.
    ASSERT_TRUE(writer.add(L"conf.ini", packed.data(), packed.size()));
    ASSERT_TRUE(writer.writeFile(tmp.wpath() + L"main.dat"));
    writeFileBytes(tmp.path() / "conf.ini", "[S]\nwhere=disk\n");

    fm.bForceDisk = false;
    // With bForceDisk off and main.dat in use, the archive copy is read; turning bForceDisk on
    // reads the disk copy instead.
    fm.useWad(L"main.dat");
    EXPECT_EQ(MemoryIniFile(L"conf.ini").getString(L"S", L"where"), L"archive");
    fm.bForceDisk = true;
    EXPECT_EQ(MemoryIniFile(L"conf.ini").getString(L"S", L"where"), L"disk");

    // Without a file manager, and then without an engine at all, a full path is read straight from
    // disk. A missing file still gives an empty configuration, and save still writes.
    engine.pFileManager = nullptr;
    EXPECT_EQ(MemoryIniFile(tmp.wpath() + L"conf.ini").getString(L"S", L"where"), L"disk");
    ovx = nullptr;
    MemoryIniFile noEngine(tmp.wpath() + L"conf.ini");
    EXPECT_EQ(noEngine.getString(L"S", L"where"), L"disk");
    EXPECT_TRUE(MemoryIniFile(tmp.wpath() + L"none.ini").getSections().empty());
    noEngine.setString(L"S", L"where", L"saved");
    ASSERT_TRUE(noEngine.save());
    EXPECT_EQ(MemoryIniFile(tmp.wpath() + L"conf.ini").getString(L"S", L"where"), L"saved");
}

TEST(MemoryIniFileTest, DamageNamesWhatTheWriterCannotHaveMade)
{
    // An empty text means no damage. In these rows a tab and multi-byte UTF-8 pass, while zero
    // bytes, ESC and DEL count as control characters. A last line without a line break counts as
    // cut off only when it has no '=' and is not a closed header, or when a UTF-16 text ends on an
    // odd byte. A lone lead byte, an overlong form, a stray continuation byte and a three-byte
    // sequence missing its last byte are not UTF-8.
    const std::pair<std::string, std::wstring> cases[] = {
        {"", L""},
        {"\xEF\xBB\xBF", L""},
        {"\xEF\xBB\xBF[S]\r\nk=v\r\n\r\n", L""},
        {"[S]\nk=\xC3\xA9\ttab\n", L""},
        {"\xFF\xFE" + utf16le("[S]\r\nk=v\r\n"), L""},
        {utf16le("[S]\r\nk=v\r\n"), L"it holds control characters"},
        {"\xFF\xFE" + utf16le("[S]\r\nk=v\r\n") + std::string("\0\0x\0\n\0", 6), L"it holds control characters"},
        {"[S]\nk=\x1B[0m\n", L"it holds control characters"},
        {"[S]\nk=\x7F\n", L"it holds control characters"},
        {"[S]\nk=v", L""},   // no final line break: a hand edit, not damage
        {"[S]\r\n[T]", L""},
        {"[S]\nk=v\nmaxFrameDur", L"its last line is cut off"},
        {"[S]\nk=v\n[Ovx", L"its last line is cut off"},
        {"\xFF\xFE" + utf16le("[S]\r\nk=v\r\n") + "x", L"its last line is cut off"},
        {"[S]\nk=\xC3\n", L"it is not UTF-8 text"},
        {"[S]\nk=\xC0\xAF\n", L"it is not UTF-8 text"},
        {"[S]\nk=\x80\n", L"it is not UTF-8 text"},
        {"[S]\nk=\xE2\x82\n", L"it is not UTF-8 text"},
    };
    for (const auto& [bytes, damage] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(fromText(bytes).getDamage(), damage);
    }
}
