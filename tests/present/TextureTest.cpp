// File textures on the recording device: frames from sprite sheets on disk
// and in archives, tiles with seams and halving under the 256 x 256
// simulation (checked pixel by pixel in the uploaded textures), release and
// reload, dithering, and sprite keys.
#include "engine/core/ChildIterator.h"
#include "engine/core/FileManager.h"
#include "engine/core/ResidentBytes.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/SpriteSheetRecord.h"
#include "engine/core/WadWriter.h"
#include "engine/present/IntRect.h"
#include "engine/present/MemoryImageFile.h"
#include "engine/present/Quad.h"
#include "engine/present/SkinGroup.h"
#include "engine/present/Texture.h"
#include "present/GraphicsFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Every pixel of a test image tells where it came from.
uint32_t valueAt(int x, int y)
{
    // Alpha is always set, y sits from bit 12 up and x below it. So for images narrower than 4096,
    // every pixel's value differs and names its source position.
    return 0xFF000000u | static_cast<uint32_t>(y) << 12 | static_cast<uint32_t>(x);
}

class TextureTest : public LooseFilesGraphicsFixture {
protected:
    void SetUp() override
    {
        LooseFilesGraphicsFixture::SetUp();
        // Constructing a Texture then uploads at once; the tests that check deferral switch it
        // back on.
        engine.bDeferredLoading = false;
    }

    void startWith(bool bSimulate)
    {
        // The setting is written before the windowed device is started at width 800.
        config.setBool(L"OvxGraphics", L"bSimulate256x256TextureHW", bSimulate);
        startWindowed(800);
    }

    // Writes a w x h image of valueAt pixels as `name` (".tga" or ".bmp").
    void writeImage(const std::string& name, int w, int h)
    {
        MemoryImageFile image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.pixel(x, y) = valueAt(x, y);
        // Parent folders are made first since the names carry a subfolder; the extension chooses
        // the writer.
        std::filesystem::create_directories((tmp.path() / name).parent_path());
        const std::wstring path = tmp.wpath() + utf8ToWide(name);
        ASSERT_TRUE(name.find(".tga") != std::string::npos ? image.saveTGA(path) : image.saveBMP(path));
    }
    void writeIni(const std::string& name, const std::string& text) { writeFileBytes(tmp.path() / name, text); }

    const std::vector<uint32_t>& pixelsOf(const Texture& t)
    {
        // Reads back the recording device's copy of the uploaded texels. A texture without one
        // fails the check and gets an empty vector, so the returned reference stays valid.
        const std::vector<uint32_t>* p = device.texturePixels(t.dxTexture);
        EXPECT_NE(p, nullptr);
        static const std::vector<uint32_t> none;
        return p ? *p : none;
    }

    // The tile textures of a split texture, in order.
    static std::vector<Texture*> tilesOf(Texture& t)
    {
        std::vector<Texture*> out;
        // Only a split texture has a tile holder; without one the list is empty.
        if (t.tileHolder)
            for (ChildIterator it(t.tileHolder); !it.done; it.step())
                out.push_back(static_cast<Texture*>(it.current));
        return out;
    }

};

// What a tile at (px, py) of a w x h image must hold at (u, v): the image
// shifted by the seam, the edge pixel repeated in a seam at the image's
// border, nothing (0) in a seam corner at the border or past the image.
uint32_t expectedTexel(int u, int v, int px, int py, int w, int h, bool seamX, bool seamY)
{
    // sx and sy are source coordinates; a seam shifts the tile one pixel left or up, so tile texel
    // 0 holds source -1. For the 300-wide image, tile 0 gets -1 (a repeat of column 0) at u 0 and
    // 254 at u 255. Tile 1, at 254, gets 253 at u 0, 300 (a repeat of column 299) at u 47, and
    // zero from u 48 on.
    const int sx = px - (seamX ? 1 : 0) + u, sy = py - (seamY ? 1 : 0) + v;
    const bool repeatX = seamX && (sx == -1 || sx == w);
    const bool repeatY = seamY && (sy == -1 || sy == h);
    const bool insideX = (sx >= 0 && sx < w) || repeatX;
    const bool insideY = (sy >= 0 && sy < h) || repeatY;
    // A texel past the image, or in a seam corner where both axes repeat, holds 0.
    if (!insideX || !insideY || (repeatX && repeatY))
        return 0;
    // Clamping turns a repeat at -1 or w into the nearest edge pixel and leaves inside coordinates
    // unchanged.
    return valueAt(std::clamp(sx, 0, w - 1), std::clamp(sy, 0, h - 1));
}

} // namespace

TEST_F(TextureTest, AnImageWithoutIniIsOneFrameAndBlendsByItsAlpha)
{
    startWith(false);
    writeImage("gfx/ship.tga", 40, 20);
    writeImage("gfx/back.bmp", 40, 20);
    struct Case {
        const wchar_t* file;
        int flags;
        bool bAlphaBlend;
    };
    // A .tga is blended by its alpha and a .bmp is not, unless flags 1 ask for it.
    const Case cases[] = {{L"gfx/ship.tga", 0, true}, {L"gfx/back.bmp", 0, false}, {L"gfx/back.bmp", 1, true}};
    for (const Case& c : cases) {
        Texture t(c.flags, c.file);
        EXPECT_EQ(t.bAlphaBlend, c.bAlphaBlend) << c.file;
        ASSERT_EQ(t.skins.size(), 1u);
        auto* q = static_cast<Quad*>(t.skins[0]);
        // This is a whole-image frame; the rectangle reads left, top, bottom, right, here 20 and
        // 40 for the 40 x 20 image.
        EXPECT_EQ(q->pixelRect, (IntRect{0, 0, 20, 40}));
        EXPECT_EQ(q->skinWidth, 40.0f);
        EXPECT_EQ(q->skinHeight, 20.0f);
        EXPECT_EQ(q->origin, (Vector3{0, 0, 0}));
        // Uploaded at once, since loading is not deferred.
        EXPECT_EQ(pixelsOf(t)[static_cast<size_t>(19 * 40 + 39)], valueAt(39, 19)) << c.file;
    }
}

TEST_F(TextureTest, IniFramesGetTheirRectanglesAndHalfPixelOrigins)
{
    startWith(false);
    writeImage("gfx/sheet.tga", 256, 64);
    writeIni("gfx/sheet.tga.ini", "[Skin 0]\nleft=0\ntop=0\nwidth=64\nheight=32\n"
                                  "[Skin 1]\nleft=64\ntop=16\nwidth=65\nheight=33\n"
                                  "[Skin 2]\nleft=0\ntop=32\nwidth=65\nheight=32\n"
                                  "origin_adjust_x=4\norigin_adjust_y=3\n");
    Texture t(0, L"gfx/sheet.tga");
    ASSERT_EQ(t.skins.size(), 3u);
    struct Case {
        IntRect rect;
        Vector3 origin;
    };
    // Skin 1 at (64, 16) of 65 x 33 ends at bottom 49 and right 129. Odd sizes add a half pixel:
    // -0.5 on x for an odd width and +0.5 on y for an odd height. So skin 2's adjustments give -4
    // - 0.5 = -4.5 and 3 + 0 = 3.
    const Case cases[] = {
        {{0, 0, 32, 64}, {0, 0, 0}},
        {{64, 16, 49, 129}, {-0.5f, 0.5f, 0}},
        {{0, 32, 64, 65}, {-4.5f, 3.0f, 0}},
    };
    for (size_t i = 0; i < 3; ++i) {
        auto* q = static_cast<Quad*>(t.skins[i]);
        EXPECT_EQ(q->pixelRect, cases[i].rect) << i;
        EXPECT_EQ(q->origin, cases[i].origin) << i;
        // The right edge over the 256-wide image gives the u coordinate, 129 / 256 for skin 1.
        EXPECT_EQ(q->uvRect.uRight, static_cast<float>(cases[i].rect.right) / 256.0f) << i;
    }
}

TEST_F(TextureTest, IniFaultsAreFatalWithTheirReason)
{
    startWith(false);
    writeImage("gfx/a.tga", 32, 32);
    struct Case {
        const char* ini;
        std::wstring error;
    };
    const Case cases[] = {
        // Three sections: the frame section for 2 is missing.
        {"[Skin 0]\nleft=0\ntop=0\nwidth=1\nheight=1\n[Skin 1]\nleft=0\ntop=0\nwidth=1\nheight=1\n[Info]\na=1\n",
         L"Error: Key 'left' could not be found in section 'Skin 2'. Data file: gfx/a.tga.ini\n"},
        {"[Skin 0]\nleft=20\ntop=0\nwidth=13\nheight=1\n",
         L"Error: Sprite sheet gfx/a.tga.ini is damaged: frame 0 (20, 0, 13 x 1) is not inside the 32x32 image.\n"},
    };
    for (const Case& c : cases) {
        writeIni("gfx/a.tga.ini", c.ini);
        // expectFatal runs the lambda and returns the fatal text, which goes on past the reason,
        // hence the prefix test. The second ini needs columns 20 to 32, one past the 32-wide
        // image.
        const std::wstring text = expectFatal([&] { Texture t(0, L"gfx/a.tga"); });
        EXPECT_EQ(text.rfind(c.error, 0), 0u) << wideToUtf8(text);
    }
}

TEST_F(TextureTest, TheSimulationSplitsAWideImageIntoTwoSeamedTiles)
{
    // Under the simulation the 300-wide image becomes 256 x 256 tiles with a one-column seam on
    // each side. So tiles step by 254, and the 200-row height needs no vertical split.
    startWith(true);
    writeImage("gfx/wide.tga", 300, 200);
    writeIni("gfx/wide.tga.ini", "[Skin 0]\nleft=250\ntop=0\nwidth=10\nheight=10\n"
                                 "[Skin 1]\nleft=0\ntop=0\nwidth=300\nheight=200\n");
    Texture t(0, L"gfx/wide.tga");
    EXPECT_EQ(t.dxTexture, 0u) << "a split texture holds no device texture of its own";
    const std::vector<Texture*> tiles = tilesOf(t);
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0]->name, L"gfx/wide.tga@(0,0)");
    EXPECT_EQ(tiles[1]->name, L"gfx/wide.tga@(254,0)");
    for (Texture* tile : tiles) {
        EXPECT_EQ(tile->realWidth, 256);
        EXPECT_EQ(tile->realHeight, 256);
        EXPECT_TRUE(tile->bAlphaBlend);
    }

    // The frame (250, 0)-(260, 10) crosses from the first tile to the second.
    auto* group = dynamic_cast<SkinGroup*>(t.skins[0]);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->pieceCount, 2);
    EXPECT_EQ(group->pieces[0]->texture, tiles[0]);
    // Piece 0 starts at 251 because of the seam and stops at 255, the tile's last column before
    // its right seam. Piece 1 takes source 254 on from column 1 and ends at 260 - 254 + 1 = 7.
    // Both are 10 rows high.
    EXPECT_EQ(group->pieces[0]->pixelRect, (IntRect{251, 0, 10, 255}));
    EXPECT_EQ(group->pieces[1]->texture, tiles[1]);
    EXPECT_EQ(group->pieces[1]->pixelRect, (IntRect{1, 0, 10, 7}));
    EXPECT_EQ(group->skinWidth, 10.0f);
    EXPECT_EQ(group->skinHeight, 10.0f);
    auto* whole = dynamic_cast<SkinGroup*>(t.skins[1]);
    ASSERT_NE(whole, nullptr);
    // The whole-image frame keeps its 300 x 200 source size.
    EXPECT_EQ(whole->skinWidth, 300.0f);
    EXPECT_EQ(whole->skinHeight, 200.0f);
    // The tiles' own frames come first; the pieces follow.
    EXPECT_EQ(tiles[0]->skins.size(), 3u);

    for (size_t i = 0; i < tiles.size(); ++i) {
        const std::vector<uint32_t>& texels = pixelsOf(*tiles[i]);
        ASSERT_EQ(texels.size(), 256u * 256u);
        // Mismatches are counted rather than asserted one by one, so a bad tile fails once.
        int wrong = 0;
        for (int v = 0; v < 256; ++v)
            for (int u = 0; u < 256; ++u)
                if (texels[static_cast<size_t>(v * 256 + u)] !=
                    expectedTexel(u, v, static_cast<int>(i) * 254, 0, 300, 200, true, false))
                    ++wrong;
        EXPECT_EQ(wrong, 0) << "tile " << i;
    }
    // The seams: the first tile repeats column 0, the second column 299.
    EXPECT_EQ(pixelsOf(*tiles[0])[0], valueAt(0, 0));
    EXPECT_EQ(pixelsOf(*tiles[0])[1], valueAt(0, 0));
    EXPECT_EQ(pixelsOf(*tiles[0])[255], valueAt(254, 0));
    EXPECT_EQ(pixelsOf(*tiles[1])[0], valueAt(253, 0));
    EXPECT_EQ(pixelsOf(*tiles[1])[47], valueAt(299, 0));
}

TEST_F(TextureTest, ImagesLargerOnBothAxesGetSeamsAllRoundButNoCorners)
{
    // 600 x 300 needs tile columns at 0, 254 and 508 and rows at 0 and 254, with seams on both
    // axes.
    startWith(true);
    writeImage("gfx/big.tga", 600, 300);
    Texture t(0, L"gfx/big.tga");
    const std::vector<Texture*> tiles = tilesOf(t);
    ASSERT_EQ(tiles.size(), 6u);
    const int xs[] = {0, 254, 508};
    const int ys[] = {0, 254};
    for (size_t i = 0; i < tiles.size(); ++i) {
        // Tiles run row by row: the index modulo 3 picks the column and the index divided by 3
        // picks the row.
        const int px = xs[i % 3], py = ys[i / 3];
        EXPECT_EQ(tiles[i]->name, format(L"gfx/big.tga@(%d,%d)", px, py));
        const std::vector<uint32_t>& texels = pixelsOf(*tiles[i]);
        int wrong = 0;
        for (int v = 0; v < 256; ++v)
            for (int u = 0; u < 256; ++u)
                if (texels[static_cast<size_t>(v * 256 + u)] != expectedTexel(u, v, px, py, 600, 300, true, true))
                    ++wrong;
        EXPECT_EQ(wrong, 0) << "tile " << i;
    }
    // The whole image is one group of 3 x 2 pieces.
    auto* group = dynamic_cast<SkinGroup*>(t.skins[0]);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->columns, 3);
    EXPECT_EQ(group->rows, 2);
    EXPECT_EQ(group->skinWidth, 600.0f);
    EXPECT_EQ(group->skinHeight, 300.0f);
}

TEST_F(TextureTest, ADeferredSplitTextureMakesItsTilesOnTheDeviceOnlyWhenOneIsFirstUsed)
{
    startWith(true);
    // Deferral is switched on after the device starts and before the texture is made.
    engine.bDeferredLoading = true;
    writeImage("gfx/big.tga", 600, 300);
    Texture t(0, L"gfx/big.tga");
    ASSERT_EQ(tilesOf(t).size(), 6u);
    EXPECT_TRUE(device.callsOf(platform::RecordingDevice::Call::CREATE_TEXTURE).empty())
        << "no device texture is made (and thrown away) for a tile before the load";
    // Selecting any one tile loads the image once and fills all six, leaving six live device
    // textures.
    tilesOf(t)[4]->select();
    EXPECT_EQ(device.callsOf(platform::RecordingDevice::Call::CREATE_TEXTURE).size(), 6u) << "the load fills every tile";
    EXPECT_EQ(device.liveTextures(), 6);
}

TEST_F(TextureTest, HalvingUnderTheSimulationKeepsItsScaleThroughReloads)
{
    startWith(true);
    writeImage("gfx/planet.tga", 1024, 600);
    // A scale factor of 4 takes 1024 to the 256 device size. width and height report the padded
    // full-scale size, while the frame keeps its 1024 x 600 source size.
    Texture t(Texture::FLAG_HALVE, L"gfx/planet.tga");
    EXPECT_EQ(t.scaleFactor, 4);
    EXPECT_EQ(t.width, 1024);
    EXPECT_EQ(t.height, 1024);
    EXPECT_EQ(t.realWidth, 256);
    EXPECT_EQ(t.realHeight, 256);
    auto* q = static_cast<Quad*>(t.skins[0]);
    EXPECT_EQ(q->skinWidth, 1024.0f);
    EXPECT_EQ(q->skinHeight, 600.0f);

    MemoryImageFile expected(0, tmp.wpath() + L"gfx/planet.tga");
    // Two halvings match the factor of 4: 600 / 4 = 150 rows, and the rest of the 256-row texture
    // holds 0.
    expected.halveSize();
    expected.halveSize();
    ASSERT_EQ(expected.width, 256);
    ASSERT_EQ(expected.height, 150);
    for (int round = 0; round < 3; ++round) {
        const std::vector<uint32_t>& texels = pixelsOf(t);
        int wrong = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                if (texels[static_cast<size_t>(y * 256 + x)] != (y < 150 ? expected.pixel(x, y) : 0u))
                    ++wrong;
        EXPECT_EQ(wrong, 0) << "round " << round;
        // The device goes away and comes back.
        t.onOVXmodeChange(MODE_PAUSED, MODE_FROZEN);
        EXPECT_EQ(t.dxTexture, 0u);
        t.select();
        EXPECT_EQ(t.scaleFactor, 4);
        EXPECT_EQ(t.width, 1024);
    }
}

TEST_F(TextureTest, AnUnusedTextureIsReleasedAndRefilledDitheredTheSameWay)
{
    startWith(false);
    // A 16-bit back buffer with a dither depth of 12 makes uploads dither; deferral keeps the
    // constructor from uploading.
    graphics->backBufferBits = 16;
    engine.ditherDepth = 12;
    engine.bDeferredLoading = true;
    writeImage("gfx/dither.tga", 16, 4);
    const int32_t bytesBefore = textureBytes;
    Texture t(0, L"gfx/dither.tga");
    EXPECT_EQ(t.dxTexture, 0u) << "deferred until the first use";
    engine.frameNumber = 10;
    t.select();
    // The first select uploads 16 x 4 texels at 4 bytes each, 256 bytes, and counts one texture
    // used.
    EXPECT_EQ(textureBytes, bytesBefore + 16 * 4 * 4);
    EXPECT_EQ(engine.numTexturesUsed, 1);
    MemoryImageFile expected(0, tmp.wpath() + L"gfx/dither.tga");
    expected.ditherDiffusion12bpp();
    // Only the first 64 texels are compared, against the image dithered directly by
    // MemoryImageFile.
    const std::vector<uint32_t> first(pixelsOf(t).begin(), pixelsOf(t).begin() + 16 * 4);
    EXPECT_TRUE(first == expected.imageData);

    engine.frameNumber = 11;
    // Used in frame 10, the texture survives the purge in frame 11 and is released in frame 12,
    // giving its bytes back.
    t.purgeIfUnused();
    EXPECT_NE(t.dxTexture, 0u) << "used in the previous frame";
    engine.frameNumber = 12;
    t.purgeIfUnused();
    EXPECT_EQ(t.dxTexture, 0u);
    EXPECT_EQ(textureBytes, bytesBefore);
    // Reloading dithers again and must give the same texels.
    t.select();
    const std::vector<uint32_t> again(pixelsOf(t).begin(), pixelsOf(t).begin() + 16 * 4);
    EXPECT_TRUE(again == first);

    // Flag 16 never dithers.
    Texture plain(Texture::FLAG_NO_DITHER, L"gfx/dither.tga");
    plain.select();
    MemoryImageFile original(0, tmp.wpath() + L"gfx/dither.tga");
    EXPECT_TRUE(std::vector<uint32_t>(pixelsOf(plain).begin(), pixelsOf(plain).begin() + 16 * 4) ==
                original.imageData);
}

TEST_F(TextureTest, EmptyTextureKeepsASourceItCanRefillFrom)
{
    startWith(true);
    // Under the simulation, the 100 x 30 request gets a 256 x 256 device texture, and
    // FLAG_KEEP_SOURCE keeps a source image of that width.
    Texture t(100, 30, Texture::FLAG_KEEP_SOURCE);
    EXPECT_EQ(t.realWidth, 256);
    EXPECT_EQ(t.realHeight, 256);
    MemoryImageFile* source = t.getSavedSourceData();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->width, 256);
    // The edit shows up at index 6 x 256 + 5 once the mode change has released the texture and
    // select has refilled it from the source.
    source->pixel(5, 6) = 0xFF112233;
    t.onOVXmodeChange(MODE_PAUSED, MODE_FROZEN);
    t.select();
    EXPECT_EQ(pixelsOf(t)[6 * 256 + 5], 0xFF112233u);

    // Without the flag there is no source, and asking for it is fatal with the failed check's
    // text.
    Texture bare(8, 8, 0);
    EXPECT_NE(expectFatal([&] { bare.getSavedSourceData(); }).find(L"pSavedSourceData!=NULL"), std::wstring::npos);
}

TEST_F(TextureTest, SpriteKeysNameTheTextureAndEachFrame)
{
    startWith(false);
    writeImage("gfx/boss.tga", 64, 32);
    writeIni("gfx/boss.tga.ini", "[Skin 0]\nleft=0\ntop=0\nwidth=32\nheight=32\n"
                                 "[Skin 1]\nleft=32\ntop=0\nwidth=32\nheight=32\n");
    ResourceManager resources;
    Texture t(0, L"gfx/boss.tga");
    // Registration names the texture by its key and each frame by the key, a colon and its index;
    // frame 2 does not exist.
    t.registerSprites(resources, L"bossCrabBody");
    EXPECT_EQ(resources.find(true, L"bossCrabBody"), &t);
    EXPECT_EQ(resources.find(true, L"bossCrabBody:0"), t.skins[0]);
    EXPECT_EQ(resources.find(true, L"bossCrabBody:1"), t.skins[1]);
    EXPECT_EQ(resources.find(false, L"bossCrabBody:2"), nullptr);
    EXPECT_EQ(resources.getName(t.skins[1]), L"bossCrabBody:1");
}

TEST_F(TextureTest, ArchivesGiveFramesFromThePreloadRecord)
{
    startWith(false);
    MemoryImageFile image(48, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 48; ++x)
            image.pixel(x, y) = valueAt(x, y);
    std::vector<uint8_t> tga;
    ASSERT_TRUE(image.encodeTGA(tga));
    // The record holds the whole 48 x 16 image plus a frame at (16, 0) of 16 x 16. Its fifth
    // field, 2, becomes an x origin of -2, as checked below.
    SpriteSheetRecord record = SpriteSheetRecord::wholeImage(48, 16, true);
    record.frames.push_back({16, 0, 16, 16, 2, 0});
    SpriteSheetRecord wrongSize = SpriteSheetRecord::wholeImage(40, 16, true);
    // Dropping 4 bytes leaves a record whose length does not match its frame count.
    std::vector<uint8_t> damaged = record.toBytes();
    damaged.resize(damaged.size() - 4);

    WadWriter writer;
    // Each later entry carries one fault: sizes that disagree, a damaged record, no record, and
    // image data one byte short.
    ASSERT_TRUE(writer.addSpriteSheet(L"gfx/ok.tga", tga.data(), tga.size(), record));
    ASSERT_TRUE(writer.addSpriteSheet(L"gfx/wrong.tga", tga.data(), tga.size(), wrongSize));
    ASSERT_TRUE(writer.add(L"gfx/damaged.tga", tga.data(), tga.size()));
    // The record lives under the image name plus .ini.preload, as added by hand here.
    ASSERT_TRUE(writer.add(L"gfx/damaged.tga.ini.preload", damaged.data(), damaged.size()));
    ASSERT_TRUE(writer.add(L"gfx/bare.tga", tga.data(), tga.size()));
    ASSERT_TRUE(writer.addSpriteSheet(L"gfx/cut.tga", tga.data(), tga.size() - 1, record));
    ASSERT_TRUE(writer.writeFile(tmp.wpath() + L"test.dat"));
    // From here on, files come from the archive.
    files.bUseWad = true;
    files.useWad(L"test.dat");

    Texture t(0, L"gfx/ok.tga");
    ASSERT_EQ(t.skins.size(), 2u);
    // In the same left, top, bottom, right order: 16, 0, 16 and 32.
    EXPECT_EQ(static_cast<Quad*>(t.skins[1])->pixelRect, (IntRect{16, 0, 16, 32}));
    EXPECT_EQ(static_cast<Quad*>(t.skins[1])->origin, (Vector3{-2, 0, 0}));
    EXPECT_EQ(pixelsOf(t)[static_cast<size_t>(15 * 48 + 47)], valueAt(47, 15));

    struct Case {
        const wchar_t* file;
        std::wstring error;
    };
    const Case cases[] = {
        {L"gfx/wrong.tga", L"Error: Image gfx/wrong.tga is 48x16; its sprite sheet says 40x16.\n"},
        {L"gfx/damaged.tga",
         L"Error: Sprite sheet gfx/damaged.tga.ini.preload is damaged: 2 frames do not match its 64 bytes.\n"},
        {L"gfx/bare.tga", L"Error: WAD entry gfx/bare.tga.ini.preload not found.\n"},
        {L"gfx/cut.tga", L"Error: Image gfx/cut.tga: TGA is too short for its pixels.\n"},
    };
    for (const Case& c : cases) {
        const std::wstring text = expectFatal([&] { Texture bad(0, c.file); });
        EXPECT_EQ(text.rfind(c.error, 0), 0u) << wideToUtf8(text);
    }
    // The image alone, as an image file of the archive.
    const std::wstring text = expectFatal([&] { MemoryImageFile bad(0, L"gfx/cut.tga"); });
    EXPECT_EQ(text.rfind(L"Error: Image gfx/cut.tga: TGA is too short for its pixels.\n", 0), 0u) << wideToUtf8(text);
}

TEST_F(TextureTest, RecordingAnArchiveWritesAndRecordsThePreloadRecord)
{
    startWith(false);
    writeImage("gfx/rec.tga", 8, 8);
    writeIni("gfx/rec.tga.ini",
             "[Skin 0]\nleft=0\ntop=0\nwidth=4\nheight=8\n[Skin 1]\nleft=4\ntop=0\nwidth=4\nheight=8\n");
    {
        // In RECORD_ARCHIVES mode the file manager reads from the disk folder and records what is
        // loaded into an archive in the output folder.
        FileManager recorder(FileManager::RECORD_ARCHIVES);
        recorder.setDiskBaseFolder(tmp.wpath());
        recorder.setWadOutputFolder(tmp.wpath());
        // Textures load through engine.pFileManager, so the recorder is installed for this scope
        // and files is put back after it.
        engine.pFileManager = &recorder;
        recorder.useWad(L"rec.dat");
        // Loading records the image and a preload record built from the ini, but not the ini
        // itself.
        Texture t(0, L"gfx/rec.tga");
        EXPECT_NE(recorder.findEntry(L"gfx/rec.tga"), nullptr);
        EXPECT_NE(recorder.findEntry(L"gfx/rec.tga.ini.preload"), nullptr);
        EXPECT_EQ(recorder.findEntry(L"gfx/rec.tga.ini"), nullptr);
    }
    engine.pFileManager = &files;
    // The record is also written next to the image on disk and parses back to the two frames.
    const std::string preload = readFileBytes(tmp.path() / "gfx/rec.tga.ini.preload");
    SpriteSheetRecord back;
    std::wstring problem;
    ASSERT_TRUE(SpriteSheetRecord::fromBytes(reinterpret_cast<const uint8_t*>(preload.data()), preload.size(), back,
                                             problem));
    EXPECT_EQ(back.frames.size(), 2u);

    // The recorded archive serves the texture.
    files.bUseWad = true;
    // The recorded archive now takes the place of the loose files for a second load.
    files.useWad(L"rec.dat");
    Texture fromArchive(0, L"gfx/rec.tga");
    EXPECT_EQ(fromArchive.skins.size(), 2u);
}
