#pragma once
// The program's window loop: one engine frame per idle pass, window events in
// between. The engine and the application object are created on the first
// idle pass and torn down on close or on a restart request.
#include "engine/shell/Global.h"

#include <functional>

class EngineServices;
namespace platform {
class Window;
struct WindowEvent;
}

// Set by a menu screen when settings need a fresh engine; the next idle pass
// rebuilds the engine and the application object.
extern bool bRestartRequested;

namespace WMhooks {

struct Setup {
    platform::Window* window = nullptr;
    // A new set of engine services for each engine built.
    std::function<EngineServices*()> makeServices;
    // The game's application object; without one the frames run over no root.
    GlobalFactory makeGlobal = nullptr;
};

// Runs the loop until the window closes; returns the exit code.
int run(const Setup& setup);
// What the next engine is built from (run sets it too).
void configure(const Setup& setup);

// One idle pass; false asks the loop to close the window.
bool doFrame();
void createOVX();
void destroyOVX();
// Handles one window event; false when it closed the window.
bool handleEvent(const platform::WindowEvent& event);
void windowClose();
void windowFocusGained();
void windowFocusLost();

} // namespace WMhooks
