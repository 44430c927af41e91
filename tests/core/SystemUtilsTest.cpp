/*
 * Tests the shared helpers used across the engine, each in isolation: formatting into wide strings
 * with a size cap, string trimming and splitting, UTF-8 conversion in both directions with a
 * fixed-size UTF-8 buffer, plain and keyed MD5, color blending and time text. A second group
 * touches the system: the per-user data folder, atomic file replacement and making heap pages
 * resident. Tests that need files get a private folder and data home from TempFolder.
 */
#include "engine/core/FixedUTF8String.h"
#include "engine/core/SystemUtils.h"
#include "platform/System.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

TEST(FormatTest, PercentSTakesAWideString)
{
    // In format, a bare %s takes a wide string argument, so the wide euro sign passes through
    // intact.
    EXPECT_EQ(format(L"[%s|%d]", L"wide \u20ac", 42), L"[wide \u20ac|42]");
    // Only the exact pair is rewritten: width and flags keep the narrow form's
    // meaning of the wide printf family ("%5s" is a narrow string there), and
    // "%%s" prints a percent sign, an l and an s.
    EXPECT_EQ(format(L"%%s"), L"%ls");
    // Other conversions behave as in the wide printf family, here %.2lf printing 0.50.
    EXPECT_EQ(format(L"%.2lf", 0.5), L"0.50");
}

TEST(FormatTest, ResultThatDoesNotFitIsPlaceholder)
{
    // 65535 units and the terminator fill the buffer exactly.
    std::wstring big(65536, L'a');
    // One unit too many and format returns the placeholder text in place of a cut result.
    EXPECT_TRUE(format(L"%s", big.c_str()) == L"<XXX>");
    std::wstring fits(65535, L'a');
    EXPECT_EQ(format(L"%s", fits.c_str()).size(), 65535u);
    std::wstring out;
    // formatTo puts the same kind of result into a string the caller owns.
    formatTo(out, L"%d-%s", 7, L"x");
    EXPECT_EQ(out, L"7-x");
}

TEST(StringTest, TrimSplitReplaceFileName)
{
    // trim strips spaces, tabs, CR and LF from both ends; text that is all blanks becomes empty.
    std::wstring s = L" \t a b \r\n";
    trim(s);
    EXPECT_EQ(s, L"a b");
    s = L"   ";
    trim(s);
    EXPECT_EQ(s, L"");

    s = L"aXbX";
    replaceAll(s, L"X", L"XX"); // the inserted text is not searched again
    EXPECT_EQ(s, L"aXXbXX");

    struct Case {
        std::wstring text;
        std::vector<std::wstring> lines;
    };
    // splitLines breaks at LF and drops an empty final piece, so a trailing newline adds no line
    // and an empty text gives none; a CR is removed only right before LF, and a final lone CR
    // stays.
    const Case cases[] = {
        {L"a\nb\n", {L"a", L"b"}},
        {L"a\n\nb", {L"a", L"", L"b"}},
        {L"a\r\nb\r", {L"a", L"b\r"}},
        {L"", {}},
        {L"\n", {L""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitLines(c.text), c.lines);

    // getFileName keeps the text after the last slash or backslash, so a trailing separator gives
    // an empty name.
    EXPECT_EQ(getFileName(L"C:\\x\\y.cpp"), L"y.cpp");
    EXPECT_EQ(getFileName(L"/a/b/"), L"");
    EXPECT_EQ(getFileName(L"plain"), L"plain");
    // parseDouble reads a number after leading spaces and ignores what follows; with no number at
    // the start it gives 0.
    EXPECT_DOUBLE_EQ(parseDouble(L"  2.5x"), 2.5);
    EXPECT_DOUBLE_EQ(parseDouble(L"x2"), 0.0);
}

TEST(Utf8Test, KnownSequencesBothWays)
{
    EXPECT_EQ(wideToUtf8(L"\u20ac"), "\xE2\x82\xAC");
    EXPECT_EQ(utf8ToWide("\xE2\x82\xAC"), L"\u20ac");
    EXPECT_EQ(utf8ToWide(std::string()), L"");
    // Embedded NULs convert like any other unit, since the length comes from the string rather
    // than a terminator.
    EXPECT_EQ(utf8ToWide(std::string("a\0b", 3)), std::wstring(L"a\0b", 3));
    // A surrogate unit is written on its own in three bytes.
    EXPECT_EQ(wideToUtf8(std::wstring(1, wchar_t(0xD800))), "\xED\xA0\x80");
}

TEST(Utf8Test, EveryBmpUnitRoundTrips)
{
    for (uint32_t u = 1; u <= 0xFFFF; ++u) {
        // The surrogate range is skipped, so only non-surrogate units are required to come back
        // unchanged.
        if (u >= 0xD800 && u <= 0xDFFF)
            continue;
        std::wstring w(1, static_cast<wchar_t>(u));
        ASSERT_EQ(utf8ToWide(wideToUtf8(w)), w) << u;
    }
}

TEST(Utf8Test, MalformedInputNeverReadsPastTheEnd)
{
    // In these cases each malformed byte becomes one U+FFFD and decoding goes on at the next byte,
    // so the 'a' after 0xFF survives; a valid four-byte sequence gives a character above U+FFFF.
    const std::pair<std::string, std::wstring> cases[] = {
        {"\x80", L"\uFFFD"},             // stray continuation byte
        {"\xE2\x82", L"\uFFFD\uFFFD"},   // cut off three-byte sequence
        {"\xC3", L"\uFFFD"},             // cut off two-byte sequence
        {"\xFF" "a", L"\uFFFDa"},        // invalid lead byte
        {"\xF0\x9F\x98\x80", L"\U0001F600"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(utf8ToWide(in), out);
    EXPECT_EQ(wideToUtf8(L"\U0001F600"), "\xF0\x9F\x98\x80");
}

TEST(FixedUTF8StringTest, DropsWholeCharactersUntilItFits)
{
    // Four bytes hold three of text plus the terminator; a character that would not fit whole is
    // dropped rather than split.
    FixedUTF8String<4> f;
    std::memset(f.bytes, 'z', sizeof f.bytes);
    f = L"ab\u20ac"; // "ab" + 3 bytes does not fit in 3
    EXPECT_STREQ(f.bytes, "ab");
    EXPECT_EQ(f.toWide(), L"ab");
    f = L"a";
    EXPECT_EQ(f.bytes[2], 0); // earlier terminator left in place
}

TEST(Md5Test, Rfc1321Vectors)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, hex] : cases) {
        uint8_t d[16];
        md5Digest(d, text, std::strlen(text));
        // Two lowercase hex digits per byte fill 32 chars, and the 33rd holds snprintf's
        // terminator.
        char buf[33];
        for (int i = 0; i < 16; ++i)
            std::snprintf(buf + i * 2, 3, "%02x", d[i]);
        EXPECT_STREQ(buf, hex) << text;
    }
}

TEST(Md5Test, KeyedDigestPrefixesLittleEndianKey)
{
    uint8_t a[16], b[16];
    // The keyed digest equals the plain digest of the key's four bytes, low byte first, followed
    // by the data: 0x04030201 becomes 01 02 03 04.
    md5DigestKeyed(a, 0x04030201, "xyz", 3);
    md5Digest(b, "\x01\x02\x03\x04xyz", 7);
    EXPECT_TRUE(md5Equal(a, b));
    // Changing one bit of one byte is enough for md5Equal to report a difference.
    b[15] ^= 1;
    EXPECT_FALSE(md5Equal(a, b));
}

TEST(ColorTest, LerpPerChannel)
{
    uint32_t c = 0;
    // lerpColor writes into its first argument channel by channel; t of 0 and 1 give the two
    // endpoints exactly.
    lerpColor(c, 0.0f, 0x10203040, 0xF0E0D0C0);
    EXPECT_EQ(c, 0x10203040u);
    lerpColor(c, 1.0f, 0x10203040, 0xF0E0D0C0);
    EXPECT_EQ(c, 0xF0E0D0C0u);
    lerpColor(c, 0.5f, 0x000000FF, 0x00000000);
    EXPECT_EQ(c, 0x0000007Fu); // 127.5 truncated
}

TEST(DateTest, EpochText)
{
    // Time 0 is written with dots, not colons, between hour, minute and second.
    EXPECT_EQ(formatTime(0), L"1970-01-01 00.00.00");
}

TEST(FolderTest, UserDataPathIsPrivateAndKeepsExistingPermissions)
{
    TempFolder tmp;
    // A new folder is created under the data home with mode 0700; a later call leaves an existing
    // folder's mode as it is, which the 0750 check shows.
    std::wstring path = buildUserDataPath();
    EXPECT_EQ(path, utf8ToWide(tmp.dataHome().string()) + L"/Quillmere/PV7Emberfeast/4.17at/");
    struct stat st{};
    ASSERT_EQ(stat(wideToUtf8(path).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    chmod(wideToUtf8(path).c_str(), 0750);
    buildUserDataPath();
    ASSERT_EQ(stat(wideToUtf8(path).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0750u);
}

TEST(ProductTest, VersionTextEndsWithDot)
{
    EXPECT_EQ(getProductVersionText(), L"PV7Emberfeast v4.17at.");
}

TEST(AtomicWriteTest, ReplacesOrLeavesTheOldFile)
{
    TempFolder tmp;
    std::string path = (tmp.path() / "f.bin").string();
    // writeFileAtomically replaces the file's whole content; when it cannot write, it returns
    // false and creates nothing.
    ASSERT_TRUE(platform::writeFileAtomically(path, "old", 3));
    ASSERT_TRUE(platform::writeFileAtomically(path, "newer", 5));
    EXPECT_EQ(readFileBytes(path), "newer");
    // A folder that does not exist: the write fails and nothing is left.
    std::string bad = (tmp.path() / "missing" / "f.bin").string();
    EXPECT_FALSE(platform::writeFileAtomically(bad, "x", 1));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.path()), {}), 2); // f.bin, xdg
}

TEST(ResidentHeapTest, FreshHeapBlocksNeedNoPageFaultsAfterwardAndKeepTheirBytes)
{
    // With the trim threshold fixed, blocks under 128 KiB come from the heap;
    // fresh ones from its top are pages never touched, ~25 faults each when
    // first written.
    platform::keepFreedMemory();
    constexpr size_t BLOCK = 100 * 1024;
    constexpr int BLOCKS = 16;
    std::vector<char*> blocks;
    for (int i = 0; i < BLOCKS; ++i)
        blocks.push_back(static_cast<char*>(std::malloc(BLOCK)));
    std::memcpy(blocks[0], "kept", 4);

    // The result is a byte count of pages made resident, which the check below takes as ending at
    // the current break sbrk(0).
    const size_t resident = platform::makeHeapResident();
    const auto top = reinterpret_cast<uintptr_t>(sbrk(0));
    const auto first = reinterpret_cast<uintptr_t>(blocks[0]);
    // When the first block lies outside that range, the allocator did not place it as the test
    // needs, so the blocks are freed and the test is skipped rather than failed.
    if (resident == 0 || first >= top || first < top - resident) {
        for (char* b : blocks)
            std::free(b);
        GTEST_SKIP() << "the blocks are not in the heap here (another allocator, or no populating)";
    }
    // Sixteen blocks of 100 KiB: at least 1600 KiB must have been made resident.
    EXPECT_GE(resident, BLOCK * BLOCKS);

    const uint64_t before = platform::threadPageFaults();
    for (char* b : blocks)
        std::memset(b + 4, 0x5A, BLOCK - 4);
    // Writing every block afterwards must cost this thread fewer than 8 page faults in all,
    // against about 25 per block for untouched pages.
    EXPECT_LT(platform::threadPageFaults() - before, 8u);
    // Making pages resident must not change bytes already written.
    EXPECT_EQ(std::memcmp(blocks[0], "kept", 4), 0);
    for (char* b : blocks)
        std::free(b);
}
