// The yardstick of the program's start-up: a window with an OpenGL context
// on the same platform layer the game uses (SDL2, OpenGL 2.1 compatibility),
// one cleared frame presented, then "presented" on standard output and out.
// The window has the game's back-buffer size.
#include "BenchWindow.h"

#include <cstdio>

int main()
{
    auto window = openBenchWindow("bare");
    if (!window)
        return 1;
    auto device = openBenchDevice(*window);
    if (!device)
        return 1;
    if (device->beginScene() != platform::DEVICE_OK) {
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
