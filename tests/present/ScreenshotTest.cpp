// Screenshots on the recording device, whose back buffer the test paints:
// the format by name, the coverage alpha of a TGA, and nothing written when
// the back buffer cannot be read. Also the start-up description of the
// adapter.
#include "engine/core/SystemUtils.h"
#include "engine/present/MemoryImageFile.h"
#include "present/GraphicsFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A root whose drawing paints the recording device's back buffer: the
// coverage the test wants the second pass to see.
struct PaintingRoot : OvxBase {
    platform::RecordingDevice* device = nullptr;
    OvxGraphics* graphics = nullptr;
    std::vector<uint32_t> coverage;
    bool bSawCapture = false;
    void render() override
    {
        bSawCapture = graphics->bAlphaCapture;
        device->backBuffer = coverage;
    }
};

class ScreenshotTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        startWindowed(800);
        pixels = device.backBuffer.size();
    }

    std::wstring path(const std::wstring& name) const { return tmp.wpath() + name; }
    bool exists(const std::wstring& name) const { return std::filesystem::exists(wideToUtf8(path(name))); }

    std::unique_ptr<MemoryImageFile> readBack(const std::wstring& name)
    {
        return std::make_unique<MemoryImageFile>(0, path(name));
    }

    size_t pixels = 0;
};

} // namespace

TEST_F(ScreenshotTest, TheFirstKnownExtensionAnywhereInTheNameChoosesTheFormat)
{
    ASSERT_EQ(pixels, 800u * 480u);
    for (size_t i = 0; i < pixels; ++i)
        device.backBuffer[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    struct Case {
        std::wstring name;
        bool bWritten;
        std::string magic; // first bytes of the file
    };
    const Case cases[] = {
        {L"shot.tga.bmp", true, std::string("\0\0\x02", 3)},
        {L"shot.bmp.jpg", true, "BM"},
        {L"shot.jpg", true, "\xFF\xD8"},
        {L"shot.png", false, ""},
        {L"shot.JPG", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(graphics->saveScreenshot(nullptr, path(c.name)), c.bWritten) << wideToUtf8(c.name);
        ASSERT_EQ(exists(c.name), c.bWritten) << wideToUtf8(c.name);
        if (c.bWritten) {
            EXPECT_EQ(readFileBytes(tmp.path() / wideToUtf8(c.name)).substr(0, c.magic.size()), c.magic);
        }
    }
    // The BMP holds the back buffer exactly.
    const std::vector<uint32_t> frame = device.backBuffer;
    ASSERT_TRUE(graphics->saveScreenshot(nullptr, path(L"exact.bmp")));
    EXPECT_TRUE(readBack(L"exact.bmp")->imageData == frame);
}

TEST_F(ScreenshotTest, TgaAlphaIsTheCoverageAndColoursAreUnblended)
{
    struct Case {
        uint32_t colour;   // in the frame
        uint32_t coverage; // in the coverage pass
        uint32_t saved;
    };
    const Case cases[] = {
        {0xFF102030, 0xFFFFFFFF, 0xFF102030}, // fully covered: unchanged
        {0xFF102030, 0xFF000000, 0x00102030}, // not covered: colour kept
        {0xFF404040, 0xFF808080, 0x807F7F7F}, // half covered: 0x40 x 255/128 = 127.5, truncated
        {0xFFFF8000, 0xFF808080, 0x80FFFF00}, // capped at 255
        {0xFF010203, 0xFF01FFFF, 0x01FFFFFF}, // only red counts; 1/255 coverage
    };
    std::vector<uint32_t> frame(pixels, 0xFF000000), coverage(pixels, 0xFF000000);
    for (size_t i = 0; i < std::size(cases); ++i) {
        frame[i] = cases[i].colour;
        coverage[i] = cases[i].coverage;
    }
    device.backBuffer = frame;
    PaintingRoot root;
    root.device = &device;
    root.graphics = graphics.get();
    root.coverage = coverage;
    device.calls.clear();
    ASSERT_TRUE(graphics->saveScreenshot(&root, path(L"cover.tga")));
    EXPECT_TRUE(root.bSawCapture);
    EXPECT_FALSE(graphics->bAlphaCapture);
    EXPECT_EQ(device.state().colourOp, platform::StageOp::MODULATE);
    // The coverage pass starts from opaque black.
    const auto clears = device.callsOf(Call::CLEAR);
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0]->colour, 0xFF000000u);

    const auto image = readBack(L"cover.tga");
    ASSERT_EQ(image->width, 800);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(image->imageData[i], cases[i].saved) << i << std::hex << ": 0x" << image->imageData[i];
    // The back buffer now holds the coverage pass.
    EXPECT_TRUE(device.backBuffer == coverage);
}

TEST_F(ScreenshotTest, TgaWithoutARootHasNoCoverage)
{
    std::fill(device.backBuffer.begin(), device.backBuffer.end(), 0xFF336699u);
    ASSERT_TRUE(graphics->saveScreenshot(nullptr, path(L"bare.tga")));
    const auto image = readBack(L"bare.tga");
    for (uint32_t p : image->imageData)
        ASSERT_EQ(p, 0x00336699u);
}

TEST_F(ScreenshotTest, NothingIsWrittenWhenTheBackBufferCannotBeRead)
{
    device.simulateLoss(false);
    for (const wchar_t* name : {L"lost.bmp", L"lost.tga", L"lost.jpg"}) {
        EXPECT_FALSE(graphics->saveScreenshot(nullptr, path(name)));
        EXPECT_FALSE(exists(name));
    }
    EXPECT_TRUE(logged(L"OvxGraphics::saveScreenshot(): The back buffer cannot be read; no screenshot " +
                       path(L"lost.bmp") + L"."));
    device.simulateLoss(true);
    ASSERT_TRUE(graphics->restorePresentation(true));

    // Without a device there is nothing to read.
    platform::GraphicsDevice* d = graphics->dxDevice;
    graphics->dxDevice = nullptr;
    EXPECT_FALSE(graphics->saveScreenshot(nullptr, path(L"none.bmp")));
    graphics->dxDevice = d;
    EXPECT_FALSE(exists(L"none.bmp"));

    // A folder that does not exist: the failure is reported, not hidden.
    EXPECT_FALSE(graphics->saveScreenshot(nullptr, path(L"missing/shot.bmp")));
    EXPECT_TRUE(logged(L"OvxGraphics::saveScreenshot(): Cannot write the screenshot " + path(L"missing/shot.bmp") +
                       L"."));
}

TEST_F(ScreenshotTest, StartUpDescribesTheAdapter)
{
    for (const wchar_t* line :
         {L"OvxGraphics::dumpAdapterInfo(): Adapter information:", L"OvxGraphics::dumpAdapterInfo(): Driver: recording",
          L"OvxGraphics::dumpAdapterInfo(): Description: recording device",
          L"OvxGraphics::dumpAdapterInfo(): VideoDriver: null", L"\tMaxTextureWidth: 2048",
          L"\tMaxTextureHeight: 2048", L"\tDisplayModes: 3"})
        EXPECT_TRUE(logged(line)) << wideToUtf8(line);
}
