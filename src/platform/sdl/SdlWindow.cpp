/*
 * Puts the platform window on SDL and turns SDL's event stream into a queue of the game's
 * WindowEvents. pollEvent pulls SDL events through translate. One SDL event may queue none, one or
 * several game events: a key press can add a control character, and typed text adds one event per
 * UTF-16 unit. pollEvent hands the queued events out one per call, in order. Focus, a pending
 * pointer warp and text input are kept as state of the window object, and text input runs from
 * construction to destruction. createSdlWindow starts the video subsystem if needed and makes a
 * hidden window. showMessageBox always writes to stderr and opens a dialog only where a display
 * can show one.
 */
#include "platform/Window.h"
#include "platform/sdl/SdlKeyTable.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

namespace platform {
namespace {

// Detects the offscreen and dummy drivers. Before video starts it reads the driver asked for in
// the environment; afterwards it reads the driver in use.
bool headlessDriver()
{
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : std::getenv("SDL_VIDEODRIVER");
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// Appends the UTF-16 units of UTF-8 text as typed characters.
void pushTypedText(std::deque<WindowEvent>& out, const char* text)
{
    const auto* b = reinterpret_cast<const unsigned char*>(text);
    size_t n = std::strlen(text);
    size_t i = 0;
    // Decodes sequences of one to four bytes by their lead byte; a stray or truncated byte is
    // skipped on its own. Example: E2 82 AC gives 0x20AC, a single event.
    while (i < n) {
        uint32_t cp;
        unsigned c = b[i];
        if (c < 0x80) {
            cp = c;
            i += 1;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < n) {
            cp = ((c & 0x1F) << 6) | (b[i + 1] & 0x3F);
            i += 2;
        } else if ((c & 0xF0) == 0xE0 && i + 2 < n) {
            cp = ((c & 0x0F) << 12) | ((b[i + 1] & 0x3F) << 6) | (b[i + 2] & 0x3F);
            i += 3;
        } else if ((c & 0xF8) == 0xF0 && i + 3 < n) {
            cp = ((c & 0x07) << 18) | ((b[i + 1] & 0x3F) << 12) | ((b[i + 2] & 0x3F) << 6) | (b[i + 3] & 0x3F);
            i += 4;
        } else {
            i += 1;
            continue;
        }
        WindowEvent e;
        e.type = WindowEvent::CHAR;
        // Example: U+1F600 becomes 0xF600 after the subtraction, giving the pair 0xD83D then
        // 0xDE00.
        if (cp >= 0x10000) {
            // Typed characters are UTF-16 units, as the text code expects.
            cp -= 0x10000;
            e.ch = 0xD800 + (cp >> 10);
            out.push_back(e);
            e.ch = 0xDC00 + (cp & 0x3FF);
        } else {
            e.ch = cp;
        }
        out.push_back(e);
    }
}

class SdlWindow : public Window {
public:
    explicit SdlWindow(SDL_Window* w) : window(w) { SDL_StartTextInput(); }
    ~SdlWindow() override
    {
        SDL_StopTextInput();
        SDL_DestroyWindow(window);
    }

    bool pollEvent(WindowEvent& event) override
    {
        // translate may queue nothing for an ignored event, so SDL is read until something is
        // queued; false is returned only once SDL has nothing left.
        while (pending.empty()) {
            SDL_Event e;
            if (!SDL_PollEvent(&e))
                return false;
            translate(e);
        }
        event = pending.front();
        pending.pop_front();
        return true;
    }

    // The window counts as foreground if SDL's flags give it input focus or if the last focus
    // event was a gain.
    bool isForeground() const override { return (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0 || bFocus; }
    void show() override
    {
        SDL_ShowWindow(window);
        SDL_RaiseWindow(window);
    }
    void setTitle(const std::string& utf8) override { SDL_SetWindowTitle(window, utf8.c_str()); }
    void setClientSize(int w, int h) override { SDL_SetWindowSize(window, w, h); }
    void getClientSize(int& w, int& h) const override { SDL_GetWindowSize(window, &w, &h); }
    void setPosition(int x, int y) override { SDL_SetWindowPosition(window, x, y); }
    bool getWorkArea(int& l, int& t, int& r, int& b) const override
    {
        SDL_Rect area;
        int display = SDL_GetWindowDisplayIndex(window);
        // A negative display index falls back to the first display, and an empty area counts as
        // failure.
        if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &area) != 0 || area.w < 1 || area.h < 1)
            return false;
        l = area.x;
        t = area.y;
        // Right and bottom are exclusive: an area at x 0 that is 1920 wide gives r 1920.
        r = area.x + area.w;
        b = area.y + area.h;
        return true;
    }
    void showCursor(bool bShow) override { SDL_ShowCursor(bShow ? SDL_ENABLE : SDL_DISABLE); }
    bool warpCursor(int x, int y) override
    {
        // Wayland does not let a client move the pointer.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && std::strcmp(driver, "wayland") == 0)
            return false;
        SDL_WarpMouseInWindow(window, x, y);
        // The motion event SDL queues for the warp is not the user's.
        bIgnoreWarpMotion = true;
        // The warp target is kept so that only a motion landing exactly there is dropped; the flag
        // stays set until such a motion arrives.
        warpX = x;
        warpY = y;
        return true;
    }
    void* nativeHandle() const override { return window; }

private:
    void translate(const SDL_Event& e)
    {
        WindowEvent out;
        switch (e.type) {
        case SDL_QUIT:
            out.type = WindowEvent::CLOSE;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                out.type = WindowEvent::CLOSE;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                bFocus = true;
                out.type = WindowEvent::FOCUS_GAINED;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
            // A minimised window is reported as one that lost focus.
            case SDL_WINDOWEVENT_MINIMIZED:
                bFocus = false;
                out.type = WindowEvent::FOCUS_LOST;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                out.type = WindowEvent::RESIZED;
                out.x = e.window.data1;
                out.y = e.window.data2;
                break;
            default:
                return;
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID)
                return; // synthesised from a touch, which arrives as a finger event
            if (bIgnoreWarpMotion && e.motion.x == warpX && e.motion.y == warpY) {
                bIgnoreWarpMotion = false;
                return;
            }
            out.type = WindowEvent::MOUSE_MOVE;
            out.x = e.motion.x;
            out.y = e.motion.y;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID)
                return;
            // Only left, right and middle are kept, as 0, 1 and 2; any other button is dropped.
            int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                         : e.button.button == SDL_BUTTON_RIGHT ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : -1;
            if (button < 0)
                return;
            out.type = e.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::MOUSE_DOWN : WindowEvent::MOUSE_UP;
            out.x = e.button.x;
            out.y = e.button.y;
            out.button = button;
            break;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID)
                return;
            out.type = WindowEvent::MOUSE_WHEEL;
            // Scaled to 120 per notch, and a wheel that SDL marks flipped is negated back. One
            // notch up gives 120, or -120 when flipped.
            out.delta = e.wheel.y * 120 * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int w = 0, h = 0;
            // Finger positions arrive as fractions of the window from 0 to 1, so they are scaled
            // by its size: 0.5 across an 800 wide window gives x 400.
            SDL_GetWindowSize(window, &w, &h);
            out.type = e.type == SDL_FINGERDOWN   ? WindowEvent::TOUCH_DOWN
                       : e.type == SDL_FINGERUP ? WindowEvent::TOUCH_UP
                                                : WindowEvent::TOUCH_MOVE;
            out.x = static_cast<int>(e.tfinger.x * static_cast<float>(w));
            out.y = static_cast<int>(e.tfinger.y * static_cast<float>(h));
            out.touchId = static_cast<int64_t>(e.tfinger.fingerId);
            break;
        }
        case SDL_TEXTINPUT:
            // The typed units go straight to the queue, so the function returns instead of pushing
            // at the end.
            pushTypedText(pending, e.text.text);
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            out.type = e.type == SDL_KEYDOWN ? WindowEvent::KEY_DOWN : WindowEvent::KEY_UP;
            out.key = sdlScancodeToKeyCode(e.key.keysym.scancode);
            out.bRepeat = e.key.repeat != 0;
            // The key event is queued before its control character, and the case returns so the
            // key event is not queued twice.
            pending.push_back(out);
            if (e.type == SDL_KEYDOWN) {
                // Control characters are typed through key events; text input
                // carries only printable text.
                uint32_t ch = 0;
                switch (e.key.keysym.sym) {
                case SDLK_BACKSPACE: ch = 8; break;
                case SDLK_TAB: ch = 9; break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER: ch = 13; break;
                case SDLK_ESCAPE: ch = 27; break;
                default: break;
                }
                if (ch) {
                    WindowEvent c;
                    c.type = WindowEvent::CHAR;
                    c.ch = ch;
                    pending.push_back(c);
                }
            }
            return;
        }
        default:
            return;
        }
        // Reached only by the cases that filled out with a single event.
        pending.push_back(out);
    }

    SDL_Window* window;
    // Events translated from SDL but not yet returned by pollEvent.
    std::deque<WindowEvent> pending;
    bool bFocus = false;
    bool bIgnoreWarpMotion = false;
    int warpX = 0, warpY = 0;
};

} // namespace

std::unique_ptr<Window> createSdlWindow(const std::string& title, int x, int y, int width, int height)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return nullptr;
    // With these hints, a touch arrives as finger events plus mouse events marked
    // SDL_TOUCH_MOUSEID, which translate drops. A mouse never produces finger events.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    // Created hidden; show() makes the window visible and raises it.
    SDL_Window* w = SDL_CreateWindow(title.c_str(), x, y, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w)
        return nullptr;
    return std::make_unique<SdlWindow>(w);
}

void showMessageBox(const std::string& title, const std::string& text, bool bError)
{
    // The text reaches stderr in every case, so it is kept even where no dialog can appear.
    std::fprintf(stderr, "%s\n%s\n", title.c_str(), text.c_str());
    bool bDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (!bDisplay || headlessDriver())
        return;
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return;
    // No parent window is given.
    SDL_ShowSimpleMessageBox(bError ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(),
                             nullptr);
}

} // namespace platform
