/*
 * Turns raw device and window input into per-frame control states, mouse button edges, a virtual
 * pointer in logical units and pointer objects. poll reads the keyboard and joysticks through the
 * platform device into controlState after copying the old array to prevControlState, so a press is
 * a difference between two polls. Window callbacks only store raw values (mouse position, button
 * states, wheel total, typed characters), and the next poll folds them in. Pointer objects are
 * children of pointerRoot; they are fed in window pixels and mapped to logical units through the
 * viewport. Settings are read once from the engine configuration, and each missing key is written
 * back with its default.
 */
#include "engine/present/OvxInput.h"

#include "engine/core/ChildIterator.h"
#include "engine/core/Logger.h"
#include "engine/core/MemoryIniFile.h"
#include "engine/core/Ovx.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/InputPointer.h"
#include "engine/present/OvxGraphics.h"
#include "platform/Window.h"

#include <cmath>
#include <cstring>

OVX_DEFINE_CLASS_NO_FACTORY(OvxInput, OvxInput)

namespace {

// Every setting of this service is read from this section and, when missing, written to it.
const wchar_t* const SECTION = L"OvxInput";

// Each modifier has two keys; readKeyboard tests both, so either side counts.
constexpr int KEY_LSHIFT = 42;
constexpr int KEY_RSHIFT = 54;
constexpr int KEY_LCTRL = 29;
constexpr int KEY_RCTRL = 157;
constexpr int KEY_LALT = 56;
constexpr int KEY_RALT = 184;

// Null before the engine object exists; every helper below then falls back to a default.
MemoryIniFile* configuration()
{
    return ovx ? ovx->pConfiguration : nullptr;
}

// A missing key is stored with the default first, and the value read back is returned, so a value
// already in the configuration wins over def.
bool settingBool(const wchar_t* key, bool def)
{
    MemoryIniFile* cfg = configuration();
    if (!cfg)
        return def;
    if (!cfg->exists(SECTION, key))
        cfg->setBool(SECTION, key, def);
    return cfg->getBool(SECTION, key);
}

// A number of the configuration in [lo, hi]; anything else (a typing error,
// no number) takes the default, with a log line.
double settingDouble(const wchar_t* key, double def, double lo, double hi)
{
    MemoryIniFile* cfg = configuration();
    if (!cfg)
        return def;
    if (!cfg->exists(SECTION, key))
        cfg->setDouble(SECTION, key, def);
    double v = cfg->getDouble(SECTION, key);
    // The negated test also rejects NaN, which fails every comparison; e.g. joystickDeadZone=1.5
    // with range [0,1] logs and returns 0.2.
    if (!(v >= lo && v <= hi)) {
        ovxLogFrom(L"OvxInput::OvxInput", format(L"%s=%.3lf cannot work; using %.3lf.", key, v, def));
        return def;
    }
    return v;
}

int frameNumber()
{
    return ovx ? ovx->frameNumber : 0;
}

double now()
{
    return ovx ? ovx->getTime() : 0.0;
}

platform::Window* window()
{
    return ovx ? ovx->hWindowHandle : nullptr;
}

// Both viewport mappings use this, so a point outside the viewport lands on the edge of the
// logical screen.
float clamp01(float f)
{
    return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}

} // namespace

// Settings are read before joysticks open because openJoystick takes joystickDeadZone. Each listed
// joystick goes to enumerateCallback with its list index, and numJoysticks counts only those that
// opened.
OvxInput::OvxInput(std::unique_ptr<platform::Input> dev) : device(std::move(dev))
{
    OVX_LOG(L"Starting...");
    readSettings();
    if (device && bTrackKeyboard)
        OVX_LOG(L"Grabbing keyboard.");
    if (device && bTrackJoystick) {
        std::vector<platform::JoystickInfo> list = device->listJoysticks();
        for (size_t i = 0; i < list.size(); ++i)
            enumerateCallback(list[i], static_cast<int>(i));
        if (numJoysticks == 0)
            OVX_LOG(L"Did not find any joysticks.");
    }
    OVX_LOG(L"Started.");
}

// Pointers go first, then each open joystick handle is closed through the device before the device
// is released; handles reset to -1 so none is closed twice.
OvxInput::~OvxInput()
{
    deletePointers();
    if (device)
        for (int& handle : joystickDevice)
            if (handle >= 0) {
                device->closeJoystick(handle);
                handle = -1;
            }
    device.reset();
}

void OvxInput::readSettings()
{
    bTrackKeyboard = settingBool(L"bTrackKeyboard", true);
    bTrackJoystick = settingBool(L"bTrackJoystick", true);
    joystickDeadZone = settingDouble(L"joystickDeadZone", 0.2, 0.0, 1.0);
    // A day between repeats is as good as never; anything longer is a typo.
    repeatRate = settingDouble(L"repeatRate", 0.1, 0.0, 86400.0);
    // With repeatRate 0 the timer is reloaded to 0 and goes negative in every poll, so a held
    // control repeats on every poll once repeatDelay has run out.
    repeatDelay = settingDouble(L"repeatDelay", 0.25, 0.0, 86400.0);
}

// Joysticks past MAX_JOYSTICKS, and those the device fails to open, use no slot, so slot j holds
// the j-th opened joystick, whose codes start at FIRST_JOYSTICK_CODE + 48*j.
void OvxInput::enumerateCallback(const platform::JoystickInfo& info, int index)
{
    std::wstring name = utf8ToWide(info.name);
    OVX_LOG(L"Enumerating joystick: %s (%s)", name.c_str(), utf8ToWide(info.product).c_str());
    if (numJoysticks >= MAX_JOYSTICKS) {
        OVX_LOG(L"Too many joysticks.");
        return;
    }
    int handle = device->openJoystick(index, joystickDeadZone);
    if (handle < 0) {
        OVX_LOG(L"Joystick initialization failed. Removing joystick...");
        return;
    }
    joystickDevice[numJoysticks] = handle;
    OVX_LOG(L"Using '%s' as joystick %d.", name.c_str(), numJoysticks);
    ++numJoysticks;
}

void OvxInput::poll(double frameDelta)
{
    // Key repeat: the next poll after a repeat reloads the timer.
    if (repeatTimer <= 0.0)
        repeatTimer = repeatRate;
    // A NaN delta is skipped because a NaN timer would never compare <= 0, so it would never
    // reload and never repeat again.
    if (std::isfinite(frameDelta))
        repeatTimer -= frameDelta;

    // A click inside one frame still shows as one poll of "down".
    std::memcpy(prevMouseButton, mouseButton, sizeof mouseButton);
    // State 2 (down and up within one frame) reads as down for this poll and is then cleared, so
    // the next poll shows the release.
    for (int b = 0; b < NUM_MOUSE_BUTTONS; ++b) {
        mouseButton[b] = mouseRaw[b] != 0 ? 1 : 0;
        if (mouseRaw[b] == 2)
            mouseRaw[b] = 0;
    }

    // The previous states are kept whatever is tracked, so that the edges of
    // every control are right.
    std::memcpy(prevControlState, controlState, sizeof controlState);
    // A null device counts as focused, so the keyboard branch runs and readKeyboard returns at
    // once.
    if (device && !device->hasFocus()) {
        // No input is taken without the focus: what was held is let go.
        releaseDeviceControls();
    } else {
        if (bTrackKeyboard)
            readKeyboard();
    }
    // Written after both branches, so mouse buttons still reach controlState without focus,
    // because releaseDeviceControls stops at FIRST_MOUSE_CODE.
    for (int b = 0; b < NUM_MOUSE_BUTTONS; ++b)
        controlState[FIRST_MOUSE_BUTTON_CODE + b] = mouseButton[b] ? HELD : 0;
    // Mouse up, down, left and right stay released: movement in one frame is
    // not a held control, and jitter would read as presses.

    pointerRoot.tick(0.0, 0.0);

    Vector3 old = pointer;
    if (inputMode == INPUT_MOUSE) {
        // While the pointer is held only the wheel applies, so a keyboard-placed position
        // survives; z is the wheel's running total, so pointerDelta.z is the change in this poll.
        if (bPointerHeld && (mouseX != heldMouseX || mouseY != heldMouseY))
            bPointerHeld = false;
        if (!bPointerHeld)
            pointer =
                windowToLogical(static_cast<float>(mouseX), static_cast<float>(mouseY), static_cast<float>(wheel));
        else
            pointer.z = static_cast<float>(wheel);
    } else if (inputMode == INPUT_TOUCH) {
        // In touch mode the pointer follows the oldest pointer object; with none, it stays put.
        if (InputPointer* first = getPointer(0))
            pointer = first->pos;
    }
    pointerDelta = pointer - old;
    // Needed mainly for touch mode: the mouse path is already clamped by windowToLogical, but a
    // pointer object's pos may lie outside the screen.
    pointer.x = pointer.x < 0.0f ? 0.0f : (pointer.x > LOGICAL_WIDTH ? LOGICAL_WIDTH : pointer.x);
    pointer.y = pointer.y < 0.0f ? 0.0f : (pointer.y > LOGICAL_HEIGHT ? LOGICAL_HEIGHT : pointer.y);

    if (bTrackJoystick && device && device->hasFocus())
        readJoysticks();
}

void OvxInput::readKeyboard()
{
    if (!device)
        return;
    uint8_t keys[platform::NUM_KEYS];
    // Starting from the current states means any byte the device does not write keeps its value.
    std::memcpy(keys, controlState, sizeof keys);
    // A failed read keeps the previous state.
    if (!device->readKeyboard(keys))
        return;
    keys[0] = 0; // code 0 is no key
    std::memcpy(controlState, keys, sizeof keys);
    bool shift = isHeld(KEY_LSHIFT) || isHeld(KEY_RSHIFT);
    bool ctrl = isHeld(KEY_LCTRL) || isHeld(KEY_RCTRL);
    bool alt = isHeld(KEY_LALT) || isHeld(KEY_RALT);
    // Checked in this order so that three keys still give one value: Ctrl+Alt+Shift gives
    // MOD_CTRL_ALT and Shift is dropped.
    if (ctrl && alt)
        modifiers = MOD_CTRL_ALT;
    else if (ctrl && shift)
        modifiers = MOD_CTRL_SHIFT;
    else if (ctrl)
        modifiers = MOD_CTRL;
    else if (alt && shift)
        modifiers = MOD_ALT_SHIFT;
    else if (shift)
        modifiers = MOD_SHIFT;
    else if (alt)
        modifiers = MOD_ALT;
    else
        modifiers = MOD_NONE;
}

void OvxInput::readJoysticks()
{
    for (int j = 0; j < numJoysticks; ++j) {
        // Copied before the read, so a failed read leaves previous and current equal and no edge
        // appears.
        prevJoyState[j] = joyState[j];
        platform::JoystickState state = joyState[j];
        // A failed read keeps the previous state.
        if (!device->readJoystick(joystickDevice[j], state))
            continue;
        joyState[j] = state;
        // Joystick j owns 48 codes; e.g. j=1 covers 304 to 351.
        uint8_t* codes = controlState + FIRST_JOYSTICK_CODE + JOYSTICK_CODES * j;
        std::memset(codes, 0, JOYSTICK_CODES);
        // Any nonzero axis value counts as a direction, with y below 0 as up.
        codes[0] = state.y < 0 ? HELD : 0;
        codes[1] = state.y > 0 ? HELD : 0;
        codes[2] = state.x < 0 ? HELD : 0;
        codes[3] = state.x > 0 ? HELD : 0;
        for (int b = 0; b < platform::NUM_JOYSTICK_BUTTONS; ++b)
            codes[JOYSTICK_FIRST_BUTTON + b] = state.buttons[b] & HELD;
    }
}

void OvxInput::releaseDeviceControls()
{
    // Only keyboard and joystick codes (0 to 447) are cleared; mouse codes are left to poll.
    std::memset(controlState, 0, FIRST_MOUSE_CODE);
    modifiers = MOD_NONE;
    for (int j = 0; j < MAX_JOYSTICKS; ++j) {
        prevJoyState[j] = joyState[j];
        joyState[j] = platform::JoystickState();
    }
}

// Codes are scanned from 1 upward, so the lowest new press wins and restarts the delay. Otherwise
// the last pressed control repeats only while held and once poll has run the timer down to 0;
// after release it returns 0. A second call in the same poll reports the same new press again.
int OvxInput::getRepeatedControl()
{
    for (int code = 1; code < NUMCONTROLS; ++code) {
        if (isPressed(code)) {
            repeatControl = code;
            repeatTimer = repeatDelay;
            return code;
        }
    }
    if (repeatControl != 0 && isHeld(repeatControl) && repeatTimer <= 0.0)
        return repeatControl;
    return 0;
}

bool OvxInput::isMouseButtonDownEvent(int button) const
{
    if (button < 0 || button >= NUM_MOUSE_BUTTONS)
        return false;
    // Both arrays are set only by poll, so this edge lasts exactly one poll.
    return mouseButton[button] && !prevMouseButton[button];
}

bool OvxInput::isMouseButtonUpEvent(int button) const
{
    if (button < 0 || button >= NUM_MOUSE_BUTTONS)
        return false;
    return !mouseButton[button] && prevMouseButton[button];
}

void OvxInput::onMouseMove(int x, int y)
{
    mouseX = x;
    mouseY = y;
}

void OvxInput::onMouseButtonDown(int button)
{
    if (button < 0 || button >= NUM_MOUSE_BUTTONS)
        return;
    mouseRaw[button] = 1;
    // The frame stamp lets onMouseButtonUp tell that a click started and ended in the same frame.
    mouseDownFrame[button] = frameNumber();
}

void OvxInput::onMouseButtonUp(int button)
{
    if (button < 0 || button >= NUM_MOUSE_BUTTONS)
        return;
    // An up in the frame of its down gives 2, so the next poll still shows one down; otherwise the
    // button is simply up.
    mouseRaw[button] = mouseRaw[button] != 0 && mouseDownFrame[button] == frameNumber() ? 2 : 0;
}

void OvxInput::onMouseWheel(int delta)
{
    // A running total, never reset here; poll copies it into pointer.z.
    wheel += delta;
}

void OvxInput::onKeyEvent(int code, bool bDown)
{
    if (device)
        device->onKeyEvent(code, bDown);
}

void OvxInput::onCharTyped(uint16_t ch)
{
    // A character goes straight to typedChar only when nothing is waiting, which keeps the order:
    // with 'a' current and 'b' queued, 'c' queues behind 'b'.
    if (typedChar == 0 && typedQueue.empty())
        typedChar = ch;
    else if (typedQueue.size() < TYPED_QUEUE_LIMIT)
        typedQueue.push_back(ch);
}

void OvxInput::nextTypedChar()
{
    typedChar = 0;
    if (!typedQueue.empty()) {
        typedChar = typedQueue.front();
        typedQueue.pop_front();
    }
}

void OvxInput::setInputMode(int mode)
{
    // Returning on the same mode means objects are told only of a real change.
    if (mode == inputMode)
        return;
    OVX_LOG(L"Setting input mode to %d", mode);
    inputMode = mode;
    if (ovx && ovx->bRelease && window())
        window()->showCursor(false);
    // Reapplies the current pointer, so entering mouse mode warps the system cursor to where the
    // pointer already is.
    setPointerPosition(pointer.x, pointer.y, pointer.z);
    if (!ovx)
        return;
    int count = 0;
    // This first pass only counts objects for the log line; the second pass calls
    // onInputModeChange on each.
    for (ChildIterator it(&ovx->liveObjects, 0); !it.done; it.step())
        ++count;
    OVX_LOG(L"Notifying %d objects.", count);
    for (ChildIterator it(&ovx->liveObjects, 0); !it.done; it.step())
        static_cast<OvxBase::LiveLink*>(it.current)->object->onInputModeChange();
}

void OvxInput::setPointerPosition(float x, float y, float z)
{
    pointer = Vector3(x, y, z);
    // Zeroed so the placement itself is not read as movement; outside mouse mode only the virtual
    // pointer changes.
    pointerDelta = Vector3();
    if (inputMode != INPUT_MOUSE)
        return;
    int px = 0, py = 0;
    logicalToWindow(x, y, px, py);
    platform::Window* w = window();
    if (w && w->warpCursor(px, py)) {
        // The window drops the motion the warp causes: the cursor is here now.
        mouseX = px;
        mouseY = py;
        bPointerHeld = false;
    } else {
        // Keyboard navigation must still work: the pointer stays put until
        // the player moves the mouse.
        bPointerHeld = true;
        heldMouseX = mouseX;
        heldMouseY = mouseY;
    }
}

void OvxInput::initPointer()
{
    // Centred before the mode change because setInputMode reapplies the pointer; if the mode is
    // already touch it returns early and the centre still stands.
    pointer = Vector3(LOGICAL_WIDTH / 2, LOGICAL_HEIGHT / 2, 0);
    setInputMode(INPUT_TOUCH);
}

void OvxInput::setViewport(int left, int top, int right, int bottom)
{
    viewportLeft = left;
    viewportTop = top;
    viewportRight = right;
    viewportBottom = bottom;
}

void OvxInput::getViewport(float& left, float& top, float& right, float& bottom) const
{
    // An empty or inverted rectangle, such as the initial all-zero one, counts as not set.
    if (viewportRight > viewportLeft && viewportBottom > viewportTop) {
        left = static_cast<float>(viewportLeft);
        top = static_cast<float>(viewportTop);
        right = static_cast<float>(viewportRight);
        bottom = static_cast<float>(viewportBottom);
        return;
    }
    // Where the graphics service shows the logical screen, borders and the
    // scaling of the back buffer into the window taken into account.
    double l = 0, t = 0, r = 0, b = 0;
    if (ovx && ovx->pOvxGraphics && ovx->pOvxGraphics->viewportInWindow(l, t, r, b)) {
        left = static_cast<float>(l);
        top = static_cast<float>(t);
        right = static_cast<float>(r);
        bottom = static_cast<float>(b);
        return;
    }
    int w = LOGICAL_WIDTH, h = LOGICAL_HEIGHT;
    if (platform::Window* win = window()) {
        int cw = 0, ch = 0;
        win->getClientSize(cw, ch);
        if (cw > 0 && ch > 0) {
            w = cw;
            h = ch;
        }
    }
    left = 0.0f;
    top = 0.0f;
    right = static_cast<float>(w);
    bottom = static_cast<float>(h);
}

Vector3 OvxInput::windowToLogical(float x, float y, float z) const
{
    float left, top, right, bottom;
    getViewport(left, top, right, bottom);
    // y is flipped because window pixels grow downward and logical y grows upward. With viewport
    // 0,0,800,480, window (200,120) gives fx 0.25 and fy 0.75, so logical (200,360).
    float fx = clamp01((x - left) / (right - left));
    float fy = clamp01((bottom - y) / (bottom - top));
    return Vector3(fx * LOGICAL_WIDTH, fy * LOGICAL_HEIGHT, z);
}

void OvxInput::logicalToWindow(float x, float y, int& px, int& py) const
{
    float left, top, right, bottom;
    getViewport(left, top, right, bottom);
    float fx = clamp01(x / LOGICAL_WIDTH);
    float fy = clamp01(y / LOGICAL_HEIGHT);
    // Truncated: logical (400,240) in a viewport of 0,0,1024,600 gives window (512,300).
    px = static_cast<int>(left + fx * (right - left));
    py = static_cast<int>(bottom - fy * (bottom - top));
}

InputPointer* OvxInput::getPointer(int index) const
{
    if (index < 0)
        return nullptr;
    // Counts index down while walking the children, so index 0 is the first child; each call is
    // linear in the number of pointers.
    for (ChildIterator it(const_cast<OvxBase*>(&pointerRoot), 0); !it.done; it.step())
        if (index-- == 0)
            return static_cast<InputPointer*>(it.current);
    return nullptr;
}

InputPointer* OvxInput::findPointerByTouchId(int touchId) const
{
    for (ChildIterator it(const_cast<OvxBase*>(&pointerRoot), 0); !it.done; it.step()) {
        auto* p = static_cast<InputPointer*>(it.current);
        if (p->touchId == touchId)
            return p;
    }
    return nullptr;
}

bool OvxInput::isPointerDown(int index) const
{
    InputPointer* p = getPointer(index);
    return p && p->bDown;
}

bool OvxInput::isPointerUp(int index) const
{
    InputPointer* p = getPointer(index);
    return p && p->bUp;
}

bool OvxInput::isPointerPressed(int index) const
{
    InputPointer* p = getPointer(index);
    return p && p->bPressed;
}

bool OvxInput::anyPointerDown() const
{
    for (ChildIterator it(const_cast<OvxBase*>(&pointerRoot), 0); !it.done; it.step())
        if (static_cast<InputPointer*>(it.current)->bDown)
            return true;
    return false;
}

OvxBase* OvxInput::getFirstPointerTarget() const
{
    InputPointer* p = getPointer(0);
    return p ? p->handledBy.target : nullptr;
}

int OvxInput::countPointersWithUsage3() const
{
    int count = 0;
    for (ChildIterator it(const_cast<OvxBase*>(&pointerRoot), 0); !it.done; it.step())
        if (static_cast<InputPointer*>(it.current)->usage == 3)
            ++count;
    return count;
}

InputPointer* OvxInput::pressPointer(int x, int y, int touchId)
{
    // Added as the last child of pointerRoot, so getPointer indices follow press order. All three
    // raw positions start at the press point, so the first move is measured from there.
    auto* p = new InputPointer(this);
    p->time = p->prevTime = now();
    p->downFrame = frameNumber() + 1;
    p->touchId = touchId;
    p->rawPos = p->prevRawPos = p->pressRawPos = Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f);
    pointerRoot.addChild(p);
    return p;
}

void OvxInput::movePointer(InputPointer* p, int x, int y)
{
    p->prevTime = p->time;
    p->time = now();
    p->prevRawPos = p->rawPos;
    p->moveFrame = frameNumber() + 1;
    p->rawPos = Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f);
}

void OvxInput::releasePointer(InputPointer* p, int x, int y)
{
    p->prevTime = p->time;
    p->time = now();
    p->upFrame = frameNumber() + 1;
    // Setting -1 stops findPointerByTouchId from matching this pointer, so the same touch id can
    // start a new one.
    p->touchId = -1;
    p->rawPos = Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f);
}

InputPointer* OvxInput::addSyntheticPointer()
{
    int px = 0, py = 0;
    // The click lands at the virtual pointer's window pixel; setting upFrame to downFrame puts
    // down and up in one frame.
    logicalToWindow(pointer.x, pointer.y, px, py);
    InputPointer* p = pressPointer(px, py, -1);
    p->upFrame = p->downFrame;
    p->bSynthetic = 1;
    return p;
}

void OvxInput::deletePointers()
{
    pointerRoot.deleteChildren();
}

void OvxInput::onOVXmodeChange(int oldMode, int newMode)
{
    // Only the change from running to paused clears anything; mouseX, mouseY and wheel are kept.
    if (oldMode != MODE_OK || newMode != MODE_PAUSED)
        return;
    deletePointers();
    std::memset(mouseButton, 0, sizeof mouseButton);
    std::memset(prevMouseButton, 0, sizeof prevMouseButton);
    // A button held when the focus went is never reported released.
    std::memset(mouseRaw, 0, sizeof mouseRaw);
}
