// Window events as the game sees them, from SDL events pushed into the queue
// of a real window under the offscreen video driver.
#include "platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Each test gets a fresh 200×100 offscreen window. SetUp skips the test when no window can be made
// and discards whatever the window queued on creation, so a drain sees only the events the test
// itself pushed.
struct SdlWindowFixture : ::testing::Test {
    std::unique_ptr<platform::Window> window;
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window = platform::createSdlWindow("test", 0, 0, 200, 100);
        if (!window)
            GTEST_SKIP() << "no SDL video";
        platform::WindowEvent e;
        while (window->pollEvent(e)) {
        }
    }
    void TearDown() override { window.reset(); }
    // Polls until the queue is empty, keeping the events in the order the window returns them.
    std::vector<platform::WindowEvent> drain()
    {
        std::vector<platform::WindowEvent> out;
        platform::WindowEvent e;
        while (window->pollEvent(e))
            out.push_back(e);
        return out;
    }
    void push(SDL_Event e)
    {
        e.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&e);
    }
};

} // namespace

TEST_F(SdlWindowFixture, TypedTextBecomesUtf16Units)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The three characters take one, two and four bytes of UTF-8. The last one needs two UTF-16
    // units, so four units come out.
    std::strcpy(e.text.text, "a\xC3\xA9\xF0\x9F\x98\x80"); // a, e acute, an emoji
    push(e);
    auto events = drain();
    std::vector<uint32_t> chars;
    for (const auto& ev : events)
        if (ev.type == platform::WindowEvent::CHAR)
            chars.push_back(ev.ch);
    EXPECT_EQ(chars, (std::vector<uint32_t>{'a', 0xE9, 0xD83D, 0xDE00}));
}

TEST_F(SdlWindowFixture, KeysCarryGameCodesAndControlCharacters)
{
    struct Case {
        SDL_Scancode sc;
        SDL_Keycode sym;
        int code;
        uint32_t ch; // 0: no typed character
    };
    // Return, Backspace, Tab and Escape also yield a CHAR event with their control code (13, 8, 9,
    // 27); the other four yield only KEY_DOWN.
    const Case cases[] = {
        {SDL_SCANCODE_RETURN, SDLK_RETURN, 0x1C, 13}, {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0x0E, 8},
        {SDL_SCANCODE_TAB, SDLK_TAB, 0x0F, 9},         {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0x01, 27},
        {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, 0x29, 0}, {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0xC9, 0},
        {SDL_SCANCODE_F9, SDLK_F9, 0x43, 0},           {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, 0x36, 0},
    };
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = c.sc;
        e.key.keysym.sym = c.sym;
        push(e);
        auto events = drain();
        ASSERT_GE(events.size(), 1u) << c.code;
        EXPECT_EQ(events[0].type, platform::WindowEvent::KEY_DOWN);
        EXPECT_EQ(events[0].key, c.code);
        // A key with a character gives exactly two events, KEY_DOWN then CHAR; any other key gives
        // one.
        if (c.ch) {
            ASSERT_EQ(events.size(), 2u);
            EXPECT_EQ(events[1].ch, c.ch);
        } else {
            EXPECT_EQ(events.size(), 1u);
        }
    }
}

TEST_F(SdlWindowFixture, MouseFromTouchIsIgnoredAndFingersArePixels)
{
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    // A press tagged with the touch mouse id is one that SDL made from a finger, and the window
    // must drop it.
    m.button.which = SDL_TOUCH_MOUSEID;
    m.button.button = SDL_BUTTON_LEFT;
    push(m);
    // The same event is sent again as a real mouse press with the left button, which arrives as
    // button 0.
    m.button.which = 0;
    m.button.x = 10;
    m.button.y = 20;
    push(m);
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 7;
    // Finger coordinates are fractions of the window: 0.5 × 200 = 100 pixels and 0.25 × 100 = 25
    // pixels.
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    push(f);
    auto events = drain();
    // Three events were pushed and two are delivered, because the touch-made press is gone.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, platform::WindowEvent::MOUSE_DOWN);
    EXPECT_EQ(events[0].x, 10);
    EXPECT_EQ(events[0].button, 0);
    EXPECT_EQ(events[1].type, platform::WindowEvent::TOUCH_DOWN);
    EXPECT_EQ(events[1].touchId, 7);
    EXPECT_EQ(events[1].x, 100);
    EXPECT_EQ(events[1].y, 25);
}

TEST_F(SdlWindowFixture, CloseAndFocus)
{
    // Quit gives CLOSE and minimising gives FOCUS_LOST, in the order they were pushed.
    SDL_Event q{};
    q.type = SDL_QUIT;
    push(q);
    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_MINIMIZED;
    push(w);
    auto events = drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, platform::WindowEvent::CLOSE);
    EXPECT_EQ(events[1].type, platform::WindowEvent::FOCUS_LOST) << "minimising loses the focus";
}
