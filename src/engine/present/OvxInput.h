#pragma once
// The engine's input service. Every input control has a code from 0 to 455
// and one state byte whose bit 0x80 means "held":
//   0-255    keyboard keys by DirectInput scan code (Escape 1, Tab 15, ...)
//   256-447  four joysticks of 48 codes: +0 up, +1 down, +2 left, +3 right,
//            +4 to +15 unused (always 0), +16 to +47 buttons 0 to 31
//   448-451  mouse up, down, left, right (never set; see the poll)
//   452-455  mouse buttons 0 to 3
// The service reads the keyboard and joysticks once per frame through the
// platform's input devices, tracks the mouse buttons, wheel and position that
// the window reports, keeps the virtual pointer in logical units (x from the
// left, y from the bottom of the 800 by 480 screen) and holds the pointer
// objects under its pointer root.
//
// Settings: section "OvxInput" of the user configuration.
#include "engine/core/OvxBase.h"
#include "engine/core/RuntimeObject.h"
#include "engine/present/ControlNames.h"
#include "engine/present/Math3D.h"
#include "platform/Input.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

class InputPointer;

class OvxInput : public RuntimeObject {
    OVX_DECLARE_CLASS();

public:
    static constexpr int NUMCONTROLS = ControlNames::NUMCONTROLS;
    static constexpr uint8_t HELD = 0x80;
    static constexpr int MAX_JOYSTICKS = 4;
    static constexpr int FIRST_JOYSTICK_CODE = 256;
    static constexpr int JOYSTICK_CODES = 48;
    static constexpr int JOYSTICK_FIRST_BUTTON = 16;
    static constexpr int FIRST_MOUSE_CODE = 448;
    static constexpr int FIRST_MOUSE_BUTTON_CODE = 452;
    static constexpr int NUM_MOUSE_BUTTONS = 4;
    static constexpr int LOGICAL_WIDTH = 800;
    static constexpr int LOGICAL_HEIGHT = 480;

    // Input modes: where the virtual pointer comes from.
    static constexpr int INPUT_MOUSE = 1;
    static constexpr int INPUT_TOUCH = 2;

    // `modifiers` of a poll.
    enum Modifiers { MOD_NONE, MOD_SHIFT, MOD_CTRL, MOD_ALT, MOD_CTRL_ALT, MOD_CTRL_SHIFT, MOD_ALT_SHIFT };

    // Reads the settings and opens the devices (none when `device` is null:
    // then only the window's mouse and touch reach the game).
    explicit OvxInput(std::unique_ptr<platform::Input> device);
    ~OvxInput() override;

    OvxInput(const OvxInput&) = delete;
    OvxInput& operator=(const OvxInput&) = delete;

    // Once per ticked frame, before the object tree ticks. `frameDelta` is
    // the engine's frame delta in seconds (F10/F11 applied); it runs the key
    // repeat.
    void poll(double frameDelta);

    bool isHeld(int code) const { return inRange(code) && (controlState[code] & HELD) != 0; }
    bool wasHeld(int code) const { return inRange(code) && (prevControlState[code] & HELD) != 0; }
    // Held in this poll and not in the previous one.
    bool isPressed(int code) const { return isHeld(code) && !wasHeld(code); }
    // The typed control with key repeat: a new press at once (the lowest code
    // when several), then again after repeatDelay and every repeatRate while
    // it is held; 0 when none.
    int getRepeatedControl();
    bool isMouseButtonDownEvent(int button) const;
    bool isMouseButtonUpEvent(int button) const;
    const std::wstring& getControlName(int code) const { return controlNames.get(code); }

    // What the window reports (client pixels; buttons 0-3, others ignored).
    void onMouseMove(int x, int y);
    void onMouseButtonDown(int button);
    void onMouseButtonUp(int button);
    void onMouseWheel(int delta);
    // A key went down or up. Only the device's state at the next poll
    // counts: a key pressed and released between two polls is never seen.
    void onKeyEvent(int code, bool bDown);
    // A character typed since the last frame. The first becomes `typedChar`;
    // later ones wait, one per frame, so two typed within a frame both
    // arrive. At most TYPED_QUEUE_LIMIT wait; more are dropped.
    void onCharTyped(uint16_t ch);
    // At the end of a frame: `typedChar` becomes the next waiting character,
    // or 0.
    void nextTypedChar();
    static constexpr size_t TYPED_QUEUE_LIMIT = 64;

    // Switches between mouse and touch; other values leave the virtual
    // pointer alone. Tells every live object.
    void setInputMode(int mode);
    // Places the virtual pointer (logical units). In mouse mode the system
    // cursor follows; where the display refuses to move it, the virtual
    // pointer stays where it was put until the mouse itself moves, and the
    // jump back to the cursor then is reported as movement.
    void setPointerPosition(float x, float y, float z);
    // The centre of the logical screen, touch mode; the engine calls it once
    // after the graphics service exists.
    void initPointer();

    // The logical screen's rectangle in window client pixels (right and
    // bottom exclusive). When it is not set, the graphics service's viewport
    // as it shows in the window is used, and without a laid-out screen the
    // whole client area of the engine's window (800 by 480 without one).
    void setViewport(int left, int top, int right, int bottom);
    // Window client pixels to logical units, clamped to the logical screen;
    // z is copied.
    Vector3 windowToLogical(float x, float y, float z) const;
    // Logical units to window client pixels (clamped, truncated).
    void logicalToWindow(float x, float y, int& px, int& py) const;

    // Pointers, in the order they were pressed.
    InputPointer* getPointer(int index) const;
    InputPointer* findPointerByTouchId(int touchId) const;
    bool isPointerDown(int index) const;
    bool isPointerUp(int index) const;
    bool isPointerPressed(int index) const;
    bool anyPointerDown() const;
    OvxBase* getFirstPointerTarget() const;
    int countPointersWithUsage3() const;
    // A click at the virtual pointer in the next frame (keyboard activation
    // in pointer mode): down and up in that one frame.
    InputPointer* addSyntheticPointer();

    // Feeding pointers (window client pixels; effective in the next frame).
    InputPointer* pressPointer(int x, int y, int touchId);
    void movePointer(InputPointer* p, int x, int y);
    void releasePointer(InputPointer* p, int x, int y);
    void deletePointers();

    // From running to paused (the window lost the focus): every pointer and
    // every mouse button is dropped.
    virtual void onOVXmodeChange(int oldMode, int newMode);

    ControlNames controlNames;
    int inputMode = 0;
    int modifiers = MOD_NONE;
    uint16_t typedChar = 0; // the character typed this frame (a UTF-16 unit)
    std::deque<uint16_t> typedQueue; // characters waiting for a later frame
    OvxBase pointerRoot;
    Vector3 pointer;      // the virtual pointer; in mouse mode z is the wheel
    Vector3 pointerDelta; // change of `pointer` in the last poll, before clamping

    bool bTrackKeyboard = true;
    uint8_t controlState[NUMCONTROLS] = {};
    uint8_t prevControlState[NUMCONTROLS] = {};
    double repeatRate = 0.1;   // seconds between repeats
    double repeatDelay = 0.25; // seconds before the first repeat
    double repeatTimer = 0.0;
    int repeatControl = 0;

    bool bTrackJoystick = true;
    int numJoysticks = 0;
    double joystickDeadZone = 0.2; // fraction of the axis range
    platform::JoystickState joyState[MAX_JOYSTICKS];
    platform::JoystickState prevJoyState[MAX_JOYSTICKS];

    uint8_t mouseButton[NUM_MOUSE_BUTTONS] = {};
    uint8_t prevMouseButton[NUM_MOUSE_BUTTONS] = {};
    // Per button as reported: 0 up, 1 down, 2 pressed and released within
    // one frame.
    int mouseRaw[NUM_MOUSE_BUTTONS] = {};
    int mouseDownFrame[NUM_MOUSE_BUTTONS] = {};
    int mouseX = 0, mouseY = 0; // window client pixels
    int wheel = 0;

    std::unique_ptr<platform::Input> device;
    int joystickDevice[MAX_JOYSTICKS] = {-1, -1, -1, -1}; // device handles

private:
    static bool inRange(int code) { return code >= 0 && code < NUMCONTROLS; }
    void readSettings();
    void enumerateCallback(const platform::JoystickInfo& info, int index);
    void readKeyboard();
    void readJoysticks();
    void releaseDeviceControls();
    void getViewport(float& left, float& top, float& right, float& bottom) const;

    int viewportLeft = 0, viewportTop = 0, viewportRight = 0, viewportBottom = 0;
    // The display refused to move the cursor: the virtual pointer keeps its
    // place while the mouse stays at (heldMouseX, heldMouseY).
    bool bPointerHeld = false;
    int heldMouseX = 0, heldMouseY = 0;
};
