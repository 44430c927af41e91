// The yardstick of the program's start-up: a window with an OpenGL context
// on the same platform layer the game uses (SDL2, OpenGL 2.1 compatibility),
// one cleared frame presented, then "presented" on standard output and out.
// The window has the game's back-buffer size.
#include "platform/GraphicsDevice.h"
#include "platform/Window.h"

#include <cstdio>
#include <string>

namespace {

constexpr int WIDTH = 1024; // pixels
constexpr int HEIGHT = 768;

} // namespace

int main()
{
    auto window = platform::createSdlWindow("bare", 50, 50, WIDTH, HEIGHT);
    if (!window) {
        std::fprintf(stderr, "no window\n");
        return 1;
    }
    window->show();
    std::string failure;
    auto device = platform::createGlDevice(*window, &failure);
    if (!device) {
        std::fprintf(stderr, "no device: %s\n", failure.c_str());
        return 1;
    }
    platform::PresentParams params;
    params.backBufferWidth = WIDTH;
    params.backBufferHeight = HEIGHT;
    if (device->reset(params) != platform::DEVICE_OK || device->beginScene() != platform::DEVICE_OK) {
        std::fprintf(stderr, "the device does not start\n");
        return 1;
    }
    device->clear(0xFF000000u);
    device->endScene();
    if (device->present() != platform::DEVICE_OK) {
        std::fprintf(stderr, "the frame was not presented\n");
        return 1;
    }
    std::printf("presented\n");
    std::fflush(stdout);
    return 0;
}
