#pragma once
// Window and event service: one window, a non-blocking event queue polled by
// the idle-pass loop, cursor control, the error message box and opening a web
// page once the game has closed.
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

struct WindowEvent {
    enum Type {
        NONE,
        CLOSE,        // the user asked to close the window
        FOCUS_GAINED,
        FOCUS_LOST,   // also when the window is minimised
        MOUSE_DOWN,   // x, y in client pixels; button 0 left, 1 right, 2 middle
        MOUSE_UP,
        MOUSE_MOVE,
        MOUSE_WHEEL,  // delta: 120 per notch, positive away from the user
        TOUCH_DOWN,   // x, y in client pixels; touchId
        TOUCH_MOVE,
        TOUCH_UP,
        CHAR,         // ch: one typed UTF-16 unit (8, 9, 13 and 27 included)
        KEY_DOWN,     // key: keyboard scan code (0-255 table of the input service)
        KEY_UP,
        RESIZED,      // the drawable size changed: x, y
    };
    Type type = NONE;
    int x = 0;
    int y = 0;
    int button = 0;
    int delta = 0;
    int64_t touchId = -1;
    uint32_t ch = 0;
    int key = 0;
    bool bRepeat = false;
};

class Window {
public:
    virtual ~Window() = default;
    // Takes the next waiting event; false when none is waiting.
    virtual bool pollEvent(WindowEvent& event) = 0;
    // True while the window has the keyboard focus.
    virtual bool isForeground() const = 0;
    virtual void show() = 0;
    virtual void setTitle(const std::string& utf8) = 0;
    virtual void setClientSize(int width, int height) = 0;
    virtual void getClientSize(int& width, int& height) const = 0;
    // Places the client area's top-left corner at (x, y) in desktop pixels.
    virtual void setPosition(int x, int y) = 0;
    // The part of the desktop that windows may cover (panels and docks left
    // out), in desktop pixels, right and bottom exclusive; false when the
    // system does not say.
    virtual bool getWorkArea(int& left, int& top, int& right, int& bottom) const = 0;
    virtual void showCursor(bool bShow) = 0;
    // Moves the pointer; false when the display server refuses (then nothing
    // moved and no event follows).
    virtual bool warpCursor(int x, int y) = 0;
    // The backend's own window object, for the graphics device.
    virtual void* nativeHandle() const = 0;
};

// A real window on SDL2. Null when no video driver can open one.
std::unique_ptr<Window> createSdlWindow(const std::string& titleUtf8, int x, int y, int width, int height);

// Shows a modal message box when a display exists; otherwise writes the text
// to standard error. Never blocks under a headless video driver.
void showMessageBox(const std::string& titleUtf8, const std::string& textUtf8, bool bError);

// Opens a web page or document in the user's browser (xdg-open), without a
// shell; only http, https and file addresses are opened. False, with the
// reason in `problem` (English, for standard error and the log), when the
// address is refused, xdg-open cannot be started or it reports a failure.
// Waits a few seconds at most for xdg-open's answer: one still running then
// has usually started a browser in the foreground and is left to run.
bool openUrl(const std::string& url, std::string& problem);
// What openUrl hands an accepted address to: xdg-open unless replaced (tests
// record the address instead). Returns the opener it replaced; null puts
// xdg-open back.
using UrlOpener = bool (*)(const std::string& url, std::string& problem);
UrlOpener setUrlOpener(UrlOpener opener);

} // namespace platform
