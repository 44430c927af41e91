/*
 * Tests the graphics service against the scripted device and window of GraphicsFixture. Each test
 * sets the device's modes and desktop, the window's work area and the OvxGraphics configuration
 * keys, then builds the service with start() or startWindowed() and checks what it chose: full
 * screen or window, the back buffer, a viewport letterboxed or pillarboxed to the 800 x 480
 * logical screen, and the keys it writes. The device records each call, so tests also check the
 * order of resets, filters, clears and presents, and the log lines when a reset or present fails.
 */
#include "engine/core/ChildIterator.h"
#include "engine/core/OvxBase.h"
#include "engine/present/OvxInput.h"
#include "platform/null/ScriptedInput.h"
#include "present/GraphicsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::DeviceResult;
using platform::DisplayMode;

namespace {

// Helpers over the fixture's device, window and config; each test that uses wideDisplay calls it
// before start() so its modes and work area are the ones read.
class OvxGraphicsTest : public GraphicsFixture {
protected:
    // Every size the viewport cases ask for, on a 1920 x 1080 desktop with a
    // 1920 x 1040 work area.
    void wideDisplay()
    {
        device.desktop = {1920, 1080, 32, 60};
        device.modes = {{640, 480, 32, 60},   {800, 600, 32, 60},   {1024, 768, 32, 60},
                        {1280, 1024, 32, 60}, {1920, 1080, 32, 60}, {2560, 1080, 32, 60}};
        window.workRight = 1920;
        window.workBottom = 1040;
    }
    const Call* lastReset() const
    {
        // Null when no reset has been recorded; tests that dereference it expect at least one.
        auto resets = device.callsOf(Call::RESET);
        return resets.empty() ? nullptr : resets.back();
    }
};

// An object that counts the presentation changes it is told about.
struct PresentationProbe : OvxBase {
    // Counts the notifications; three of these are alive while the lost device is restored.
    void onPresentationChange() override { ++changes; }
    int changes = 0;
};

} // namespace

TEST_F(OvxGraphicsTest, AFreshConfigurationTakesTheDesktopInFullScreenAndWritesEveryKey)
{
    // With nothing stored, the service takes the fixture's 1024 x 768 desktop in full screen; the
    // logical screen is 800 x 480, so logicalAspect is 480 / 800 = 0.6.
    start();
    EXPECT_TRUE(graphics->bFullScreen);
    EXPECT_EQ(graphics->videoModeWidth, 1024);
    EXPECT_EQ(graphics->videoModeHeight, 768);
    EXPECT_EQ(graphics->backBufferWidth, 1024);
    EXPECT_EQ(graphics->backBufferHeight, 768);
    EXPECT_EQ(graphics->backBufferFormat, PixelFormat::X8R8G8B8);
    EXPECT_EQ(graphics->backBufferBits, 32);
    EXPECT_TRUE(graphics->bAllowLetterbox);
    EXPECT_EQ(graphics->logicalWidth, 800);
    EXPECT_EQ(graphics->logicalHeight, 480);
    EXPECT_EQ(graphics->logicalAspect, 0.6f);
    EXPECT_EQ(graphics->texelAlignment, Vector3(0.5f, -0.5f, 0.0f));

    // The device made the chosen back buffer, full screen, without vsync.
    const Call* reset = lastReset();
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->params.backBufferWidth, 1024);
    EXPECT_EQ(reset->params.backBufferHeight, 768);
    EXPECT_TRUE(reset->params.bFullScreen);
    EXPECT_FALSE(reset->params.bVSync);

    struct Key {
        const wchar_t* key;
        const wchar_t* value;
    };
    // The stored size stays -1 even though 1024 x 768 was chosen.
    const Key keys[] = {
        {L"videoModeWidth", L"-1"},        {L"videoModeHeight", L"-1"},       {L"texelAlignment.x", L"0.50000000"},
        {L"texelAlignment.y", L"-0.50000000"}, {L"texelAlignment.z", L"0.00000000"}, {L"bFullScreen", L"Yes"},
        {L"bBilinearFilter", L"Yes"},      {L"bUseHardwareTL", L"Yes"},       {L"bUseVSync", L"No"},
        {L"bEnableFontCache", L"Yes"},     {L"bSimulate256x256TextureHW", L"Yes"}, {L"bAllowLetterbox", L"Yes"},
    };
    for (const Key& k : keys) {
        ASSERT_TRUE(config.exists(L"OvxGraphics", k.key)) << wideToUtf8(k.key);
        EXPECT_EQ(config.getString(L"OvxGraphics", k.key), k.value) << wideToUtf8(k.key);
    }
    // The section holds exactly these twelve keys and no others.
    EXPECT_EQ(config.getSections().at(L"OvxGraphics").size(), std::size(keys));
    EXPECT_TRUE(logged(L"OvxGraphics::OvxGraphics(): Starting..."));
    EXPECT_TRUE(logged(L"OvxGraphics::OvxGraphics(): Desktop resolution is 1024x768 D3DFMT_X8R8G8B8 @ 60 Hz."));
    EXPECT_TRUE(logged(L"OvxGraphics::OvxGraphics(): Started."));
}

TEST_F(OvxGraphicsTest, TheLogicalScreenIsLetterboxedOrPillarboxedIntoTheBackBuffer)
{
    wideDisplay();
    struct Case {
        bool bFullScreen;
        int width, height;
        bool bLetterbox;
        int backW, backH;
        IntRect viewport; // left, top, bottom, right
        const wchar_t* logLine;
    };
    // Letterbox rows come from the width: 1024 * 0.6 = 614.4, taken as 614, leaving (768 - 614) /
    // 2 = 77 rows above and the viewport (0,77)-(1024,691); 1280 gives 768 rows with 128 above,
    // 800 gives 480 with 60 above. Pillarboxing centres 1798 columns in 2560: (2560 - 1798) / 2 =
    // 381, ending at 2179.
    const Case cases[] = {
        // Close enough to 5:3 (the difference is about 0.111): no borders.
        {true, 1920, 1080, true, 1920, 1080, {0, 0, 1080, 1920}, nullptr},
        {true, 1024, 768, true, 1024, 768, {0, 77, 691, 1024}, L"Letterboxing."},
        {true, 1280, 1024, true, 1280, 1024, {0, 128, 896, 1280}, L"Letterboxing."},
        {true, 800, 600, true, 800, 600, {0, 60, 540, 800}, L"Letterboxing."},
        // 1080 / 0.6f falls just below 1800 and is made even: 1798 wide.
        {true, 2560, 1080, true, 2560, 1080, {381, 0, 1080, 2179}, L"Pillarboxing."},
        // A size between modes takes the largest mode that fits in it.
        {true, 1100, 900, true, 1024, 768, {0, 77, 691, 1024}, nullptr},
        // Without letterboxing the logical screen fills the back buffer.
        {true, 1024, 768, false, 1024, 768, {0, 0, 768, 1024}, nullptr},
        {true, 2560, 1080, false, 2560, 1080, {0, 0, 1080, 2560}, nullptr},
        // Windows keep the logical shape, shrunk to the work area.
        {false, 1920, 1080, true, 1666, 1000, {0, 0, 1000, 1666}, nullptr},
        {false, 1024, 1, true, 1024, 614, {0, 0, 614, 1024}, nullptr},
        {false, 800, 480, true, 800, 480, {0, 0, 480, 800}, nullptr},
    };
    // A window is limited to 1900 x 1000 inside the 1920 x 1040 work area and its width then
    // follows the 5:3 shape: 1000 / 0.6 = 1666.7, made even, 1666. The stored height plays no part
    // in a window: 1024 x 1 gives 1024 x 614.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.bFullScreen ? "full screen " : "window ") << c.width << "x"
                                        << c.height << (c.bLetterbox ? "" : " no letterbox"));
        config.setBool(L"OvxGraphics", L"bFullScreen", c.bFullScreen);
        config.setInt(L"OvxGraphics", L"videoModeWidth", c.width);
        config.setInt(L"OvxGraphics", L"videoModeHeight", c.height);
        config.setBool(L"OvxGraphics", L"bAllowLetterbox", c.bLetterbox);
        // Each case builds the service again from the keys just set.
        start();
        EXPECT_EQ(graphics->bFullScreen, c.bFullScreen);
        EXPECT_EQ(graphics->backBufferWidth, c.backW);
        EXPECT_EQ(graphics->backBufferHeight, c.backH);
        EXPECT_EQ(graphics->viewportRect, c.viewport)
            << graphics->viewportRect.left << "," << graphics->viewportRect.top << "-"
            << graphics->viewportRect.right << "," << graphics->viewportRect.bottom;
        EXPECT_EQ(graphics->viewportWidth, c.viewport.width());
        EXPECT_EQ(graphics->viewportHeight, c.viewport.height());
        // The aspect is height over width, 0.6 for an exact 5:3 viewport.
        EXPECT_EQ(graphics->viewportAspect,
                  static_cast<float>(c.viewport.height()) / static_cast<float>(c.viewport.width()));
        // Full screen stores the mode chosen; a window keeps the request.
        EXPECT_EQ(graphics->videoModeWidth, c.bFullScreen ? c.backW : c.width);
        // The last reset asked for the chosen back buffer.
        EXPECT_EQ(lastReset()->params.backBufferWidth, c.backW);
        if (c.logLine) {
            EXPECT_TRUE(logged(std::wstring(L"OvxGraphics::calcClosestMatchParameters(): ") + c.logLine));
        }
    }
    // Searched in the log of all cases: the first line comes from the pillarbox case, the second
    // from the 1920 x 1080 window.
    EXPECT_TRUE(logged(L"OvxGraphics::calcClosestMatchParameters(): Viewport 1798x1080 (381,0)-(2179,1080)"));
    EXPECT_TRUE(logged(L"OvxGraphics::calcClosestMatchParameters(): Limiting resolution to 1900x1000, available "
                       L"space (0,0)-(1920,1040)."));
}

TEST_F(OvxGraphicsTest, StoredSizesNoModeSatisfiesFallBackToTheDesktop)
{
    wideDisplay();
    struct Case {
        bool bFullScreen;
        int width, height;
        int backW, backH;
        bool bLogged;
    };
    // Full-screen sizes no mode fits take the desktop mode and say so; a size larger than every
    // mode takes the largest mode, 2560 x 1080, with no log line.
    const Case cases[] = {
        {true, 100, 100, 1920, 1080, true},  // smaller than every mode
        {true, 0, 768, 1920, 1080, true},    // no width
        {true, 1024, 0, 1920, 1080, true},   // no height
        {true, 639, 4000, 1920, 1080, true}, // narrower than every mode
        {true, 100000, 100000, 2560, 1080, false},
        {false, 0, 0, 1666, 1000, true}, // a window of no width: the desktop's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        config.setBool(L"OvxGraphics", L"bFullScreen", c.bFullScreen);
        config.setInt(L"OvxGraphics", L"videoModeWidth", c.width);
        config.setInt(L"OvxGraphics", L"videoModeHeight", c.height);
        start();
        EXPECT_EQ(graphics->backBufferWidth, c.backW);
        EXPECT_EQ(graphics->backBufferHeight, c.backH);
        EXPECT_EQ(graphics->bFullScreen, c.bFullScreen);
        // Only the line for this case's own size is looked for; windows log the desktop width
        // instead.
        const std::wstring line =
            c.bFullScreen ? format(L"OvxGraphics::calcClosestMatchParameters(): No mode fits %dx%d; using the "
                                   L"desktop mode 1920x1080.",
                                   c.width, c.height)
                          : std::wstring(L"OvxGraphics::calcClosestMatchParameters(): No window width given; "
                                         L"using the desktop width 1920.");
        EXPECT_EQ(logged(line), c.bLogged);
    }
    // The healed size is what gets saved.
    graphics->saveConfiguration();
    EXPECT_EQ(config.getInt(L"OvxGraphics", L"videoModeWidth"), 1920);
}

TEST_F(OvxGraphicsTest, DisplaysWithoutModesOrRoomStillGetAWindow)
{
    // A headless display: no modes, no desktop size, no work area.
    device.modes.clear();
    device.desktop = {0, 0, 0, 0};
    window.bHasWorkArea = false;
    // With no modes the service falls back to a window and with no desktop size it assumes 800 x
    // 480. The window height is 440, 40 below the desktop's 480 as 1000 was below 1040 before, and
    // the width follows the logical shape: 440 / 0.6 = 733.3, made even, 732.
    start();
    EXPECT_FALSE(graphics->bFullScreen);
    EXPECT_TRUE(logged(L"OvxGraphics::calcClosestMatchParameters(): No suitable format found, trying windowed."));
    EXPECT_TRUE(logged(L"OvxGraphics::OvxGraphics(): The desktop has no size; assuming 800x480."));
    // An 800 wide window shrunk into the 800 x 480 desktop's margins.
    EXPECT_EQ(graphics->backBufferWidth, 732);
    EXPECT_EQ(graphics->backBufferHeight, 440);
    EXPECT_EQ(graphics->backBufferBits, 32);

    // A work area too small for any window limits nothing; sizes stay even
    // and at least 2 pixels.
    device.desktop = {1024, 768, 32, 60};
    window.bHasWorkArea = true;
    window.workRight = 10;
    window.workBottom = 10;
    // A stored width of 3 inside a 10 x 10 work area.
    config.setInt(L"OvxGraphics", L"videoModeWidth", 3);
    start();
    EXPECT_EQ(graphics->backBufferWidth, 2);
    EXPECT_EQ(graphics->backBufferHeight, 2);
    EXPECT_GT(graphics->viewportWidth, 0);
    EXPECT_GT(graphics->viewportHeight, 0);
}

TEST_F(OvxGraphicsTest, PresentationScaleFollowsTheViewportWidth)
{
    struct Case {
        int width;
        Vector3 scale;
    };
    const Case cases[] = {
        {640, {0.625f, 0.625f, 0.5f}},
        {1200, {1.0f, 1.0f, 1.0f}},
        {1024, {0.78125f, 480.0f / 614.0f, 1.0f}},
        {800, {1.0f, 1.0f, 1.0f}},
    };
    // For 1024 the scale is the logical size over the viewport, 800 / 1024 = 0.78125 and 480 /
    // 614; widths of 800 and 1200 both give 1.
    for (const Case& c : cases) {
        startWindowed(c.width);
        EXPECT_EQ(graphics->viewportWidth, c.width);
        EXPECT_EQ(graphics->presentationScale, c.scale) << c.width;
    }
}

TEST_F(OvxGraphicsTest, WindowPointsMapToTheLogicalScreenAndClampAtItsEdges)
{
    wideDisplay();
    struct Case {
        bool bFullScreen;
        int width, height;        // requested mode
        int windowW, windowH;     // the window's client size
        float x, y;               // window pixels
        float lx, ly;             // logical units
    };
    // Inside the viewport, window pixels scale to 800 x 480 with y flipped: the centre (512, 384)
    // gives x = 512 / 1024 * 800 = 400 and y = (691 - 384) / 614 * 480 = 240, and points on the
    // borders or outside clamp to the nearest edge. On the 1920 x 1080 window the viewport's top
    // 77 and bottom 691 become 77 * 1.40625 = 108.28125 and 691 * 1.40625 = 971.71875.
    const Case cases[] = {
        // 1024 x 768 letterboxed to (0,77)-(1024,691), window the same size.
        {true, 1024, 768, 1024, 768, 0, 77, 0, 480},
        {true, 1024, 768, 1024, 768, 1024, 691, 800, 0},
        {true, 1024, 768, 1024, 768, 512, 384, 400, 240},
        {true, 1024, 768, 1024, 768, 256, 10, 200, 480},  // top border
        {true, 1024, 768, 1024, 768, 1030, 760, 800, 0}, // outside, bottom right
        {true, 1024, 768, 1024, 768, -5, 384, 0, 240},
        // 2560 x 1080 pillarboxed to (381,0)-(2179,1080).
        {true, 2560, 1080, 2560, 1080, 100, 540, 0, 240}, // left border
        {true, 2560, 1080, 2560, 1080, 2500, 0, 800, 480}, // right border
        {true, 2560, 1080, 2560, 1080, 1280, 1080, 400, 0},
        // The 1024 x 768 back buffer shown on a 1920 x 1080 desktop: scaled by
        // 1.40625 to 1440 x 1080 and centred, 240 pixels from the left.
        {true, 1024, 768, 1920, 1080, 240, 108.28125f, 0, 480},
        {true, 1024, 768, 1920, 1080, 960, 540, 400, 240},
        {true, 1024, 768, 1920, 1080, 100, 540, 0, 240},
        {true, 1024, 768, 1920, 1080, 1680, 971.71875f, 800, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " in " << c.windowW << "x" << c.windowH
                                        << " at " << c.x << "," << c.y);
        config.setInt(L"OvxGraphics", L"videoModeWidth", c.width);
        config.setInt(L"OvxGraphics", L"videoModeHeight", c.height);
        start();
        // Set after start() so the mapping uses this client size rather than the one start gave
        // the window.
        window.width = c.windowW;
        window.height = c.windowH;
        const Vector3 p = graphics->windowToLogical(c.x, c.y, 7.0f);
        EXPECT_NEAR(p.x, c.lx, 1e-3f);
        EXPECT_NEAR(p.y, c.ly, 1e-3f);
        // The third coordinate passes through unchanged.
        EXPECT_EQ(p.z, 7.0f);
        // The input service maps the mouse the same way, borders and all.
        OvxInput input(std::make_unique<platform::ScriptedInput>());
        const Vector3 q = input.windowToLogical(c.x, c.y, 7.0f);
        EXPECT_NEAR(q.x, c.lx, 1e-3f);
        EXPECT_NEAR(q.y, c.ly, 1e-3f);
    }
}

TEST_F(OvxGraphicsTest, ClearBordersPaintsRedInDebugAndBlackInRelease)
{
    wideDisplay();
    config.setInt(L"OvxGraphics", L"videoModeWidth", 800);
    config.setInt(L"OvxGraphics", L"videoModeHeight", 600);
    start(); // viewport (0,60)-(800,540)
    struct Case {
        bool bRelease;
        uint32_t border;
    };
    const Case cases[] = {{false, 0xFFFF0000u}, {true, 0xFF000000u}};
    for (const Case& c : cases) {
        engine.bRelease = c.bRelease;
        // Green stands for the previous frame's pixels, which clearBorders must cover on the
        // border rows.
        device.clear(0xFF00FF00); // what the previous frame left
        // Afterwards the device viewport is the logical one again, so the blue clear that follows
        // reaches only rows 60 to 539.
        graphics->clearBorders();
        device.clear(0xFF0000FF); // the frame's own drawing, inside the viewport
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(device.readBackBuffer(px, w, h));
        ASSERT_EQ(w, 800);
        auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * 800 + static_cast<size_t>(x)]; };
        // Rows 0 to 59 and 540 to 599 are border; the viewport covers rows 60 to 539.
        EXPECT_EQ(at(400, 0), c.border);
        EXPECT_EQ(at(0, 59), c.border);
        EXPECT_EQ(at(799, 540), c.border);
        EXPECT_EQ(at(0, 60), 0xFF0000FFu);
        EXPECT_EQ(at(799, 539), 0xFF0000FFu);
        EXPECT_EQ(device.state().viewport.y, 60);
        EXPECT_EQ(device.state().viewport.height, 480);
    }
}

TEST_F(OvxGraphicsTest, RenderStateFollowsTheFilterAndTheCoveragePass)
{
    using platform::StageOp;
    using platform::TextureFilter;
    struct Case {
        bool bBilinear, bCapture;
        TextureFilter filter;
        StageOp colourOp;
    };
    const Case cases[] = {
        {true, false, TextureFilter::LINEAR, StageOp::MODULATE},
        {false, false, TextureFilter::POINT, StageOp::MODULATE},
        {false, true, TextureFilter::POINT, StageOp::SELECT_FACTOR},
    };
    startWindowed(800);
    for (const Case& c : cases) {
        graphics->bBilinearFilter = c.bBilinear;
        graphics->bAlphaCapture = c.bCapture;
        // A factor and a disabled blend are set first, so the call is seen to turn blending on and
        // to leave the factor alone outside the coverage pass.
        device.setTextureFactor(0xFF123456);
        device.setAlphaBlend(false);
        graphics->setGlobalRenderState();
        // The filter follows bBilinearFilter; the colour stage takes the factor alone only while
        // bAlphaCapture is set.
        EXPECT_EQ(device.state().filter, c.filter);
        EXPECT_EQ(device.state().colourOp, c.colourOp);
        EXPECT_EQ(device.state().alphaOp, StageOp::MODULATE);
        EXPECT_TRUE(device.state().bAlphaBlend);
        EXPECT_TRUE(device.state().bAlphaTest);
        // The coverage pass draws white; otherwise the draws set the factor.
        EXPECT_EQ(device.state().textureFactor, c.bCapture ? 0xFFFFFFFFu : 0xFF123456u);
    }
    EXPECT_TRUE(logged(L"OvxGraphics::setGlobalRenderState(): Device validation: PASSED (S_OK, 1 passes required)."));
}

TEST_F(OvxGraphicsTest, ALostDeviceRecoversThroughTheResetPath)
{
    startWindowed(1024);
    // Three live objects that must each be told once of the restored presentation.
    PresentationProbe probes[3];
    const Vector3 scale = graphics->presentationScale;

    // Lost and not yet restorable: the reset fails, nothing else changes.
    device.simulateLoss(false);
    EXPECT_EQ(device.testCooperativeLevel(), platform::DEVICE_LOST);
    const size_t callsBefore = device.calls.size();
    EXPECT_FALSE(graphics->restorePresentation(true));
    EXPECT_TRUE(logged(L"OvxGraphics::restorePresentation(): dxDevice->Reset() returned D3DERR_DEVICELOST "
                       L"(0x88760868)."));
    ASSERT_EQ(device.calls.size(), callsBefore + 1); // the refused reset only
    // No object is told while the presentation has not come back.
    EXPECT_EQ(probes[0].changes, 0);

    // Restorable: the same presentation comes back and everyone is told.
    device.simulateLoss(true);
    EXPECT_EQ(device.testCooperativeLevel(), platform::DEVICE_NOT_RESET);
    // POINT is set by hand so the LINEAR filter seen afterwards shows the render state was applied
    // again.
    device.setFilter(platform::TextureFilter::POINT);
    EXPECT_TRUE(graphics->restorePresentation(true));
    EXPECT_EQ(device.testCooperativeLevel(), platform::DEVICE_OK);
    EXPECT_TRUE(logged(L"OvxGraphics::restorePresentation(): dxDevice->Reset() returned S_OK."));
    EXPECT_EQ(lastReset()->params.backBufferWidth, 1024);
    // The same 1024 x 614 window buffer as before the loss.
    EXPECT_EQ(lastReset()->params.backBufferHeight, 614);
    EXPECT_EQ(device.state().filter, platform::TextureFilter::LINEAR); // the state is applied again
    EXPECT_EQ(graphics->presentationScale, scale);
    for (const PresentationProbe& p : probes)
        EXPECT_EQ(p.changes, 1);
    int live = 0;
    // The log reports the number of objects in engine.liveObjects, counted here by walking its
    // children.
    for (ChildIterator it(&engine.liveObjects); !it.done; it.step())
        ++live;
    EXPECT_TRUE(logged(format(L"OvxGraphics::restorePresentation(): Notifying %d objects.", live)));
}

TEST_F(OvxGraphicsTest, ChangedDisplaySettingsWaitForTheResetAndAFilterChangeAppliesAtOnce)
{
    wideDisplay();
    startWindowed(1024);
    EXPECT_EQ(window.width, 1024);
    EXPECT_EQ(window.height, 614);
    // The window is centred in the 1920 x 1040 work area: left (1920 - 1024) / 2 = 448, top (1040
    // - 614) / 2 = 213.
    EXPECT_EQ(window.left, (1920 - 1024) / 2);
    EXPECT_EQ(window.top, (1040 - 614) / 2);

    // Only the filter: applied now, no reset pending.
    const size_t resets = device.callsOf(Call::RESET).size();
    // The arguments are width, height, full screen, letterbox, bilinear filter and vsync, with -1
    // keeping a size; turning only the filter off needs no new back buffer.
    graphics->changePresentationParameters(-1, -1, false, true, false, false);
    EXPECT_FALSE(engine.bPresentationChangePending);
    EXPECT_EQ(device.state().filter, platform::TextureFilter::POINT);

    // Each of these needs a new back buffer.
    const int w0 = graphics->videoModeWidth, h0 = graphics->videoModeHeight;
    struct Case {
        int width, height;
        bool bFullScreen, bLetterbox, bVSync;
    };
    const Case changes[] = {
        {w0 - 1, -1, false, true, false}, {-1, h0 - 1, false, true, false}, {-1, -1, true, true, false},
        {-1, -1, false, false, false},    {-1, -1, false, true, true},
    };
    for (const Case& c : changes) {
        // Each case first returns to the starting settings and clears the pending flag, so the
        // flag it sets comes from its one change alone.
        graphics->changePresentationParameters(w0, h0, false, true, false, false); // back to the start
        engine.bPresentationChangePending = false;
        graphics->changePresentationParameters(c.width, c.height, c.bFullScreen, c.bLetterbox, false, c.bVSync);
        EXPECT_TRUE(engine.bPresentationChangePending) << c.width << "," << c.height;
    }
    // Changes only mark a reset as pending; none is done until restorePresentation.
    EXPECT_EQ(device.callsOf(Call::RESET).size(), resets);
    EXPECT_TRUE(logged(L"OvxGraphics::changePresentationParameters(): Restarting to apply configuration."));

    // The engine then restores the presentation: full screen 1280 x 1024.
    graphics->changePresentationParameters(1280, 1024, true, true, true, true);
    ASSERT_TRUE(graphics->restorePresentation(true));
    const Call* reset = lastReset();
    EXPECT_EQ(reset->params.backBufferWidth, 1280);
    EXPECT_EQ(reset->params.backBufferHeight, 1024);
    EXPECT_TRUE(reset->params.bFullScreen);
    EXPECT_TRUE(reset->params.bVSync);
    EXPECT_EQ(graphics->viewportRect, (IntRect{0, 128, 896, 1280}));
    EXPECT_EQ(device.state().viewport.height, 1024); // the device's default until the frame clears the borders

    // And back to a window of 800: placed and sized again.
    graphics->changePresentationParameters(800, 480, false, true, true, false);
    ASSERT_TRUE(graphics->restorePresentation(true));
    EXPECT_FALSE(lastReset()->params.bFullScreen);
    EXPECT_EQ(window.width, 800);
    EXPECT_EQ(window.height, 480);
    EXPECT_EQ(window.left, 560);
    EXPECT_EQ(window.top, 280);
    EXPECT_TRUE(window.bShown);
}

TEST_F(OvxGraphicsTest, AFailedResetKeepsThePresentationButNotTheNewChoice)
{
    startWindowed(1024);
    const Vector3 scale = graphics->presentationScale;
    // 640 wide, the other settings as before.
    graphics->changePresentationParameters(640, -1, false, true, true, false);
    device.resetFailure = platform::DEVICE_NOT_AVAILABLE;
    const size_t filters = device.callsOf(Call::FILTER).size();
    // The failed reset leaves the scale and the device's render state alone.
    EXPECT_FALSE(graphics->restorePresentation(true));
    EXPECT_TRUE(logged(L"OvxGraphics::restorePresentation(): dxDevice->Reset() returned D3DERR_NOTAVAILABLE "
                       L"(0x8876086a)."));
    EXPECT_EQ(graphics->presentationScale, scale);
    EXPECT_EQ(device.callsOf(Call::FILTER).size(), filters);
    EXPECT_EQ(graphics->backBufferWidth, 640); // the repeated choice is kept
    // The device still holds its 1024-wide buffer.
    EXPECT_EQ(device.presentParams().backBufferWidth, 1024);
}

TEST_F(OvxGraphicsTest, SavingWritesTheSettingsAndLeavesTheStartOnlyKeys)
{
    // Stored as No before start; the object is set to true afterwards.
    config.setString(L"OvxGraphics", L"bUseHardwareTL", L"No");
    start();
    graphics->changePresentationParameters(1024, 768, false, false, false, true);
    graphics->texelAlignment = {0.25f, -0.25f, 1.0f};
    graphics->bUseHardwareTL = true;
    // Saving writes what changePresentationParameters changed and texelAlignment with eight
    // decimals, but bUseHardwareTL stays as it was stored at start.
    graphics->saveConfiguration();
    struct Key {
        const wchar_t* key;
        const wchar_t* value;
    };
    const Key keys[] = {
        {L"videoModeWidth", L"1024"},   {L"videoModeHeight", L"768"},  {L"bFullScreen", L"No"},
        {L"bBilinearFilter", L"No"},    {L"bUseVSync", L"Yes"},        {L"bAllowLetterbox", L"No"},
        {L"texelAlignment.x", L"0.25000000"}, {L"texelAlignment.y", L"-0.25000000"},
        {L"texelAlignment.z", L"1.00000000"}, {L"bUseHardwareTL", L"No"},
    };
    for (const Key& k : keys)
        EXPECT_EQ(config.getString(L"OvxGraphics", k.key), k.value) << wideToUtf8(k.key);
}

TEST_F(OvxGraphicsTest, TexelAlignmentThatIsNoNumberTakesItsDefault)
{
    // Each component is read on its own: the non-finite x and y take their defaults 0.5 and -0.5,
    // the finite z is kept.
    config.setString(L"OvxGraphics", L"texelAlignment.x", L"nan");
    config.setString(L"OvxGraphics", L"texelAlignment.y", L"-inf");
    config.setString(L"OvxGraphics", L"texelAlignment.z", L"0.125");
    start();
    EXPECT_EQ(graphics->texelAlignment, Vector3(0.5f, -0.5f, 0.125f));
}

TEST_F(OvxGraphicsTest, EndingInFullScreenReturnsToAWindowFirst)
{
    start();
    ASSERT_TRUE(graphics->bFullScreen);
    // Destroying the service in full screen ends with a windowed reset that succeeds, and clears
    // the engine's pointer.
    graphics.reset();
    EXPECT_EQ(engine.pOvxGraphics, nullptr);
    const Call* reset = lastReset();
    EXPECT_FALSE(reset->params.bFullScreen);
    EXPECT_EQ(reset->result, platform::DEVICE_OK);
}

TEST_F(OvxGraphicsTest, FramesClearPresentAndLogAFailedPresent)
{
    startWindowed(800);
    // Cleared so only this frame's calls are compared.
    device.calls.clear();
    graphics->clearBorders();
    graphics->flip();
    std::vector<Call::Kind> kinds;
    for (const Call& c : device.calls)
        kinds.push_back(c.kind);
    // clearBorders records a viewport, a clear and a viewport again; flip then presents.
    const std::vector<Call::Kind> expected = {Call::VIEWPORT, Call::CLEAR, Call::VIEWPORT, Call::PRESENT};
    EXPECT_EQ(kinds, expected);

    device.simulateLoss(false);
    // After a loss the present fails and flip logs the error code.
    graphics->flip();
    EXPECT_TRUE(logged(L"OvxGraphics::flip(): Present failed with code D3DERR_DEVICELOST (0x88760868)."));
}

TEST_F(OvxGraphicsTest, NoDeviceOrAFailingFirstResetIsFatal)
{
    // A service given no device fails fatally before any reset.
    std::wstring text = expectFatal([&] { OvxGraphics g{std::unique_ptr<platform::GraphicsDevice>(), &window}; });
    EXPECT_EQ(text.rfind(L"Error: Cannot find Direct3D hardware acceleration on your primary display device.\n", 0), 0u)
        << wideToUtf8(text);

    // The first reset is made when the device is created, so its failure shows as the CreateDevice
    // statement and is fatal.
    device.resetFailure = platform::DEVICE_OUT_OF_MEMORY;
    text = expectFatal([&] { start(); });
    EXPECT_EQ(text.rfind(L"Error: E_OUTOFMEMORY (0x8007000e)\n Statement: dxD3D->CreateDevice(", 0), 0u)
        << wideToUtf8(text);
}
