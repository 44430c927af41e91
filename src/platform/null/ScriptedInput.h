#pragma once
// Input devices that exist only in memory: tests set the keys and the
// controllers, or let the window's key events set the keys.
#include "platform/Input.h"

#include <memory>
#include <set>

namespace platform {

class ScriptedInput : public Input {
public:
    bool hasFocus() const override { return bFocus; }
    bool readKeyboard(uint8_t out[NUM_KEYS]) override;
    void onKeyEvent(int code, bool bDown) override { setKey(code, bDown); }
    std::vector<JoystickInfo> listJoysticks() override { return joysticks; }
    int openJoystick(int index, double deadZone) override;
    bool readJoystick(int handle, JoystickState& state) override;
    void closeJoystick(int handle) override;

    // Codes outside 0-255 are ignored.
    void setKey(int code, bool bDown);

    bool bFocus = true;
    bool bKeyboardReadable = true;
    uint8_t keys[NUM_KEYS] = {};
    // Attached controllers, their states by list index, and the indexes that
    // refuse to open or to be read.
    std::vector<JoystickInfo> joysticks;
    std::vector<JoystickState> joystickStates;
    std::set<int> refusedJoysticks;
    std::set<int> unreadableJoysticks;
    // What was opened, by handle: the list index and the dead zone.
    std::vector<int> openedIndex;
    std::vector<double> openedDeadZone;
    // Shared, so that a test can see the closes of a device already deleted.
    std::shared_ptr<std::set<int>> closedHandles = std::make_shared<std::set<int>>();
};

} // namespace platform
