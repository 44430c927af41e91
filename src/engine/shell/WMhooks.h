#pragma once
// The program's window loop: one engine frame per idle pass, window events in
// between. The engine and the application object are created on the first
// idle pass and torn down on close or on a restart request.
#include "engine/core/Global.h"

#include <cstdint>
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

// Mouse, touch and typed text for the input service and its pointers; each
// does nothing while there is no engine or no input service. Positions are
// window client pixels; a press, move or release takes effect in the next
// engine frame.
void charTyped(uint32_t code);
void mouseButtonDown(int x, int y, int button);
void mouseButtonUp(int x, int y, int button);
void mouseMove(int x, int y);
void mouseWheel(int delta);
void touchDown(int x, int y, int64_t contactId);
void touchMove(int x, int y, int64_t contactId);
void touchUp(int x, int y, int64_t contactId);
// The pointer's touch id for a touch contact: never 0 (the mouse's) nor -1
// (a released pointer's).
int pointerTouchId(int64_t contactId);

} // namespace WMhooks
