/*
 * Reads the keyboard and joysticks through SDL for the platform input interface. The keyboard is
 * sampled whole from SDL's key state array and mapped to the game's key codes, with 0x80 marking a
 * held key. Joysticks are listed by device index and opened into slots. A slot's index is the
 * handle the caller keeps for reads and for closing. Closing only nulls a slot and never erases
 * it, so every handle keeps its index. The constructor starts the joystick subsystem; the
 * destructor closes the joysticks still open and then shuts the subsystem down.
 */
#include "platform/Input.h"
#include "platform/Window.h"
#include "platform/sdl/SdlKeyTable.h"

#include <SDL.h>

#include <cstring>

namespace platform {
namespace {

class SdlInput : public Input {
public:
    explicit SdlInput(const Window* window) : window(window)
    {
        // Without the subsystem there are simply no controllers to list.
        bJoysticks = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    }

    ~SdlInput() override
    {
        // Closed slots hold null and are skipped; each joystick is closed before the subsystem it
        // belongs to quits.
        for (Slot& s : slots)
            if (s.joystick)
                SDL_JoystickClose(s.joystick);
        if (bJoysticks)
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    bool hasFocus() const override { return window && window->isForeground(); }

    bool readKeyboard(uint8_t keys[NUM_KEYS]) override
    {
        int count = 0;
        const Uint8* state = SDL_GetKeyboardState(&count);
        if (!state)
            return false;
        // Every key starts released, so a key SDL reports as up, or one with no game code, reads
        // 0.
        std::memset(keys, 0, NUM_KEYS);
        for (int sc = 0; sc < count; ++sc) {
            if (!state[sc])
                continue;
            int code = sdlScancodeToKeyCode(static_cast<SDL_Scancode>(sc));
            // Scancodes without a game code map to 0 and are dropped, as are codes past the array.
            if (code > 0 && code < NUM_KEYS)
                keys[code] = 0x80;
        }
        return true;
    }

    std::vector<JoystickInfo> listJoysticks() override
    {
        std::vector<JoystickInfo> list;
        if (!bJoysticks)
            return list;
        int n = SDL_NumJoysticks();
        for (int i = 0; i < n; ++i) {
            JoystickInfo info;
            const char* name = SDL_JoystickNameForIndex(i);
            info.name = name ? name : "";
            // SDL writes the GUID as 32 hex digits plus the terminator, hence 33 bytes.
            char guid[33] = {};
            SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(i), guid, sizeof guid);
            info.product = guid;
            list.push_back(info);
        }
        return list;
    }

    int openJoystick(int index, double deadZone) override
    {
        if (!bJoysticks)
            return -1;
        SDL_Joystick* j = SDL_JoystickOpen(index);
        if (!j)
            return -1;
        // The game steers with the first two axes; a controller without them
        // cannot be used.
        if (SDL_JoystickNumAxes(j) < 2 && SDL_JoystickNumHats(j) < 1) {
            SDL_JoystickClose(j);
            return -1;
        }
        // The handle is the slot's index: the first joystick opened gets 0 and the next gets 1,
        // even if the first has been closed since.
        slots.push_back({j, deadZone});
        return static_cast<int>(slots.size()) - 1;
    }

    bool readJoystick(int handle, JoystickState& out) override
    {
        if (handle < 0 || handle >= static_cast<int>(slots.size()) || !slots[handle].joystick)
            return false;
        Slot& s = slots[handle];
        // Refreshes SDL's joystick state so the reads below see the current positions.
        SDL_JoystickUpdate();
        JoystickState st;
        if (SDL_JoystickNumAxes(s.joystick) >= 2) {
            st.x = scaleJoystickAxis(SDL_JoystickGetAxis(s.joystick, 0), s.deadZone);
            st.y = scaleJoystickAxis(SDL_JoystickGetAxis(s.joystick, 1), s.deadZone);
        }
        // Many pads report their direction pad as a hat: it steers as the
        // stick does while the stick rests.
        if (SDL_JoystickNumHats(s.joystick) > 0) {
            Uint8 hat = SDL_JoystickGetHat(s.joystick, 0);
            // The hat fills only an axis the stick leaves at 0. With the stick pushed right and
            // the hat held left, x keeps the stick's value.
            if (st.x == 0)
                st.x = (hat & SDL_HAT_LEFT) ? -JOYSTICK_AXIS_RANGE : (hat & SDL_HAT_RIGHT) ? JOYSTICK_AXIS_RANGE : 0;
            if (st.y == 0)
                st.y = (hat & SDL_HAT_UP) ? -JOYSTICK_AXIS_RANGE : (hat & SDL_HAT_DOWN) ? JOYSTICK_AXIS_RANGE : 0;
        }
        int buttons = SDL_JoystickNumButtons(s.joystick);
        // Buttons past NUM_JOYSTICK_BUTTONS are ignored; a held button reads 0x80, as keys do.
        for (int b = 0; b < buttons && b < NUM_JOYSTICK_BUTTONS; ++b)
            st.buttons[b] = SDL_JoystickGetButton(s.joystick, b) ? 0x80 : 0;
        out = st;
        return true;
    }

    void closeJoystick(int handle) override
    {
        if (handle < 0 || handle >= static_cast<int>(slots.size()) || !slots[handle].joystick)
            return;
        SDL_JoystickClose(slots[handle].joystick);
        // The slot stays so later handles keep their index. A second close, or a read of this
        // handle, finds null and does nothing.
        slots[handle].joystick = nullptr;
    }

private:
    struct Slot {
        SDL_Joystick* joystick;
        double deadZone;
    };
    const Window* window;
    bool bJoysticks = false;
    std::vector<Slot> slots;
};

} // namespace

std::unique_ptr<Input> createSdlInput(const Window* window)
{
    return std::make_unique<SdlInput>(window);
}

} // namespace platform
