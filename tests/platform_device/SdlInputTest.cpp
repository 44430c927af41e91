// The SDL input devices with a virtual game controller, under the offscreen
// video driver.
#include "platform/Input.h"
#include "platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct SdlInputFixture : ::testing::Test {
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<platform::Input> input;
    int virtualIndex = -1;

    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window = platform::createSdlWindow("test", 0, 0, 200, 100);
        if (!window)
            GTEST_SKIP() << "no SDL video";
        // The offscreen window never has the focus, and SDL drops controller
        // input without it unless told otherwise.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        input = platform::createSdlInput(window.get());
        // Two axes, 40 buttons (more than the game reads) and one hat.
        virtualIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 40, 1);
        if (virtualIndex < 0)
            GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
    }
    void TearDown() override
    {
        if (virtualIndex >= 0)
            SDL_JoystickDetachVirtual(virtualIndex);
        input.reset();
        window.reset();
        SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
    }
    SDL_Joystick* sdlJoystick()
    {
        return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(virtualIndex));
    }
};

} // namespace

TEST_F(SdlInputFixture, AVirtualControllerIsListedOpenedAndRead)
{
    std::vector<platform::JoystickInfo> list = input->listJoysticks();
    ASSERT_GT(static_cast<int>(list.size()), virtualIndex);
    int handle = input->openJoystick(virtualIndex, 0.2);
    ASSERT_GE(handle, 0);
    SDL_Joystick* j = sdlJoystick();
    ASSERT_NE(j, nullptr);

    SDL_JoystickSetVirtualAxis(j, 0, 32767);
    SDL_JoystickSetVirtualAxis(j, 1, -16384);
    SDL_JoystickSetVirtualButton(j, 0, 1);
    SDL_JoystickSetVirtualButton(j, 31, 1);
    SDL_JoystickSetVirtualButton(j, 35, 1); // beyond what the game reads
    platform::JoystickState state;
    ASSERT_TRUE(input->readJoystick(handle, state));
    EXPECT_EQ(state.x, 1000);
    EXPECT_EQ(state.y, -375);
    EXPECT_EQ(state.buttons[0], 0x80);
    EXPECT_EQ(state.buttons[1], 0);
    EXPECT_EQ(state.buttons[31], 0x80);

    // A resting stick leaves the direction to the hat.
    SDL_JoystickSetVirtualAxis(j, 0, 1000); // inside the dead zone
    SDL_JoystickSetVirtualAxis(j, 1, 0);
    SDL_JoystickSetVirtualHat(j, 0, SDL_HAT_LEFTDOWN);
    ASSERT_TRUE(input->readJoystick(handle, state));
    EXPECT_EQ(state.x, -1000);
    EXPECT_EQ(state.y, 1000);

    input->closeJoystick(handle);
    EXPECT_FALSE(input->readJoystick(handle, state));
    EXPECT_FALSE(input->readJoystick(-1, state));
    EXPECT_EQ(input->openJoystick(1000, 0.2), -1);
}

TEST_F(SdlInputFixture, TheKeyboardIsReadByScanCode)
{
    uint8_t keys[platform::NUM_KEYS];
    std::fill(std::begin(keys), std::end(keys), 0x55);
    ASSERT_TRUE(input->readKeyboard(keys));
    for (int c = 0; c < platform::NUM_KEYS; ++c)
        EXPECT_EQ(keys[c], 0) << c << ": nothing is held";
    // Focus follows the window.
    EXPECT_EQ(input->hasFocus(), window->isForeground());
}
