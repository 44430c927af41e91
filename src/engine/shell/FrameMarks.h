#pragma once
// Time marks of the engine frame, kept from one frame to the next for the
// statistics overlay. Engine seconds.
#include <array>
#include <cstdint>

struct FrameMarks {
    double tickStart0 = 0, tickStart = 0, tickEnd = 0, consoleEnd = 0, renderEnd = 0;
    double presentStart = 0, presentEnd = 0, timerEnd = 0;
    double hudTime = 0;  // present start less render end, of the previous frame
    double workTime = 0; // tick, console and render of the last ticked frame
    // Renderables, drawn, vertices, collisions, vertex-buffer writes, visual
    // updates, inverse transforms: copied before the console draws.
    std::array<int, 7> copiedCounters{};
};

extern FrameMarks frameMarks;
