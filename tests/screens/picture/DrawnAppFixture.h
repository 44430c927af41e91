#pragma once
// The real application over the generated data set with the OpenGL device
// under SDL's offscreen driver in an 800 x 480 window: what it draws is read
// back as pixels. `gl` stays null (and `failure` says why) where no OpenGL
// context can be made; the tests skip then.
#include "screens/AppStartFixture.h"

#include "engine/present/Context.h"
#include "platform/GraphicsDevice.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// A pixel rectangle of the fixture's 800 x 480 window, right and bottom
// exclusive.
struct PixelRect {
    int left = 800, top = 480, right = 0, bottom = 0;

    bool empty() const { return left >= right || top >= bottom; }
    bool contains(int x, int y) const { return left <= x && x < right && top <= y && y < bottom; }
    void add(int x, int y)
    {
        left = std::min(left, x), top = std::min(top, y);
        right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
    }
};

struct DrawnAppFixture : AppStartFixture {
    static constexpr int WIDTH = 800, HEIGHT = 480; // pixels, one per logical unit

    std::unique_ptr<platform::Window> sdlWindow;
    platform::GraphicsDevice* gl = nullptr;
    std::string failure;

    void SetUp() override
    {
        AppStartFixture::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        sdlWindow = platform::createSdlWindow("DrawnAppFixture", 0, 0, WIDTH, HEIGHT);
        if (!sdlWindow) {
            failure = "no offscreen window";
            return;
        }
        std::unique_ptr<platform::GraphicsDevice> made = platform::createGlDevice(*sdlWindow, &failure);
        if (!made)
            return;
        gl = made.get();
        // The loader makes its textures on the device the engine has then.
        userConfig->setBool(L"OvxGraphics", L"bFullScreen", false);
        userConfig->setInt(L"OvxGraphics", L"videoModeWidth", WIDTH);
        graphics.reset();
        graphics = std::make_unique<OvxGraphics>(std::move(made), sdlWindow.get());
        engine.pOvxGraphics = graphics.get();
    }
    void TearDown() override
    {
        AppStartFixture::TearDown(); // the graphics service and its device go here
        sdlWindow.reset();
    }

    // The box around every pixel that differs between two frames: what the
    // second drew over the first.
    static PixelRect changedBetween(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after)
    {
        PixelRect box;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x) {
                const size_t i = static_cast<size_t>(y * WIDTH + x);
                if (before[i] != after[i])
                    box.add(x, y);
            }
        return box;
    }

    // One frame of `screen` (the application's screen tree, or a context of
    // the test's own), read back row by row from the top, 0xAARRGGBB.
    template <class Screen>
    std::vector<uint32_t> draw(Screen& screen)
    {
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        EXPECT_EQ(gl->beginScene(), platform::DEVICE_OK);
        screen.render();
        EXPECT_EQ(gl->endScene(), platform::DEVICE_OK);
        EXPECT_TRUE(gl->readBackBuffer(pixels, w, h));
        EXPECT_EQ(w, WIDTH);
        EXPECT_EQ(h, HEIGHT);
        return pixels;
    }
};
