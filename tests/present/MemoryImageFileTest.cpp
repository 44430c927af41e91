// Images in memory: the three readers and writers, their answers to damaged
// files, and halving, clearing, blitting and dithering.
#include "engine/core/Ovx.h"
#include "engine/core/ResidentBytes.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/IntPoint.h"
#include "engine/present/IntRect.h"
#include "engine/present/MemoryImageFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A w x h image whose every pixel differs, alpha included.
std::unique_ptr<MemoryImageFile> pattern(int w, int h)
{
    auto owned = std::make_unique<MemoryImageFile>(w, h);
    MemoryImageFile& image = *owned;
    // With alpha in the top byte and blue in the lowest (the byte a BMP stores first), the
    // channels are set as follows. Alpha is x × 7 + 1, red y × 13 + 5, green x + y and blue x × 3.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.pixel(x, y) = static_cast<uint32_t>(x * 7 + 1) << 24 | static_cast<uint32_t>(y * 13 + 5) << 16 |
                                (static_cast<uint32_t>(x + y) & 0xFF) << 8 | (static_cast<uint32_t>(x * 3) & 0xFF);
    return owned;
}

// The same image as the BMP and JPEG readers give it back: opaque.
std::vector<uint32_t> opaque(const MemoryImageFile& image)
{
    // Copies the pixels and forces every alpha byte to 0xFF.
    std::vector<uint32_t> out = image.imageData;
    for (uint32_t& p : out)
        p |= 0xFF000000u;
    return out;
}

// Writes v low byte first, as TGA and BMP headers store numbers; put32 writes two such halves.
void put16(Bytes& b, size_t at, uint32_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void put32(Bytes& b, size_t at, uint32_t v)
{
    put16(b, at, v);
    put16(b, at + 2, v >> 16);
}

// A failed encode is recorded by the EXPECT but still returns the bytes written, so the calling
// test carries on.
Bytes tgaOf(const MemoryImageFile& image)
{
    Bytes b;
    EXPECT_TRUE(image.encodeTGA(b));
    return b;
}
Bytes bmpOf(const MemoryImageFile& image)
{
    Bytes b;
    EXPECT_TRUE(image.encodeBMP(b));
    return b;
}
Bytes jpgOf(const MemoryImageFile& image)
{
    Bytes b;
    EXPECT_TRUE(image.encodeJPG(90, b));
    return b;
}

// A JPEG header up to its scan with `components` components; enough for the
// reader to learn what the image holds.
Bytes jpegHeader(int components)
{
    Bytes b = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, static_cast<uint8_t>(8 + 3 * components), 8, 0, 8, 0, 8,
               static_cast<uint8_t>(components)};
    for (int i = 0; i < components; ++i)
        b.insert(b.end(), {static_cast<uint8_t>(i + 1), 0x11, 0});
    b.insert(b.end(), {0xFF, 0xDA, 0x00, static_cast<uint8_t>(6 + 2 * components), static_cast<uint8_t>(components)});
    for (int i = 0; i < components; ++i)
        b.insert(b.end(), {static_cast<uint8_t>(i + 1), 0});
    b.insert(b.end(), {0, 63, 0});
    return b;
}

enum class Format { TGA, BMP, JPG };

// Sends the same bytes to one of the three readers; the false after the switch is reached only for
// a value outside the enum.
bool readAs(MemoryImageFile& image, Format f, const Bytes& b, std::wstring& problem)
{
    switch (f) {
    case Format::TGA: return image.readTGA(b.data(), b.size(), problem);
    case Format::BMP: return image.readBMP(b.data(), b.size(), problem);
    case Format::JPG: return image.readJPG(b.data(), b.size(), problem);
    }
    return false;
}

} // namespace

TEST(MemoryImageFileTest, TgaRoundTripKeepsEveryByteAndStoresRowsBottomUp)
{
    const auto imageOwned = pattern(5, 3);
    const MemoryImageFile& image = *imageOwned;
    const Bytes b = tgaOf(image);
    // 18 header bytes, then 4 bytes for each of the 15 pixels.
    ASSERT_EQ(b.size(), 18u + 5 * 3 * 4);
    const Bytes header(b.begin(), b.begin() + 18);
    // Byte 2 = 2 is uncompressed true colour, and bytes 12–15 give width 5 and height 3, low byte
    // first. Byte 16 is 32 bits per pixel. Byte 17 = 8 is the count of alpha bits, with the origin
    // bit 0x20 clear, meaning rows start at the bottom.
    EXPECT_EQ(header, (Bytes{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 3, 0, 32, 8}));
    // The first stored row is the image's bottom row.
    EXPECT_EQ(b[18], static_cast<uint8_t>(image.pixel(0, 2)));

    MemoryImageFile back(0, 0);
    // Cleared first, so the true checked below must come from the reader.
    back.bHasAlpha = false;
    std::wstring problem;
    ASSERT_TRUE(back.readTGA(b.data(), b.size(), problem)) << wideToUtf8(problem);
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    EXPECT_TRUE(back.bHasAlpha);
    // Exact equality: a 32-bit TGA keeps alpha.
    EXPECT_TRUE(back.imageData == image.imageData);
}

TEST(MemoryImageFileTest, BmpRoundTripPadsRowsToFourBytesAndDropsAlpha)
{
    struct Case {
        int width;
        size_t rowBytes;
    };
    // 3000 pixels need a row of 9,000 bytes: wider than a screenshot of most
    // displays and than any fixed row buffer of 8,192 bytes.
    const Case cases[] = {{1, 4}, {2, 8}, {3, 12}, {4, 12}, {5, 16}, {3000, 9000}};
    // Each row is width × 3 bytes rounded up to a multiple of 4: 1 → 3 → 4, 4 → 12, 5 → 15 → 16,
    // 3000 → 9000.
    for (const Case& c : cases) {
        const auto imageOwned = pattern(c.width, 2);
    const MemoryImageFile& image = *imageOwned;
        const Bytes b = bmpOf(image);
        ASSERT_EQ(b.size(), 54 + 2 * c.rowBytes) << c.width;
        // Offset 28 holds bits per pixel and offset 10 the start of the pixels, after 14 + 40
        // header bytes.
        EXPECT_EQ(b[28], 24);
        EXPECT_EQ(b[10], 54);
        // Bottom row first, blue, green, red; padding zero.
        EXPECT_EQ(b[54], static_cast<uint8_t>(image.pixel(0, 1)));
        // Byte 2 of the first stored pixel is red, bits 16 to 23 of the word.
        EXPECT_EQ(b[54 + 2], static_cast<uint8_t>(image.pixel(0, 1) >> 16));
        // The bytes from the end of the pixels to the end of the padded row must be zero.
        for (size_t i = static_cast<size_t>(c.width) * 3; i < c.rowBytes; ++i)
            EXPECT_EQ(b[54 + i], 0) << c.width;

        MemoryImageFile back(0, 0);
        std::wstring problem;
        ASSERT_TRUE(back.readBMP(b.data(), b.size(), problem)) << wideToUtf8(problem);
        EXPECT_FALSE(back.bHasAlpha);
        EXPECT_EQ(back.width, c.width);
        // The reader gives every pixel alpha 0xFF, so the comparison is against the opaque copy.
        EXPECT_TRUE(back.imageData == opaque(image)) << c.width;
    }
}

TEST(MemoryImageFileTest, BmpStoredTopDownReadsTheSameImage)
{
    const auto imageOwned = pattern(3, 4);
    const MemoryImageFile& image = *imageOwned;
    Bytes b = bmpOf(image);
    // Turn the rows around and say so with a negative height.
    const size_t row = 12;
    // Keeps the 54 header bytes, then copies the four stored rows of 12 bytes (3 × 3 padded to
    // 12), last to first.
    Bytes flipped(b.begin(), b.begin() + 54);
    for (int i = 3; i >= 0; --i)
        flipped.insert(flipped.end(), b.begin() + 54 + static_cast<long>(row) * i,
                       b.begin() + 54 + static_cast<long>(row) * (i + 1));
    // The height at offset 22 becomes −4, the sign that marks rows stored from the top.
    put32(flipped, 22, static_cast<uint32_t>(-4));
    MemoryImageFile back(0, 0);
    std::wstring problem;
    ASSERT_TRUE(back.readBMP(flipped.data(), flipped.size(), problem)) << wideToUtf8(problem);
    EXPECT_TRUE(back.imageData == opaque(image));
}

TEST(MemoryImageFileTest, TgaImageIdAndColourMapAreSkipped)
{
    const auto imageOwned = pattern(2, 2);
    const MemoryImageFile& image = *imageOwned;
    Bytes b = tgaOf(image);
    // Five bytes of image ID and an unused colour map of 3 entries of 24 bits.
    b[0] = 5;
    b[1] = 1;
    put16(b, 5, 3);
    b[7] = 24;
    // Byte 0 gives 5 ID bytes, and bytes 1, 5–6 and 7 describe a type 1 map of 3 entries of 24
    // bits. So 5 + 3 × 3 = 14 filler bytes of 0xEE go between the header and the pixels, and would
    // show if read as pixels.
    b.insert(b.begin() + 18, 5 + 9, 0xEE);
    MemoryImageFile back(0, 0);
    std::wstring problem;
    ASSERT_TRUE(back.readTGA(b.data(), b.size(), problem)) << wideToUtf8(problem);
    EXPECT_TRUE(back.imageData == image.imageData);
}

TEST(MemoryImageFileTest, JpegRoundTripIsCloseToTheImage)
{
    // Blocks of flat colour, as large as the colour-subsampled blocks of the
    // encoder, survive lossy compression nearly unchanged.
    MemoryImageFile image(64, 32);
    // Opaque red, green, blue and white fill one 16-pixel column each; rows 16 and below are
    // masked to 0x7F in each colour channel, so every 16 × 16 block is one flat colour.
    const uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            image.pixel(x, y) = colours[x / 16] & (y < 16 ? 0xFFFFFFFF : 0xFF7F7F7F);
    const Bytes b = jpgOf(image);
    ASSERT_GT(b.size(), 4u);
    EXPECT_EQ(b[0], 0xFF);
    EXPECT_EQ(b[1], 0xD8);

    MemoryImageFile back(0, 0);
    std::wstring problem;
    ASSERT_TRUE(back.readJPG(b.data(), b.size(), problem)) << wideToUtf8(problem);
    EXPECT_FALSE(back.bHasAlpha);
    ASSERT_EQ(back.width, 64);
    ASSERT_EQ(back.height, 32);
    int worst = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            // Away from the edges of the blocks.
            if (x % 16 < 3 || x % 16 > 12 || y % 16 < 3 || y % 16 > 12)
                continue;
            const uint32_t a = back.pixel(x, y), e = image.pixel(x, y);
            // Alpha must be 0xFF; each of blue, green and red may differ by at most 12.
            EXPECT_EQ(a >> 24, 0xFFu);
            for (int s = 0; s < 24; s += 8) {
                const int difference = static_cast<int>((a >> s) & 0xFF) - static_cast<int>((e >> s) & 0xFF);
                worst = std::max(worst, std::abs(difference));
            }
        }
    EXPECT_LE(worst, 12);
}

TEST(MemoryImageFileTest, DamagedFilesAreRejectedWithTheReasonAndLeaveTheImageAlone)
{
    // The 16 × 16 image gives the JPEG whole blocks; the TGA and BMP are 4 × 3, whose BMP rows are
    // 12 bytes with no padding.
    const Bytes tga = tgaOf(*pattern(4, 3));
    const Bytes bmp = bmpOf(*pattern(4, 3));
    const Bytes jpg = jpgOf(*pattern(16, 16));
    // Takes the bytes by value, so each case edits its own copy of the well-formed file.
    auto edit = [](Bytes b, auto change) {
        change(b);
        return b;
    };
    struct Case {
        const char* what;
        Format format;
        Bytes bytes;
        std::wstring problem; // empty: any text
    };
    // TGA byte 2 = 10 is run-length true colour, and byte 16 is the depth. Byte 17 = 0x28 sets the
    // top-origin bit 0x20 beside 8 alpha bits, and bytes 12–15 hold width and height. For the BMP,
    // offset 28 is the bit count and 30 the compression (1 run-length, 3 bit fields). Offsets 18
    // and 22 are width and height, and 10 is the pixel offset. Height 0x80000000 is the lowest
    // int, reported as 2147483648.
    const Case cases[] = {
        {"tga empty", Format::TGA, {}, L"TGA is too short."},
        {"tga header cut", Format::TGA, Bytes(tga.begin(), tga.begin() + 17), L"TGA is too short."},
        {"tga run-length", Format::TGA, edit(tga, [](Bytes& b) { b[2] = 10; }), L"TGA is compressed."},
        {"tga 24 bits", Format::TGA, edit(tga, [](Bytes& b) { b[16] = 24; }), L"TGA depth is not 32 bits"},
        {"tga top-down", Format::TGA, edit(tga, [](Bytes& b) { b[17] = 0x28; }), L"TGA is flipped vertically."},
        {"tga colour map type", Format::TGA, edit(tga, [](Bytes& b) { b[1] = 2; }),
         L"TGA has an unknown colour map type."},
        {"tga no width", Format::TGA, edit(tga, [](Bytes& b) { put16(b, 12, 0); }), L"TGA has no pixels."},
        {"tga pixels cut", Format::TGA, Bytes(tga.begin(), tga.end() - 1), L"TGA is too short for its pixels."},
        {"tga larger claim", Format::TGA, edit(tga, [](Bytes& b) { put16(b, 14, 4); }),
         L"TGA is too short for its pixels."},
        {"tga id past the end", Format::TGA, edit(tga, [](Bytes& b) { b[0] = 255; }),
         L"TGA is too short for its pixels."},
        {"tga colour map past the end", Format::TGA,
         edit(tga, [](Bytes& b) {
             // Map type 1 with 65,535 entries of 32 bits claims 262,140 bytes before the pixels.
             b[1] = 1;
             put16(b, 5, 0xFFFF);
             b[7] = 32;
         }),
         L"TGA is too short for its pixels."},
        {"bmp header cut", Format::BMP, Bytes(bmp.begin(), bmp.begin() + 53), L"BMP is too short."},
        {"bmp magic", Format::BMP, edit(bmp, [](Bytes& b) { b[0] = 'X'; }), L"BMP does not start with \"BM\"."},
        {"bmp 32 bits", Format::BMP, edit(bmp, [](Bytes& b) { put16(b, 28, 32); }),
         L"Only 24-bit BMPs are supported."},
        {"bmp 8 bits", Format::BMP, edit(bmp, [](Bytes& b) { put16(b, 28, 8); }),
         L"Only 24-bit BMPs are supported."},
        {"bmp run-length", Format::BMP, edit(bmp, [](Bytes& b) { put32(b, 30, 1); }), L"BMP is compressed."},
        {"bmp bit fields", Format::BMP, edit(bmp, [](Bytes& b) { put32(b, 30, 3); }), L"BMP is compressed."},
        {"bmp no width", Format::BMP, edit(bmp, [](Bytes& b) { put32(b, 18, 0); }), L"BMP has no pixels."},
        {"bmp negative width", Format::BMP, edit(bmp, [](Bytes& b) { put32(b, 18, static_cast<uint32_t>(-4)); }),
         L"BMP has no pixels."},
        {"bmp lowest height", Format::BMP, edit(bmp, [](Bytes& b) { put32(b, 22, 0x80000000u); }),
         L"Image is too large (4x2147483648)."},
        {"bmp pixels cut", Format::BMP, Bytes(bmp.begin(), bmp.end() - 13), L"BMP is too short for its pixels."},
        {"bmp offset past the end", Format::BMP, edit(bmp, [](Bytes& b) { put32(b, 10, 0xFFFFFFF0u); }),
         L"BMP is too short for its pixels."},
        {"bmp huge claim", Format::BMP,
         edit(bmp, [](Bytes& b) {
             // 8000 × 8000 at 3 bytes a pixel would need 8000 × 24,000 bytes, against the 90 bytes
             // of the 4 × 3 file.
             put32(b, 18, 8000);
             put32(b, 22, 8000);
         }),
         L"BMP is too short for its pixels."},
        {"bmp too large", Format::BMP, edit(bmp, [](Bytes& b) { put32(b, 18, 0x7FFFFFFF); }),
         L"Image is too large (2147483647x3)."},
        {"jpeg cut", Format::JPG, Bytes(jpg.begin(), jpg.begin() + static_cast<long>(jpg.size() / 2)),
         L"Should not ever be called."},
        {"jpeg empty", Format::JPG, {}, L"Should not ever be called."},
        {"jpeg not a jpeg", Format::JPG, tga, L"Not a JPEG file: starts with 0x00 0x00"},
        {"jpeg grey", Format::JPG, jpegHeader(1), L"Not implemented."},
        {"jpeg four components", Format::JPG, jpegHeader(4), L"JPEG has 4 colour components."},
    };
    // Each case reads into a fresh 2 × 2 image; the read must fail, report the given text, and
    // leave width and pixels untouched.
    for (const Case& c : cases) {
        const auto owned = pattern(2, 2);
        MemoryImageFile& image = *owned;
        const std::vector<uint32_t> before = image.imageData;
        std::wstring problem;
        EXPECT_FALSE(readAs(image, c.format, c.bytes, problem)) << c.what;
        if (!c.problem.empty()) {
            EXPECT_EQ(problem, c.problem) << c.what;
        }
        EXPECT_EQ(image.width, 2) << c.what;
        EXPECT_TRUE(image.imageData == before) << c.what;
    }
}

TEST(MemoryImageFileTest, ImagesAboveThePixelLimitAreRefused)
{
    const Bytes tga = tgaOf(*pattern(4, 3));
    const Bytes jpg = jpgOf(*pattern(16, 16));
    MemoryImageFile image(0, 0);
    std::wstring problem;
    // The last argument is a pixel limit: 4 × 3 = 12 is over 11.
    EXPECT_FALSE(image.readTGA(tga.data(), tga.size(), problem, 11));
    EXPECT_EQ(problem, L"Image is too large (4x3).");
    EXPECT_FALSE(image.readJPG(jpg.data(), jpg.size(), problem, 255));
    EXPECT_EQ(problem, L"Image is too large (16x16).");
    // 16 × 16 = 256 passes at a limit of 256, so a count equal to the limit is accepted.
    EXPECT_TRUE(image.readJPG(jpg.data(), jpg.size(), problem, 256));
}

TEST(MemoryImageFileTest, FilesAreDecodedByTheFirstExtensionInTheirName)
{
    TempFolder tmp;
    FatalErrorHook fatal;
    const auto imageOwned = pattern(3, 2);
    const MemoryImageFile& image = *imageOwned;
    const std::wstring folder = tmp.wpath();
    // TGA bytes under a name ending in .bmp; the constructor below must pick the reader from .tga.
    ASSERT_TRUE(image.saveTGA(folder + L"both.tga.bmp"));
    ASSERT_TRUE(image.saveBMP(folder + L"plain.bmp"));
    ASSERT_TRUE(image.saveJPG(60, folder + L"photo.jpg"));
    ASSERT_TRUE(image.saveJPG(60, folder + L"photo.JPG"));

    MemoryImageFile both(0, folder + L"both.tga.bmp");
    // Alpha survives, which neither the BMP nor the JPEG reader keeps.
    EXPECT_TRUE(both.bHasAlpha);
    EXPECT_TRUE(both.imageData == image.imageData);
    MemoryImageFile plain(0, folder + L"plain.bmp");
    EXPECT_TRUE(plain.imageData == opaque(image));
    MemoryImageFile photo(0, folder + L"photo.jpg");
    EXPECT_EQ(photo.width, 3);
    // The same JPEG under the upper-case .JPG is not recognised and is reported as a fatal error
    // naming the path.
    const std::wstring text = expectFatal([&] { MemoryImageFile upper(0, folder + L"photo.JPG"); });
    EXPECT_NE(text.find(L"Image " + folder + L"photo.JPG: Unknown image format."), std::wstring::npos);

    // Twenty zero bytes pass the 18-byte length check, but byte 2, the image type, is 0 rather
    // than 2, which the reader reports as compressed.
    writeFileBytes(tmp.path() / "cut.tga", std::string(20, '\0'));
    const std::wstring cut = expectFatal([&] { MemoryImageFile damaged(0, folder + L"cut.tga"); });
    EXPECT_EQ(cut.rfind(L"Error: Image " + folder + L"cut.tga: TGA is compressed.\n", 0), 0u);
}

TEST(MemoryImageFileTest, PixelsArePurgedAndDecodedAgainAndCountedWhileAlive)
{
    TempFolder tmp;
    Ovx engine;
    // imageFileBytes is a running total of pixel bytes, compared here with its value at the start;
    // the global ovx points at a local engine for this test and is cleared at the end.
    ovx = &engine;
    const int32_t start = imageFileBytes;
    {
        const std::wstring path = tmp.wpath() + L"p.tga";
        ASSERT_TRUE(pattern(4, 2)->saveTGA(path));
        // A deferrable image decodes no pixels at construction; 4 × 2 pixels × 4 bytes = 32 are
        // counted once unpurge decodes them.
        MemoryImageFile deferred(MemoryImageFile::DEFERRABLE, path);
        EXPECT_FALSE(deferred.hasPixels());
        EXPECT_EQ(imageFileBytes, start);
        deferred.unpurge();
        EXPECT_EQ(imageFileBytes, start + 32);
        // Going from OK to paused keeps the pixels; going on to frozen purges them and takes the
        // 32 bytes back off the total.
        deferred.onOVXmodeChange(MODE_OK, MODE_PAUSED);
        EXPECT_TRUE(deferred.hasPixels());
        deferred.onOVXmodeChange(MODE_PAUSED, MODE_FROZEN);
        EXPECT_FALSE(deferred.hasPixels());
        EXPECT_EQ(imageFileBytes, start);
        // Unpurge decodes the file again, giving the same pixels.
        deferred.unpurge();
        EXPECT_TRUE(deferred.imageData == pattern(4, 2)->imageData);
        // The file's raw bytes are not kept beside the pixels.
        EXPECT_FALSE(deferred.isLoaded());

        MemoryImageFile blank(3, 3);
        // A blank 3 × 3 image counts 36 bytes from construction. purgeIfUnused keeps its pixels,
        // and halving it to 1 × 1 leaves 4.
        EXPECT_EQ(imageFileBytes, start + 32 + 36);
        blank.purgeIfUnused();
        EXPECT_TRUE(blank.hasPixels());
        blank.halveSize();
        EXPECT_EQ(imageFileBytes, start + 32 + 4);
    }
    // Leaving the scope destroys both images and brings the total back.
    EXPECT_EQ(imageFileBytes, start);
    ovx = nullptr;
}

TEST(MemoryImageFileTest, HalvingAddsQuartersOfTheFourCoveredPixels)
{
    // 3 × 3 halves to 1 × 1 built from the four top-left pixels; row 2 and column 2 are dropped.
    MemoryImageFile image(3, 3);
    for (uint32_t& p : image.imageData)
        p = 0x01020304;
    image.pixel(0, 0) = 0xFFFFFFFF;
    image.pixel(1, 0) = 0xFFFFFFFF;
    image.pixel(0, 1) = 0xFFFFFFFF;
    image.pixel(1, 1) = 0xFFFFFFFF;
    image.halveSize();
    ASSERT_EQ(image.width, 1);
    ASSERT_EQ(image.height, 1);
    // Each channel is quartered before adding: 0xFF >> 2 = 0x3F, and four times 0x3F is 0xFC, not
    // 0xFF.
    EXPECT_EQ(image.pixel(0, 0), 0xFCFCFCFCu);

    MemoryImageFile mixed(2, 2);
    // Per channel, 0x04, 0x08, 0x0C, 0x10 quarter to 0x01–0x04, 0x03 quarters to 0, and each 0x40
    // gives 0x10. The sums are 0x11, 0x12, 0x13 and 0x14.
    mixed.imageData = {0x04080C10, 0x00000000, 0x00000003, 0x40404040};
    mixed.halveSize();
    EXPECT_EQ(mixed.pixel(0, 0), 0x11121314u);
}

TEST(MemoryImageFileTest, ClearAndBlitTouchOnlyTheirRectangles)
{
    MemoryImageFile image(4, 3);
    for (uint32_t& p : image.imageData)
        p = 0xFF123456;
    // Right and bottom are exclusive: columns 1–2 and rows 1–2 of the 4 × 3 image are cleared.
    const IntRect r{.left = 1, .top = 1, .bottom = 3, .right = 3};
    // With true the cleared colour is 0x00FFFFFF, white with no alpha; with false and no
    // rectangle, as below, the whole image goes to 0.
    image.clear(&r, true);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(image.pixel(x, y), (x >= 1 && x < 3 && y >= 1) ? 0x00FFFFFFu : 0xFF123456u) << x << "," << y;
    image.clear(nullptr, false);
    for (uint32_t p : image.imageData)
        EXPECT_EQ(p, 0u);

    const auto sourceOwned = pattern(3, 3);
    const MemoryImageFile& source = *sourceOwned;
    // Columns 1–2 and rows 0–1 of the source, a 2 × 2 block, land with their top left at (2, 1).
    // So (1, 0) goes to (2, 1) and (2, 1) to (3, 2).
    const IntRect part{.left = 1, .top = 0, .bottom = 2, .right = 3};
    const IntPoint at{2, 1};
    image.blit(source, &part, &at);
    EXPECT_EQ(image.pixel(2, 1), source.pixel(1, 0));
    EXPECT_EQ(image.pixel(3, 2), source.pixel(2, 1));
    EXPECT_EQ(image.pixel(1, 1), 0u);
    FatalErrorHook fatal;
    // At x 3 the block's width of 2 passes the right edge of the 4-wide image; the fatal text
    // quotes the failed condition.
    const IntPoint tooFar{3, 1};
    EXPECT_NE(expectFatal([&] { image.blit(source, &part, &tooFar); }).find(L"destPoint->x+sourceRect->width()"),
              std::wstring::npos);
}

TEST(MemoryImageFileTest, DitheringSpreadsTheResidualAndKeepsAlpha)
{
    // 0x80 in each colour keeps its top four bits exactly, so no residual spreads and every pixel,
    // alpha 0x37 included, is unchanged.
    MemoryImageFile grey(5, 4);
    for (uint32_t& p : grey.imageData)
        p = 0x37808080;
    grey.ditherDiffusion12bpp();
    for (uint32_t p : grey.imageData)
        EXPECT_EQ(p, 0x37808080u);

    // Blue 0x8F keeps 0x80 and passes 15 x 7/16 on: 0x8F + 6 = 0x95 keeps
    // 0x90 and passes 5 x 7/16 on: 0x8F + 2 = 0x91 keeps 0x90. Red at 255
    // stays capped.
    MemoryImageFile row(3, 1);
    for (uint32_t& p : row.imageData)
        p = 0x12FF008F;
    row.ditherDiffusion12bpp();
    // Red 0xFF keeps 0xF0, green stays 0, and alpha 0x12 passes through.
    EXPECT_EQ(row.pixel(0, 0), 0x12F00080u);
    EXPECT_EQ(row.pixel(1, 0), 0x12F00090u);
    EXPECT_EQ(row.pixel(2, 0), 0x12F00090u);

    // Down and to the left goes 3/16. Blue of (1, 0) is 0x0F: 15 x 3 = 45
    // sixteenths to (0, 1), plus the 15 x 7 = 105 that fall off the row's
    // right end and start the next row: 150 / 16 = 9, and 0x07 + 9 = 0x10
    // keeps 0x10 (with 2/16 it would be 135 / 16 = 8, 0x0F, kept as 0).
    MemoryImageFile square(2, 2);
    square.pixel(1, 0) = 0x0000000F;
    square.pixel(0, 1) = 0x00000007;
    square.ditherDiffusion12bpp();
    EXPECT_EQ(square.pixel(0, 1), 0x00000010u);

    // 15 bits keep the top five: 0x8F keeps 0x88, residual 7 x 7/16 = 3.
    MemoryImageFile five(2, 1);
    for (uint32_t& p : five.imageData)
        p = 0x0000008F;
    five.ditherDiffusion15bpp();
    EXPECT_EQ(five.pixel(0, 0), 0x00000088u);
    // 0x8F + 3 = 0x92 keeps 0x90.
    EXPECT_EQ(five.pixel(1, 0), 0x00000090u);
}
