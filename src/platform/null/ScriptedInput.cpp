/*
 * Implements the keyboard and controller calls of the in-memory input device over the public
 * fields that tests fill. A held key is stored as 0x80 and a released one as 0. Opening a
 * controller turns its list index into a handle, and a read follows the handle to the index and
 * then to the scripted state. Closing only records the handle in the shared set, which later reads
 * consult.
 */
#include "platform/null/ScriptedInput.h"

#include <cstring>

namespace platform {

bool ScriptedInput::readKeyboard(uint8_t out[NUM_KEYS])
{
    if (!bKeyboardReadable)
        return false;
    std::memcpy(out, keys, NUM_KEYS);
    return true;
}

void ScriptedInput::setKey(int code, bool bDown)
{
    // Out-of-range codes are dropped, so a key event with a code beyond the array never writes
    // past keys.
    if (code >= 0 && code < NUM_KEYS)
        keys[code] = bDown ? 0x80 : 0;
}

int ScriptedInput::openJoystick(int index, double deadZone)
{
    // Each successful open appends, so handles run 0, 1, 2… in the order of opening and are never
    // reused. Opening the same index twice gives two handles.
    if (index < 0 || index >= static_cast<int>(joysticks.size()) || refusedJoysticks.count(index))
        return -1;
    openedIndex.push_back(index);
    openedDeadZone.push_back(deadZone);
    return static_cast<int>(openedIndex.size()) - 1;
}

bool ScriptedInput::readJoystick(int handle, JoystickState& state)
{
    if (handle < 0 || handle >= static_cast<int>(openedIndex.size()) || closedHandles->count(handle))
        return false;
    int index = openedIndex[handle];
    // An index with no entry in joystickStates fails to read, so the list may name more
    // controllers than have states.
    if (unreadableJoysticks.count(index) || index >= static_cast<int>(joystickStates.size()))
        return false;
    state = joystickStates[index];
    return true;
}

void ScriptedInput::closeJoystick(int handle)
{
    closedHandles->insert(handle);
}

} // namespace platform
