#pragma once
// Input devices: the keyboard's state by the game's scan codes and up to four
// game controllers. Mouse and touch arrive as window events (Window.h).
// Nothing is read while the game's window does not have the focus.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Window;

constexpr int NUM_KEYS = 256;
constexpr int NUM_JOYSTICK_BUTTONS = 32;
constexpr int JOYSTICK_AXIS_RANGE = 1000;

struct JoystickInfo {
    std::string name;    // UTF-8, as the system names the device
    std::string product; // UTF-8, a second description (identifier or path)
};

// One read of a controller. Axes run from -1000 to 1000 with the dead zone
// taken out (0 inside it); x grows to the right, y downwards.
struct JoystickState {
    int32_t x = 0;
    int32_t y = 0;
    uint8_t buttons[NUM_JOYSTICK_BUTTONS] = {}; // 0x80 while held
};

class Input {
public:
    virtual ~Input() = default;

    // False while the game's window does not have the focus.
    virtual bool hasFocus() const = 0;
    // Fills `keys` with one byte per scan code (0x80 while held). False when
    // the keyboard could not be read; `keys` is then left as it was.
    virtual bool readKeyboard(uint8_t keys[NUM_KEYS]) = 0;
    // A key event of the window, by scan code. Backends that read the
    // system's keyboard state ignore it; the scripted one keeps its state
    // from these.
    virtual void onKeyEvent(int /*code*/, bool /*bDown*/) {}

    // The game controllers attached now.
    virtual std::vector<JoystickInfo> listJoysticks() = 0;
    // Opens the listed controller `index` with a dead zone (a fraction of
    // the axis range); a handle, or -1 when it cannot be used.
    virtual int openJoystick(int index, double deadZone) = 0;
    // False when the controller could not be read; `state` is then left as
    // it was.
    virtual bool readJoystick(int handle, JoystickState& state) = 0;
    virtual void closeJoystick(int handle) = 0;
};

// A raw axis reading (-32768 to 32767) on the game's scale: 0 inside the dead
// zone, the rest of the way spread over 0 to 1000, rounded to the nearest. A
// dead zone outside [0, 1] is clamped into it.
int32_t scaleJoystickAxis(int raw, double deadZone);

// The keyboard and controllers through SDL2, with focus taken from `window`.
std::unique_ptr<Input> createSdlInput(const Window* window);

} // namespace platform
