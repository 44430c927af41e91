// Sprite-sheet descriptions: from ".ini" text, to and from ".preload" bytes,
// the checks on damaged records, and their place in an archive.
#include "engine/core/MemoryBlock.h"
#include "engine/core/MemoryIniFile.h"
#include "engine/core/SpriteSheetRecord.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/WadWriter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lets MemoryIniFile parse text held in memory; the length is narrowed to int32_t for MemoryBlock.
MemoryIniFile iniOf(const std::string& text)
{
    return MemoryIniFile(MemoryBlock(text.data(), static_cast<int32_t>(text.size())));
}

// Writes value at byte offset at, low byte first, in two's complement, so -3 becomes FD FF FF FF.
void put32(std::vector<uint8_t>& b, size_t at, int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

} // namespace

// Sections are read in number order, not text order: [Skin 1] comes first in the text but becomes
// frames[1], and an origin key left out, as in either section here, reads as 0.
TEST(SpriteSheetRecordTest, IniFramesBecomeTheStoredBytesAndReadBackTheSame)
{
    MemoryIniFile ini = iniOf("[Skin 1]\r\nleft=64\r\ntop=0\r\nwidth=65\r\nheight=33\r\norigin_adjust_x=-3\r\n"
                              "[Skin 0]\r\nleft=0\r\ntop=8\r\nwidth=64\r\nheight=32\r\norigin_adjust_y=5\r\n");
    const SpriteSheetRecord r = SpriteSheetRecord::fromIni(ini, 256, 64, true);
    ASSERT_EQ(r.frames.size(), 2u);
    EXPECT_EQ(r.frames[0], (SpriteSheetFrame{0, 8, 64, 32, 0, 5}));
    EXPECT_EQ(r.frames[1], (SpriteSheetFrame{64, 0, 65, 33, -3, 0}));

    // Stored layout: a 20-byte header of five little-endian 32-bit values, then 24 bytes per
    // frame, six 32-bit fields each in the order of SpriteSheetFrame.
    const std::vector<uint8_t> bytes = r.toBytes();
    ASSERT_EQ(bytes.size(), 20u + 2 * 24);
    const std::vector<uint8_t> header(bytes.begin(), bytes.begin() + 20);
    // The header fields in order are a leading 1, width 256 (bytes 0 1 0 0), height 64, the alpha
    // flag 1 and the frame count 2.
    EXPECT_EQ(header, (std::vector<uint8_t>{1, 0, 0, 0, 0, 1, 0, 0, 64, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}));
    // Offset 20 + 24 + 16 is frame 1's fifth field, origin_adjust_x.
    EXPECT_EQ(bytes[20 + 24 + 16], 0xFD); // -3, little-endian

    SpriteSheetRecord back;
    std::wstring problem;
    ASSERT_TRUE(SpriteSheetRecord::fromBytes(bytes.data(), bytes.size(), back, problem)) << wideToUtf8(problem);
    EXPECT_EQ(back.imageWidth, 256);
    EXPECT_EQ(back.imageHeight, 64);
    EXPECT_TRUE(back.bHasAlpha);
    EXPECT_EQ(back.frames, r.frames);

    // wholeImage makes a single frame covering the full image with no origin adjustment.
    const SpriteSheetRecord whole = SpriteSheetRecord::wholeImage(30, 20, false);
    ASSERT_EQ(whole.frames.size(), 1u);
    EXPECT_EQ(whole.frames[0], (SpriteSheetFrame{0, 0, 30, 20, 0, 0}));
}

// Every section counts toward the frame total whatever its name, so [Notes] makes three and the
// reader asks for Skin 0 to Skin 2; the missing Skin 2 raises a fatal error whose text must begin
// as shown.
TEST(SpriteSheetRecordTest, ASectionOfAnotherNameCountsAndItsFrameIsMissing)
{
    MemoryIniFile ini = iniOf("[Skin 0]\nleft=0\ntop=0\nwidth=1\nheight=1\n[Skin 1]\nleft=0\ntop=0\nwidth=1\nheight=1\n"
                              "[Notes]\nleft=0\n");
    const std::wstring text = expectFatal([&] { (void)SpriteSheetRecord::fromIni(ini, 8, 8, false); });
    EXPECT_EQ(text.rfind(L"Error: Key 'left' could not be found in section 'Skin 2'.\n", 0), 0u);
}

// Each case must fail with its reason and leave the output record as it was, still holding the
// good record's two frames.
TEST(SpriteSheetRecordTest, DamagedPreloadBytesAreRejectedWithTheReason)
{
    SpriteSheetRecord good = SpriteSheetRecord::wholeImage(100, 50, false);
    good.frames.push_back({10, 10, 20, 20, 0, 0});
    const std::vector<uint8_t> bytes = good.toBytes();
    auto edit = [&](size_t at, int32_t value) {
        std::vector<uint8_t> b = bytes;
        put32(b, at, value);
        return b;
    };
    // Frame 1 starts after the 20-byte header and frame 0's 24 bytes; its fields are left at +0,
    // top at +4, width at +8 and height at +12.
    const size_t frame1 = 20 + 24;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::wstring problem;
    };
    // The length check needs exactly 20 + 24 * count bytes: with 2 frames that is 68, so 67 and 69
    // fail, and so do counts of 3, -1 or 2147483647 against 68 bytes.
    const Case cases[] = {
        {"empty", {}, L"0 bytes are too few for its header."},
        {"header cut", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 19),
         L"19 bytes are too few for its header."},
        {"frame cut", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), L"2 frames do not match its 67 bytes."},
        {"bytes left over", [&] {
             // The good bytes plus one trailing zero, 69 in all.
             std::vector<uint8_t> b = bytes;
             b.push_back(0);
             return b;
         }(),
         L"2 frames do not match its 69 bytes."},
        {"more frames claimed", edit(16, 3), L"3 frames do not match its 68 bytes."},
        {"negative count", edit(16, -1), L"-1 frames do not match its 68 bytes."},
        {"huge count", edit(16, 0x7FFFFFFF), L"2147483647 frames do not match its 68 bytes."},
        {"no width", edit(4, 0), L"the image size 0x50 is empty."},
        {"negative height", edit(8, -5), L"the image size 100x-5 is empty."},
        {"left of the image", edit(frame1, -1), L"frame 1 (-1, 10, 20 x 20) is not inside the 100x50 image."},
        {"past the right edge", edit(frame1, 81), L"frame 1 (81, 10, 20 x 20) is not inside the 100x50 image."},
        {"past the bottom", edit(frame1 + 12, 41), L"frame 1 (10, 10, 20 x 41) is not inside the 100x50 image."},
        {"empty frame", edit(frame1 + 8, 0), L"frame 1 (10, 10, 0 x 20) is not inside the 100x50 image."},
        {"sum wraps", edit(frame1 + 8, 0x7FFFFFFF),
         L"frame 1 (10, 10, 2147483647 x 20) is not inside the 100x50 image."},
    };
    // For the bounds rows, left -1 and 81 + 20 > 100 fall outside horizontally, 10 + 41 > 50
    // vertically, width 0 is empty, and width 2147483647 overflows left + width in 32 bits yet is
    // still rejected.
    for (const Case& c : cases) {
        SpriteSheetRecord out = good;
        std::wstring problem;
        EXPECT_FALSE(SpriteSheetRecord::fromBytes(c.bytes.data(), c.bytes.size(), out, problem)) << c.what;
        EXPECT_EQ(problem, c.problem) << c.what;
        EXPECT_EQ(out.frames.size(), 2u) << c.what;
    }
}

TEST(SpriteSheetRecordTest, TheArchiveWriterStoresTheImageWithItsPreloadEntry)
{
    const SpriteSheetRecord r = SpriteSheetRecord::wholeImage(4, 2, true);
    const uint8_t image[] = {1, 2, 3};
    WadWriter writer;
    // One call adds two entries, the image under its own name and the record's bytes under that
    // name plus ".ini.preload"; they are checked after layOut.
    ASSERT_TRUE(writer.addSpriteSheet(L"gfx/ship.tga", image, sizeof image, r));
    ASSERT_EQ(writer.count(), 2u);
    ASSERT_TRUE(writer.layOut(false));
    EXPECT_EQ(writer.getEntries()[0].filename, L"gfx/ship.tga");
    EXPECT_EQ(writer.getEntries()[1].filename, L"gfx/ship.tga.ini.preload");
    EXPECT_TRUE(writer.getEntries()[1].storedBytes == r.toBytes());

    // A name already taken, or one whose preload name would not fit, adds nothing.
    EXPECT_FALSE(writer.addSpriteSheet(L"gfx/ship.tga", image, sizeof image, r));
    // The 74-unit name becomes 86 units with the 12-unit ".ini.preload" suffix, and the call
    // fails.
    EXPECT_FALSE(writer.addSpriteSheet(std::wstring(70, L'a') + L".tga", image, sizeof image, r));
    // Neither failed call left a partial entry behind.
    EXPECT_EQ(writer.count(), 2u);
}
