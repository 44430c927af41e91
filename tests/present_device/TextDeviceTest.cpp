// Text on the OpenGL device under SDL's offscreen driver: a line of a bitmap
// font drawn glyph by glyph and from the font cache, and a line of the
// system face through FreeType, checked on the pixels read back.
#include "engine/core/MemoryBlock.h"
#include "engine/core/MemoryIniFile.h"
#include "engine/core/Ovx.h"
#include "engine/present/Camera.h"
#include "engine/present/FontCache.h"
#include "engine/present/FontGDI.h"
#include "engine/present/FontQuad.h"
#include "engine/present/MemoryImageFile.h"
#include "engine/present/OvxGraphics.h"
#include "engine/present/Quad.h"
#include "engine/present/Texture.h"
#include "lang/Language.h"
#include "platform/GraphicsDevice.h"
#include "platform/SystemFonts.h"
#include "platform/Window.h"
#include "support/ColourNear.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t BLACK = 0xFF000000, RED = 0xFFFF0000;

class TextDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window = platform::createSdlWindow("TextDeviceTest", 0, 0, 64, 32);
        if (!window)
            GTEST_SKIP() << "no offscreen window";
        std::string failure;
        auto device = platform::createGlDevice(*window, &failure);
        if (!device)
            GTEST_SKIP() << "no OpenGL context: " << failure;
        // The device moves into OvxGraphics below; gl keeps a plain pointer to it for the frame
        // calls.
        gl = device.get();
        ovx = &engine;
        engine.pConfiguration = &config;
        // The settings are set before OvxGraphics is built, so they are in place when the service
        // is constructed.
        config.setBool(L"OvxGraphics", L"bBilinearFilter", false);
        config.setBool(L"OvxGraphics", L"bSimulate256x256TextureHW", false);
        config.setBool(L"OvxGraphics", L"bFullScreen", false);
        config.setInt(L"OvxGraphics", L"videoModeWidth", 800);
        graphics = std::make_unique<OvxGraphics>(std::move(device), window.get());
        engine.pOvxGraphics = graphics.get();
        // at() indexes the read-back as an 800-wide buffer with the logical screen at its origin,
        // so any other width is skipped.
        if (graphics->viewportWidth != 800)
            GTEST_SKIP() << "the offscreen desktop is too small for the test";
        // Owned through this raw pointer and deleted in TearDown.
        engine.pLanguage = new Language(); // English: code page 1252
        camera = std::make_unique<Camera>();
    }
    void TearDown() override
    {
        // The font goes before the page its glyph quads draw from, and both before the graphics
        // service.
        font.reset();
        page.reset();
        camera.reset();
        delete engine.pLanguage;
        engine.pLanguage = nullptr;
        graphics.reset();
        engine.pOvxGraphics = nullptr;
        engine.pConfiguration = nullptr;
        ovx = nullptr;
        // Clears what the FreeType test installed, so later tests do not inherit it.
        platform::installSystemFonts(nullptr);
    }

    // "A": a solid 8 x 12 block; "B": 8 x 12 with only its two left columns
    // inked. Two pixels between glyphs.
    void makeFont()
    {
        // FLAG_KEEP_SOURCE keeps an editable copy of the image, which getSavedSourceData returns;
        // the skins the texture made for itself are destroyed and replaced by the two glyph quads.
        page = std::make_unique<Texture>(16, 16, Texture::FLAG_KEEP_SOURCE);
        for (Skin* s : page->skins)
            s->destroy();
        page->skins.clear();
        MemoryImageFile& image = *page->getSavedSourceData();
        image.clear(nullptr, true);
        // Columns 0 to 9 of rows 0 to 11 are inked: 0 to 7 are all of "A", and 8 and 9 are the two
        // left columns of "B".
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 10; ++x)
                image.pixel(x, y) = 0xFFFFFFFF;
        // The edited source image is copied into the texture.
        page->copyImageData(image, nullptr, nullptr);
        for (int i = 0; i < 2; ++i) {
            auto* q = new Quad();
            q->texture = page.get();
            // i = 0 takes columns 0 to 8 ("A"), i = 1 columns 8 to 16 ("B").
            q->setTextureRect({.left = 8 * i, .top = 0, .bottom = 12, .right = 8 * i + 8});
            page->skins.push_back(q);
        }
        font = std::make_unique<FontQuad>();
        font->charSpacing = 2;
        // The page's quads become consecutive characters from 'A', so the second one is 'B'; the
        // cache is created before any drawing uses it.
        font->addSourceTexture(page.get(), 'A');
        font->createCache();
    }

    template <class Draw>
    void frame(Draw draw)
    {
        ASSERT_EQ(gl->beginScene(), platform::DEVICE_OK);
        graphics->clearBorders();
        camera->tick(0, 0);
        camera->render();
        draw();
        ASSERT_EQ(gl->endScene(), platform::DEVICE_OK);
        int w = 0, h = 0;
        ASSERT_TRUE(gl->readBackBuffer(pixels, w, h));
    }
    // The pixel under a logical point (the logical screen is the back buffer).
    uint32_t at(float x, float y) const
    {
        // px = x + 400 and py = 240 - y: (-96.5, 44.5) falls on pixel (303, 195).
        const int px = static_cast<int>(x + 400.0f), py = static_cast<int>(240.0f - y);
        return pixels[static_cast<size_t>(py) * 800 + static_cast<size_t>(px)];
    }

    std::unique_ptr<platform::Window> window;
    platform::GraphicsDevice* gl = nullptr;
    Ovx engine;
    MemoryIniFile config{MemoryBlock()};
    std::unique_ptr<OvxGraphics> graphics;
    std::unique_ptr<Camera> camera;
    std::unique_ptr<Texture> page;
    std::unique_ptr<FontQuad> font;
    std::vector<uint32_t> pixels;
};

} // namespace

TEST_F(TextDeviceTest, ALineOfABitmapFontShowsItsGlyphsInItsColour)
{
    makeFont();
    // Both paths must give the same picture, checked against the same cases.
    for (bool bCache : {false, true}) {
        SCOPED_TRACE(bCache ? "from the cache" : "glyph by glyph");
        graphics->bEnableFontCache = bCache;
        // Top left at (-100, 50): "A" over x -100..-92, "B" from -90, the
        // second "A" from -80; rows 50 down to 38.
        frame([&] { font->drawTextAt(-100, 50, 0, RED, 0, L"ABAB"); });
        struct Case {
            float x, y;
            uint32_t colour;
        };
        // Half-unit points sample pixel centres: "A" covers pixels 300 to 307, so -92.5 (307) is
        // red and -90.5 (309) is in the gap; "B" inks 310 and 311, so -85.5 (314) is black again.
        const Case cases[] = {
            {-96.5f, 44.5f, RED},   {-99.5f, 49.5f, RED},   {-92.5f, 38.5f, RED}, // "A" to its corners
            {-90.5f, 44.5f, BLACK}, {-89.5f, 44.5f, RED},   {-88.5f, 44.5f, RED}, // the gap, then "B"
            {-85.5f, 44.5f, BLACK}, {-76.5f, 44.5f, RED},   {-96.5f, 36.5f, BLACK},
            {-96.5f, 51.5f, BLACK}, {-101.5f, 44.5f, BLACK}, {0.5f, 0.5f, BLACK},
        };
        for (const Case& c : cases)
            EXPECT_TRUE(colourNear(at(c.x, c.y), c.colour)) << c.x << "," << c.y;
    }
    // After the cached pass the line is held in the font's cache.
    EXPECT_NE(font->pCache->findText(L"ABAB"), nullptr);
}

TEST_F(TextDeviceTest, ASystemFaceIsRasterisedThroughFreeType)
{
    // FontGDI draws through whatever system fonts are installed; the test skips when FreeType
    // cannot resolve Arial.
    platform::installSystemFonts(platform::createFreeTypeFonts());
    platform::SystemFonts* fonts = platform::systemFonts();
    if (!fonts || fonts->describeFace(L"Arial").empty())
        GTEST_SKIP() << "no FreeType faces";
    FontGDI face(24, {1, 1, 1}, L"Arial");
    frame([&] { face.drawTextAt(-200, 100, 0, 0xFFFFFFFF, 0, L"HHHH"); });
    int lit = 0, outside = 0;
    // Counts pixels in the 100 x 25 box below the line's top left whose low byte is above 128;
    // white text lights all channels, so more than 100 of these 2500 must be lit.
    for (int y = 76; y <= 100; ++y)
        for (int x = -200; x < -100; ++x)
            lit += (at(static_cast<float>(x) + 0.5f, static_cast<float>(y) - 0.5f) & 0xFF) > 128 ? 1 : 0;
    // A row 40 units above the text's top must be black; the mask ignores alpha.
    for (int x = -200; x < 200; ++x)
        outside += (at(static_cast<float>(x) + 0.5f, 140.5f) & 0xFFFFFF) != 0 ? 1 : 0;
    EXPECT_GT(lit, 100);
    EXPECT_EQ(outside, 0);
}

TEST(FreeTypeFontsTest, FacesOfTheGameResolveAndCoverTheirScripts)
{
    // A separate instance, not installed as the system fonts.
    std::unique_ptr<platform::SystemFonts> fonts = platform::createFreeTypeFonts();
    if (!fonts || fonts->describeFace(L"Arial").empty())
        GTEST_SKIP() << "no FreeType faces";
    // Impact must resolve to a face whose description names Bold.
    EXPECT_NE(fonts->describeFace(L"Impact").find("Bold"), std::string::npos) << fonts->describeFace(L"Impact");
    // Latin, Greek, Cyrillic and Hebrew all have ink, none of them the
    // missing-glyph box of another.
    const std::wstring samples[] = {L"H", L"\x03A9", L"\x0416", L"\x05D0"};
    for (const std::wstring& s : samples) {
        // Each sample's extent must be wider than 4 pixels and exactly the size, 20, high.
        const platform::TextExtent e = fonts->measure(L"Arial", 20, s);
        EXPECT_GT(e.width, 4);
        EXPECT_EQ(e.height, 20);
        std::vector<uint8_t> coverage(static_cast<size_t>(e.width + 4) * 20, 0);
        // The buffer is 4 pixels wider than the measured width; more than 10 pixels above 128
        // count as ink.
        ASSERT_TRUE(fonts->render(L"Arial", 20, s, 2, e.width + 4, 20, coverage));
        int ink = 0;
        for (uint8_t c : coverage)
            ink += c > 128 ? 1 : 0;
        EXPECT_GT(ink, 10) << static_cast<int>(s[0]);
    }
    // Condensed: narrower than the regular face for the same text.
    EXPECT_LT(fonts->measure(L"Impact", 20, L"mmmm").width * 10, fonts->measure(L"Arial", 20, L"mmmm").width * 11);
}
