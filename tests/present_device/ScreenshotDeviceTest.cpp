// The whole engine on the OpenGL device under SDL's offscreen driver: F9
// writes a BMP, right Shift with F9 a TGA whose alpha is the coverage, and a
// fatal error leaves the crash JPEG; each decodes back to what was drawn.
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/Camera.h"
#include "engine/present/MemoryImageFile.h"
#include "engine/present/OvxGraphics.h"
#include "engine/present/Quad.h"
#include "engine/present/Renderable.h"
#include "engine/present/Texture.h"
#include "engine/shell/DefaultEngineServices.h"
#include "engine/shell/EngineConfig.h"
#include "platform/GraphicsDevice.h"
#include "platform/Window.h"
#include "support/TestSupport.h"
#include "support/ColourNear.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

namespace {

// The codes the scripted services answer for; the engine learns of them only through isControlHeld
// and wasControlHeld below.
constexpr int KEY_RSHIFT = 0x36;
constexpr int KEY_F9 = 0x43;

// The program's services with scripted keys.
struct KeyedServices : DefaultEngineServices {
    // The base services get a factory that builds the OpenGL device on whatever window the engine
    // hands them.
    KeyedServices()
        : DefaultEngineServices(
              [](platform::Window& w, std::string* failure) { return platform::createGlDevice(w, failure); })
    {
    }
    // held answers isControlHeld and wasHeld answers wasControlHeld; the test sets both before
    // each frame, so a code in held but not in wasHeld reads as a new press.
    std::set<int> held, wasHeld;
    bool isControlHeld(Ovx&, int code) override { return held.count(code) != 0; }
    bool wasControlHeld(Ovx&, int code) override { return wasHeld.count(code) != 0; }
};

// The picture: black, an opaque red block on the left, and on the right a
// white texture of alpha 0x80 tinted blue (half covered).
struct Scene : OvxBase {
    // glass is declared before block and pane, so it is destroyed after pane, which points at it.
    Camera camera;
    std::unique_ptr<Texture> glass;
    Quad block, pane;
    Renderable left, right;
    bool bFailAfterDrawing = false;

    Scene()
    {
        // Every texel is white at alpha 0x80; tinted 0xFF0000FF and blended over black, the blue
        // channel comes to about 0xFF * 0x80 / 0xFF = 0x80, the 0xFF000080 the shots expect.
        glass = std::make_unique<Texture>(64, 64, 0);
        std::vector<uint32_t> texels(64 * 64, 0x80FFFFFF);
        glass->uploadPixels(0, 0, 64, 64, texels.data(), 64);
        block.setSize(200, 160);
        pane.texture = glass.get();
        // The rectangle spans the whole 64 x 64 page, so the one texture is stretched over the
        // pane's 200 x 160.
        pane.setTextureRect({.left = 0, .top = 0, .bottom = 64, .right = 64});
        pane.setSize(200, 160);
        const Vector3 l{-200, 0, 0}, r{200, 0, 0};
        left.set(&block, &l, nullptr, nullptr, nullptr);
        left.color = 0xFFFF0000;
        right.set(&pane, &r, nullptr, nullptr, nullptr);
        right.color = 0xFF0000FF;
    }
    // The camera's tick and render set the view before either renderable draws.
    void render() override
    {
        camera.tick(0, 0);
        camera.render();
        left.render();
        right.render();
        // The failure comes only after both renderables have drawn, so the crash JPEG holds the
        // whole frame.
        if (bFailAfterDrawing)
            OVX_FAIL(L"Failure for the test.");
    }
};

// Decodes a written file straight from disk (the engine reads its data
// from its archive).
std::unique_ptr<MemoryImageFile> decode(const std::wstring& path)
{
    const std::string bytes = readFileBytes(wideToUtf8(path));
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    auto image = std::make_unique<MemoryImageFile>(0, 0);
    std::wstring problem;
    bool bOk = false;
    // The decoder follows the extension; anything that is neither .bmp nor .tga, such as the crash
    // file, goes to the JPEG reader.
    if (path.ends_with(L".bmp"))
        bOk = image->readBMP(data, bytes.size(), problem);
    else if (path.ends_with(L".tga"))
        bOk = image->readTGA(data, bytes.size(), problem);
    else
        bOk = image->readJPG(data, bytes.size(), problem);
    // A failed decode is only recorded; the image made at 0 x 0 is still returned, and the F9
    // test's size assertions stop there before any pixel is read.
    EXPECT_TRUE(bOk) << wideToUtf8(problem);
    return image;
}

class ScreenshotDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the window is made, so SDL sees the driver choice when its video starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window = platform::createSdlWindow("ScreenshotDeviceTest", 0, 0, 64, 32);
        if (!window)
            GTEST_SKIP() << "no offscreen window";
        // The override is set before getUserConfigPath is asked for the path written below.
        setDataFolderOverride(tmp.wpath());
        writeFileBytes(tmp.path() / "PV7Emberfeast.cfg.static",
                       "[Language]\r\nsingleLanguage=-1\r\nlanguageMask=11111111111\r\n"
                       "[Edition]\r\nbHoliday=No\r\n[Graphics]\r\nditherDepth=0\r\n");
        // Windowed, 800 wide and without bilinear filtering, so the blocks' texels reach the back
        // buffer unfiltered.
        writeFileBytes(wideToUtf8(getUserConfigPath()),
                       "[OvxGraphics]\r\nbFullScreen=No\r\nvideoModeWidth=800\r\nbBilinearFilter=No\r\n");
        // Created with new because the engine takes ownership; the test keeps only this pointer
        // and never deletes it.
        services = new KeyedServices();
        engine = std::make_unique<Ovx>(window.get(), services);
        if (!engine->pOvxGraphics || !engine->pOvxGraphics->dxDevice)
            GTEST_SKIP() << "no OpenGL device";
        scene = std::make_unique<Scene>();
    }
    void TearDown() override
    {
        // The scene's textures and quads go while the engine and its device still exist.
        scene.reset();
        engine.reset();
        ovx = nullptr;
        setDataFolderOverride(L"");
    }

    // The screenshots in the user data folder with this extension.
    std::vector<std::wstring> shots(const std::string& extension) const
    {
        std::vector<std::wstring> out;
        // Only the direct entries of the user data folder whose extension equals the argument
        // exactly, dot included.
        for (const auto& entry : std::filesystem::directory_iterator(wideToUtf8(getUserDataPath())))
            if (entry.path().extension() == extension)
                out.push_back(utf8ToWide(entry.path().string()));
        return out;
    }

    // The pixel under a logical point.
    uint32_t at(const MemoryImageFile& image, float x, float y) const
    {
        // Maps the 800 x 480 logical screen, centred with y up, onto the viewport: with the
        // viewport at (0, 0) and 800 x 480, (-200, 0) lands on pixel (200, 240).
        const IntRect& v = engine->pOvxGraphics->viewportRect;
        const int px = v.left + static_cast<int>((x + 400.0f) * static_cast<float>(v.width()) / 800.0f);
        const int py = v.top + static_cast<int>((240.0f - y) * static_cast<float>(v.height()) / 480.0f);
        return image.pixel(px, py);
    }

    TempFolder tmp;
    FakeClock clock;
    // The window is declared before the engine, so it outlives the engine that was given its
    // pointer.
    std::unique_ptr<platform::Window> window;
    KeyedServices* services = nullptr; // owned by the engine
    std::unique_ptr<Ovx> engine;
    std::unique_ptr<Scene> scene;
};

} // namespace

TEST_F(ScreenshotDeviceTest, F9WritesBmpAndTgaWithCoverageAlpha)
{
    // Three frames: a new press of F9 writes the BMP, the release frame writes nothing, and a new
    // press of F9 with right Shift writes the TGA.
    services->held = {KEY_F9};
    engine->frame(scene.get());
    services->held.clear();
    services->wasHeld = {KEY_F9};
    engine->frame(scene.get());
    services->wasHeld.clear();
    services->held = {KEY_F9, KEY_RSHIFT};
    engine->frame(scene.get());

    const std::vector<std::wstring> bmps = shots(".bmp"), tgas = shots(".tga");
    // Exactly one file of each kind, so neither the release frame nor the Shift press writes an
    // extra BMP.
    ASSERT_EQ(bmps.size(), 1u);
    ASSERT_EQ(tgas.size(), 1u);

    const auto bmpImage = decode(bmps[0]);
    const MemoryImageFile& bmp = *bmpImage;
    // The sizes are checked first so that at() reads inside the decoded image.
    ASSERT_EQ(bmp.width, engine->pOvxGraphics->backBufferWidth);
    ASSERT_EQ(bmp.height, engine->pOvxGraphics->backBufferHeight);
    EXPECT_TRUE(colourNear(at(bmp, -200, 0), 0xFFFF0000, 2));
    EXPECT_TRUE(colourNear(at(bmp, 200, 0), 0xFF000080, 2));
    EXPECT_TRUE(colourNear(at(bmp, 0, 0), 0xFF000000, 2));

    // Covered: alpha 255, colour as drawn; half covered: alpha 0x80 and the
    // colour before blending; uncovered: alpha 0.
    const auto tgaImage = decode(tgas[0]);
    const MemoryImageFile& tga = *tgaImage;
    EXPECT_TRUE(tga.bHasAlpha);
    EXPECT_TRUE(colourNear(at(tga, -200, 0), 0xFFFF0000, 2));
    // The half-covered pane keeps its tint colour unblended, with the texture's alpha 0x80.
    EXPECT_TRUE(colourNear(at(tga, 200, 0), 0x800000FF, 2));
    EXPECT_TRUE(colourNear(at(tga, 0, 0), 0x00000000, 2));
}

TEST_F(ScreenshotDeviceTest, AFatalErrorLeavesTheCrashJpegOfTheFrameAsDrawn)
{
    scene->bFailAfterDrawing = true;
    // expectFatal runs the frame and returns the fatal error's text; rfind at position 0 tests
    // that the text starts with the message.
    const std::wstring text = expectFatal([&] { engine->frame(scene.get()); });
    EXPECT_EQ(text.rfind(L"Error: Failure for the test.\n", 0), 0u);
    const std::wstring path = getUserDataPath() + L"crash.PV7Emberfeast.jpg";
    ASSERT_TRUE(std::filesystem::exists(wideToUtf8(path)));
    const auto jpgImage = decode(path);
    const MemoryImageFile& jpg = *jpgImage;
    // The wider tolerance of 12 allows for JPEG's lossy compression.
    EXPECT_TRUE(colourNear(at(jpg, -200, 0), 0xFFFF0000, 12));
    EXPECT_TRUE(colourNear(at(jpg, 200, 0), 0xFF000080, 12));
    EXPECT_TRUE(colourNear(at(jpg, 0, 0), 0xFF000000, 12));
}
