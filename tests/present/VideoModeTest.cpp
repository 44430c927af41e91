/*
 * Tests how video modes and pixel formats are described as text, and how OvxGraphics builds its
 * mode list. Each GraphicsFixture test fills device.modes, then calls start() to build the
 * graphics object. It then reads graphics->modeList back as texts through modeTexts. Setting
 * engine.bRelease before a second start() switches the list to the debug build.
 */
#include "engine/core/ChildIterator.h"
#include "engine/present/PixelFormat.h"
#include "engine/present/VideoMode.h"
#include "present/GraphicsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(VideoModeTest, SizesGetTheirAspectClassInTheirText)
{
    struct Case {
        int width, height;
        const wchar_t* text;
    };
    // The cases pin down the edges of the aspect classes. 1000x999 still reads as 1:1, 2560x1080
    // gets no class at all, and a zero height gives the size alone.
    const Case cases[] = {
        {1024, 768, L"1024x768 (4:3)"},   {1280, 1024, L"1280x1024 (5:4)"}, {1280, 800, L"1280x800 (16:10)"},
        {1920, 1200, L"1920x1200 (16:10)"}, {800, 480, L"800x480 (5:3)"},   {1280, 768, L"1280x768 (5:3)"},
        {720, 480, L"720x480 (3:2)"},     {1366, 768, L"1366x768 (16:9)"},  {1920, 1080, L"1920x1080 (16:9)"},
        {1600, 800, L"1600x800 (2:1)"},   {2560, 1080, L"2560x1080"},       {1000, 999, L"1000x999 (1:1)"},
        // No ratio at all: the size alone, and no division by zero.
        {640, 0, L"640x0"},
    };
    for (const Case& c : cases) {
        VideoMode mode(c.width, c.height);
        EXPECT_EQ(mode.getText(), c.text) << c.width << "x" << c.height;
    }
}

TEST(VideoModeTest, FormatsHaveTheirNamesAndDepths)
{
    struct Case {
        PixelFormat format;
        const wchar_t* name;
        int bits;
    };
    // Formats with no depth here report 0 bits. An enum value outside the named ones is shown as
    // "unknown(" plus its number.
    const Case cases[] = {
        {PixelFormat::X8R8G8B8, L"D3DFMT_X8R8G8B8", 32}, {PixelFormat::A8R8G8B8, L"D3DFMT_A8R8G8B8", 32},
        {PixelFormat::A2B10G10R10, L"D3DFMT_A2B10G10R10", 32}, {PixelFormat::R5G6B5, L"D3DFMT_R5G6B5", 16},
        {PixelFormat::X4R4G4B4, L"D3DFMT_X4R4G4B4", 16}, {PixelFormat::R8G8B8, L"D3DFMT_R8G8B8", 0},
        {PixelFormat::UNKNOWN, L"D3DFMT_UNKNOWN", 0},   {PixelFormat::DXT3, L"D3DFMT_DXT3", 0},
        {PixelFormat::UYVY, L"D3DFMT_UYVY", 0},         {static_cast<PixelFormat>(42), L"unknown(42)", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OvxGraphics::formatName(c.format), c.name);
        EXPECT_EQ(OvxGraphics::D3DFORMAT2bits(c.format), c.bits) << static_cast<int>(c.format);
    }
    // Only 32 and 16 bits map to a format. 8 bits gives UNKNOWN.
    EXPECT_EQ(pixelFormatOfBits(32), PixelFormat::X8R8G8B8);
    EXPECT_EQ(pixelFormatOfBits(16), PixelFormat::R5G6B5);
    EXPECT_EQ(pixelFormatOfBits(8), PixelFormat::UNKNOWN);
}

namespace {

using VideoModeListTest = GraphicsFixture;

std::vector<std::wstring> modeTexts(OvxGraphics& g)
{
    std::vector<std::wstring> out;
    // ChildIterator walks the list's children in order until done. Each child is cast to
    // VideoMode, so the list must hold only VideoMode children.
    for (ChildIterator it(&g.modeList); !it.done; it.step())
        out.push_back(static_cast<VideoMode*>(it.current)->getText());
    return out;
}

} // namespace

TEST_F(VideoModeListTest, ModeListIsSortedWithoutRepeatsAndTestModesOnlyInDebug)
{
    // Unsorted, one size in two depths.
    device.modes = {{1024, 768, 32, 60}, {800, 600, 32, 60}, {1024, 768, 16, 60}, {800, 480, 32, 60},
                    {1280, 720, 32, 60}};
    // The 1024x768 entries in 32 and 16 bits come out as a single text. The log of sorted adapter
    // modes still names the 16-bit one.
    start();
    const std::vector<std::wstring> release = {L"800x480 (5:3)", L"800x600 (4:3)", L"1024x768 (4:3)",
                                               L"1280x720 (16:9)"};
    EXPECT_EQ(modeTexts(*graphics), release);
    EXPECT_TRUE(logged(L"OvxGraphics::OvxGraphics(): Sorted adapter modes:"));
    EXPECT_TRUE(logged(L"OvxGraphics::OvxGraphics():  1024x768 D3DFMT_R5G6B5 @ 60 Hz."));

    // With bRelease cleared, the same device modes gain 320x240 and 480x360 at the front.
    engine.bRelease = false;
    start();
    const std::vector<std::wstring> debug = {L"320x240 (4:3)", L"480x360 (4:3)", L"800x480 (5:3)",
                                             L"800x600 (4:3)", L"1024x768 (4:3)", L"1280x720 (16:9)"};
    EXPECT_EQ(modeTexts(*graphics), debug);
}
