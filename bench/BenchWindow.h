#pragma once
// The window and the OpenGL device that the real-device benches start
// from: an SDL window of the game's back-buffer size on the same platform
// layer the game uses (SDL2, OpenGL 2.1 compatibility), and a device reset
// to that size. Each says on stderr why it failed and gives null.
#include "platform/GraphicsDevice.h"
#include "platform/Window.h"

#include <cstdio>
#include <memory>
#include <string>

constexpr int BENCH_WIDTH = 1024; // pixels, the game's back buffer
constexpr int BENCH_HEIGHT = 768;

// Shown at (50, 50).
inline std::unique_ptr<platform::Window> openBenchWindow(const char* title)
{
    auto window = platform::createSdlWindow(title, 50, 50, BENCH_WIDTH, BENCH_HEIGHT);
    if (!window) {
        std::fprintf(stderr, "no window\n");
        return nullptr;
    }
    window->show();
    return window;
}

inline std::unique_ptr<platform::GraphicsDevice> openBenchDevice(platform::Window& window)
{
    std::string failure;
    auto device = platform::createGlDevice(window, &failure);
    if (!device) {
        std::fprintf(stderr, "no device: %s\n", failure.c_str());
        return nullptr;
    }
    platform::PresentParams params;
    params.backBufferWidth = BENCH_WIDTH;
    params.backBufferHeight = BENCH_HEIGHT;
    if (device->reset(params) != platform::DEVICE_OK) {
        std::fprintf(stderr, "the device does not start\n");
        return nullptr;
    }
    return device;
}
