// The graphics service on the OpenGL device under SDL's offscreen video
// driver: quads drawn through the camera, the borders around the logical
// screen, and recovery through the reset path, checked on the pixels read
// back. Pixels are taken well inside each shape, so the sub-pixel offset of
// the camera does not matter.
#include "engine/core/MemoryBlock.h"
#include "engine/core/MemoryIniFile.h"
#include "engine/core/Ovx.h"
#include "engine/present/Camera.h"
#include "engine/present/OvxGraphics.h"
#include "engine/present/Quad.h"
#include "engine/present/Texture.h"
#include "platform/GraphicsDevice.h"
#include "platform/Window.h"
#include "support/ColourNear.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t BLACK = 0xFF000000, RED = 0xFFFF0000, GREEN = 0xFF00FF00, BLUE = 0xFF0000FF, WHITE = 0xFFFFFFFF;

class GraphicsServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window = platform::createSdlWindow("GraphicsServiceTest", 0, 0, 64, 32);
        if (!window)
            GTEST_SKIP() << "no offscreen window";
        std::string failure;
        device = platform::createGlDevice(*window, &failure);
        if (!device)
            GTEST_SKIP() << "no OpenGL context: " << failure;
        ovx = &engine;
        engine.pConfiguration = &config;
        config.setBool(L"OvxGraphics", L"bBilinearFilter", false);
        config.setBool(L"OvxGraphics", L"bSimulate256x256TextureHW", false);
    }

    void TearDown() override
    {
        camera.reset();
        graphics.reset();
        engine.pOvxGraphics = nullptr;
        engine.pConfiguration = nullptr;
        ovx = nullptr;
    }

    // The service owns the device from here on.
    void start(bool bFullScreen, int width)
    {
        config.setBool(L"OvxGraphics", L"bFullScreen", bFullScreen);
        config.setInt(L"OvxGraphics", L"videoModeWidth", width);
        gl = device.get();
        graphics = std::make_unique<OvxGraphics>(std::move(device), window.get());
        engine.pOvxGraphics = graphics.get();
        camera = std::make_unique<Camera>();
    }

    // One frame's drawing up to the read-back: borders, the camera's view,
    // then `draw`.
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
        ASSERT_EQ(w, graphics->backBufferWidth);
        ASSERT_EQ(h, graphics->backBufferHeight);
    }

    // A skin drawn as a node at (x, y) would draw it.
    void place(Skin& skin, float x, float y, uint32_t colour)
    {
        Matrix world = matrixTranslation(x, y, 0);
        skin.applyOrigin(world);
        gl->setTransform(platform::TransformKind::WORLD, &world.m[0][0]);
        skin.draw(colour);
    }

    // The back-buffer pixel under a logical point.
    uint32_t at(float x, float y) const
    {
        const IntRect& v = graphics->viewportRect;
        const int px = v.left + static_cast<int>((x + 400.0f) * static_cast<float>(v.width()) / 800.0f);
        const int py = v.top + static_cast<int>((240.0f - y) * static_cast<float>(v.height()) / 480.0f);
        return pixel(px, py);
    }
    uint32_t pixel(int x, int y) const
    {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(graphics->backBufferWidth) +
                      static_cast<size_t>(x)];
    }

    // A 64 x 32 texture: left half green, right half blue.
    std::unique_ptr<Texture> halves()
    {
        auto t = std::make_unique<Texture>(64, 32, 0);
        std::vector<uint32_t> texels(64 * 32);
        for (size_t i = 0; i < texels.size(); ++i)
            texels[i] = (i % 64) < 32 ? GREEN : BLUE;
        EXPECT_TRUE(t->uploadPixels(0, 0, 64, 32, texels.data(), 64));
        return t;
    }

    std::unique_ptr<platform::Window> window;
    std::unique_ptr<platform::GraphicsDevice> device;
    platform::GraphicsDevice* gl = nullptr;
    Ovx engine;
    MemoryIniFile config{MemoryBlock()};
    std::unique_ptr<OvxGraphics> graphics;
    std::unique_ptr<Camera> camera;
    std::vector<uint32_t> pixels;
};

} // namespace

TEST_F(GraphicsServiceTest, QuadsDrawThroughTheCameraInTheirColours)
{
    start(false, 800);
    ASSERT_EQ(graphics->viewportWidth, 800) << "the offscreen desktop is too small for the test";
    auto texture = halves();
    Quad& whole = *static_cast<Quad*>(texture->skins.at(0));
    Quad rightHalf;
    rightHalf.texture = texture.get();
    rightHalf.setTextureRect({.left = 32, .top = 0, .bottom = 32, .right = 64});
    Quad plain;
    plain.setSize(160, 96);
    plain.setOrigin(7); // top left at the node

    frame([&] {
        place(whole, 100, 100, WHITE);
        place(rightHalf, 100, -100, 0xFF808080); // tinted to half
        place(plain, -300, 200, RED);
        place(plain, -300, -20, 0x80FF0000); // half-transparent over the black
    });
    struct Case {
        float x, y;
        uint32_t colour;
    };
    const Case cases[] = {
        {84, 100, GREEN},         {116, 100, BLUE},           {100, 125, BLACK}, // above the 32-high quad
        {100, -100, 0xFF000080}, {84, -100, 0xFF000080},     {70, -100, BLACK}, // 32 wide only
        {-299, 199, RED},         {-141, 105, RED},           {-139, 150, BLACK},
        {-220, -60, 0xFF800000}, {0, 0, BLACK},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(colourNear(at(c.x, c.y), c.colour)) << c.x << "," << c.y;
    EXPECT_EQ(engine.numVertices, 16);
    EXPECT_EQ(engine.numTexturesUsed, 1);

    // Camera moves scroll the picture: the view centred on (100, 100).
    camera->position = {100, 100, -400};
    camera->target = {100, 100, 0};
    frame([&] { place(whole, 100, 100, WHITE); });
    EXPECT_TRUE(colourNear(at(-16, 0), GREEN));
    EXPECT_TRUE(colourNear(at(16, 0), BLUE));
}

TEST_F(GraphicsServiceTest, BordersAreRedInDebugAndBlackInRelease)
{
    start(true, -1);
    const IntRect v = graphics->viewportRect;
    if (v.left == 0 && v.top == 0 && v.right == graphics->backBufferWidth && v.bottom == graphics->backBufferHeight)
        GTEST_SKIP() << "the offscreen desktop has the logical shape; no borders to look at";
    Quad screen;
    screen.setSize(800, 480);
    // A pixel in the border band, whether above or beside the logical screen.
    const int bx = v.left > 0 ? v.left / 2 : v.width() / 2;
    const int by = v.top > 0 ? v.top / 2 : v.height() / 2;
    struct Case {
        bool bRelease;
        uint32_t border;
    };
    const Case cases[] = {{false, RED}, {true, BLACK}};
    for (const Case& c : cases) {
        engine.bRelease = c.bRelease;
        frame([&] { place(screen, 0, 0, GREEN); });
        EXPECT_TRUE(colourNear(pixel(bx, by), c.border)) << c.bRelease;
        EXPECT_TRUE(colourNear(pixel(graphics->backBufferWidth - 1 - bx, graphics->backBufferHeight - 1 - by),
                               c.border))
            << c.bRelease;
        EXPECT_TRUE(colourNear(at(0, 0), GREEN)) << c.bRelease;
        EXPECT_TRUE(colourNear(at(-395, 235), GREEN)) << c.bRelease;
        EXPECT_TRUE(colourNear(at(395, -235), GREEN)) << c.bRelease;
    }
}

TEST_F(GraphicsServiceTest, LossAndNewSettingsRecoverThroughTheResetPath)
{
    start(false, 800);
    auto texture = halves();
    Quad& whole = *static_cast<Quad*>(texture->skins.at(0));

    gl->simulateLoss(false);
    EXPECT_EQ(gl->testCooperativeLevel(), platform::DEVICE_LOST);
    EXPECT_FALSE(graphics->restorePresentation(true));
    gl->simulateLoss(true);
    EXPECT_EQ(gl->testCooperativeLevel(), platform::DEVICE_NOT_RESET);
    ASSERT_TRUE(graphics->restorePresentation(true));
    EXPECT_EQ(gl->testCooperativeLevel(), platform::DEVICE_OK);
    // Textures and buffers survived the reset.
    frame([&] { place(whole, 0, 0, WHITE); });
    EXPECT_TRUE(colourNear(at(-16, 0), GREEN));
    EXPECT_TRUE(colourNear(at(16, 0), BLUE));
    graphics->flip();

    // A smaller window: applied by the reset the engine makes next.
    graphics->changePresentationParameters(640, -1, false, true, false, false);
    EXPECT_TRUE(engine.bPresentationChangePending);
    ASSERT_TRUE(graphics->restorePresentation(true));
    EXPECT_EQ(graphics->backBufferWidth, 640);
    EXPECT_EQ(graphics->backBufferHeight, 384);
    int w = 0, h = 0;
    window->getClientSize(w, h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 384);
    frame([&] { place(whole, 0, 0, WHITE); });
    // 64 logical units are 51.2 pixels now; each half still shows.
    EXPECT_TRUE(colourNear(at(-16, 0), GREEN));
    EXPECT_TRUE(colourNear(at(16, 0), BLUE));
    EXPECT_TRUE(colourNear(at(40, 0), BLACK));
    graphics->flip();
}
