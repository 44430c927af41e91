/*
 * Tests OvxInput through InputFixture, whose scripted device supplies keyboard, joystick and focus
 * state, and whose frame() runs one poll, optionally with a time step. Each test sets device state
 * or feeds window events (key, mouse, character, wheel) to the input object, polls, then checks
 * the control table: held, pressed this poll, held last poll, the control to type, modifiers and
 * the pointer. make() builds a fresh input object, optionally after a lambda edits the device, so
 * constructor work such as joystick enumeration and configuration reads is tested there. Logger
 * and configuration objects are put on the engine by hand and deleted before each test ends.
 */
#include "InputFixture.h"

#include "engine/core/Logger.h"
#include "engine/core/MemoryIniFile.h"
#include "engine/core/SystemUtils.h"

#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace {

// Control codes as the tests use them: keyboard codes are the device's key indices, joystick 1's
// first button is control 272 and mouse button 0 is control 452. The other joystick and mouse
// codes below are offsets from these.
constexpr int KEY_A = 0x1E, KEY_S = 0x1F;
constexpr int KEY_LSHIFT = 42, KEY_RSHIFT = 54, KEY_LCTRL = 29, KEY_RCTRL = 157, KEY_LALT = 56, KEY_RALT = 184;
constexpr int JOY1_BUTTON0 = 272;
constexpr int MOUSE_BUTTON0 = 452;

// Compares component by component within 1e-3, because mapped pointer positions are floats.
bool near(const Vector3& a, const Vector3& b)
{
    return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f && std::fabs(a.z - b.z) < 1e-3f;
}

} // namespace

TEST_F(InputFixture, KeyStatesAndEdgesFollowThePolls)
{
    // One poll of a scripted sequence: the keys held and the expected states of A and S after it.
    struct Step {
        std::vector<int> held; // keys down during this poll
        bool heldA, pressedA, wasA, pressedS;
    };
    // Trace for A: pressed only on the poll where it goes down, wasHeld true from the poll after,
    // and true for exactly one poll after release (step 4) before clearing (step 5). S is pressed
    // on step 3 although A is already held.
    const Step steps[] = {
        {{}, false, false, false, false},
        {{KEY_A}, true, true, false, false},
        {{KEY_A}, true, false, true, false},
        {{KEY_A, KEY_S}, true, false, true, true},
        {{}, false, false, true, false},
        {{}, false, false, false, false},
    };
    int n = 0;
    for (const Step& s : steps) {
        // Every key is cleared before the step's keys are set, so a key left out of held reads as
        // released.
        for (int c = 0; c < platform::NUM_KEYS; ++c)
            device->setKey(c, false);
        for (int c : s.held)
            device->setKey(c, true);
        frame();
        SCOPED_TRACE(n++);
        EXPECT_EQ(input->isHeld(KEY_A), s.heldA);
        EXPECT_EQ(input->isPressed(KEY_A), s.pressedA);
        EXPECT_EQ(input->wasHeld(KEY_A), s.wasA);
        EXPECT_EQ(input->isPressed(KEY_S), s.pressedS);
    }
    // Codes outside the table are never held.
    EXPECT_FALSE(input->isHeld(-1));
    // Codes at both ends outside the table report not held.
    EXPECT_FALSE(input->isHeld(OvxInput::NUMCONTROLS));
}

TEST_F(InputFixture, AFailedKeyboardReadKeepsTheState)
{
    keys({KEY_A});
    frame();
    // The next keyboard read fails, so the empty key set scripted below never reaches the input
    // state.
    device->bKeyboardReadable = false;
    keys({});
    frame();
    EXPECT_TRUE(input->isHeld(KEY_A));
    EXPECT_FALSE(input->isPressed(KEY_A)) << "still the same press";
}

TEST_F(InputFixture, WithoutKeyboardTrackingAHeldJoystickButtonIsPressedOnce)
{
    make([](platform::ScriptedInput& d) {
        d.joysticks = {{"Pad", "0001"}};
        d.joystickStates.resize(1);
        d.joystickStates[0].buttons[0] = 0x80;
    });
    // With keyboard tracking off the joystick still supplies controls; the button is down from the
    // first poll, so it is pressed then and only held on the second.
    input->bTrackKeyboard = false;
    frame();
    EXPECT_TRUE(input->isPressed(JOY1_BUTTON0));
    frame();
    EXPECT_TRUE(input->isHeld(JOY1_BUTTON0));
    EXPECT_FALSE(input->isPressed(JOY1_BUTTON0));
    EXPECT_EQ(input->getRepeatedControl(), 0) << "no new press to type";
}

TEST_F(InputFixture, KeyRepeatStartsAtOnceThenAfterTheDelayThenAtTheRate)
{
    // Defaults: first repeat after 0.25 s, then every 0.1 s. The key goes
    // down in the first poll; `dt` is the time step of each poll.
    struct Case {
        const char* name;
        // Time step for each poll after the key goes down; the first entry belongs to the poll
        // that sees the press.
        std::vector<double> dt;
        std::vector<int> typed; // getRepeatedControl after each poll
    };
    const int A = KEY_A;
    // In the third case the polls fall at 0, 0.0625, 0.125 s and so on after the press; A is typed
    // at 0, at 0.25, at 0.375 (the first poll past 0.35) and at 0.5, and on no poll in between.
    const Case cases[] = {
        {"at 0, 0.25 and 0.35 s", {0.02, 0.25, 0.1}, {A, A, A}},
        {"not before 0.25 s", {0.02, 0.24, 0.05}, {A, 0, A}},
        {"frames of 1/16 s", {0.0625, 0.0625, 0.0625, 0.0625, 0.0625, 0.0625, 0.0625, 0.0625, 0.0625},
         {A, 0, 0, 0, A, 0, A, 0, A}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh input object per case keeps repeat timing from carrying over.
        make();
        frame(); // nothing held
        keys({KEY_A});
        for (size_t i = 0; i < c.dt.size(); ++i) {
            frame(c.dt[i]);
            EXPECT_EQ(input->getRepeatedControl(), c.typed[i]) << "poll " << i;
        }
    }
}

TEST_F(InputFixture, ASecondKeyTakesOverTheRepeatAndReleaseStopsIt)
{
    // Repeat follows the latest press: A types nothing at 0.2 s, S goes down at 0.3 s and is typed
    // at once, then again after its own 0.25 s delay (0.1 + 0.15); releasing S stops repeating
    // although A is still held.
    keys({KEY_A});
    frame();
    EXPECT_EQ(input->getRepeatedControl(), KEY_A);
    frame(0.2);
    EXPECT_EQ(input->getRepeatedControl(), 0);
    keys({KEY_A, KEY_S});
    frame(0.1);
    EXPECT_EQ(input->getRepeatedControl(), KEY_S) << "the new press at once";
    frame(0.1);
    EXPECT_EQ(input->getRepeatedControl(), 0) << "the delay starts again";
    frame(0.15);
    EXPECT_EQ(input->getRepeatedControl(), KEY_S);
    keys({KEY_A});
    frame(0.3);
    EXPECT_EQ(input->getRepeatedControl(), 0) << "the repeating key was let go";
}

TEST_F(InputFixture, ModifiersFromEitherSideOfTheKeyboard)
{
    struct Case {
        std::vector<int> held;
        int modifiers;
    };
    // Left and right keys of each pair set the same flag. With Ctrl and Alt both held Shift is
    // dropped, so all three report MOD_CTRL_ALT. A plain key sets no flag.
    const Case cases[] = {
        {{}, OvxInput::MOD_NONE},
        {{KEY_LSHIFT}, OvxInput::MOD_SHIFT},
        {{KEY_RSHIFT}, OvxInput::MOD_SHIFT},
        {{KEY_LCTRL}, OvxInput::MOD_CTRL},
        {{KEY_RCTRL}, OvxInput::MOD_CTRL},
        {{KEY_LALT}, OvxInput::MOD_ALT},
        {{KEY_RALT}, OvxInput::MOD_ALT},
        {{KEY_LCTRL, KEY_RALT}, OvxInput::MOD_CTRL_ALT},
        {{KEY_LCTRL, KEY_LALT, KEY_LSHIFT}, OvxInput::MOD_CTRL_ALT},
        {{KEY_RCTRL, KEY_RSHIFT}, OvxInput::MOD_CTRL_SHIFT},
        {{KEY_LALT, KEY_RSHIFT}, OvxInput::MOD_ALT_SHIFT},
        {{KEY_A}, OvxInput::MOD_NONE},
    };
    for (const Case& c : cases) {
        for (int k = 0; k < platform::NUM_KEYS; ++k)
            device->setKey(k, false);
        for (int k : c.held)
            device->setKey(k, true);
        frame();
        EXPECT_EQ(input->modifiers, c.modifiers) << c.held.size() << " keys";
    }
}

TEST_F(InputFixture, AClickWithinOneFrameIsDownForExactlyOnePoll)
{
    frame();
    // Both events arrive before the next poll, yet the button counts as held and pressed for that
    // poll with a down event; the release shows on the poll after, and both events are gone on the
    // third.
    input->onMouseButtonDown(0);
    input->onMouseButtonUp(0);
    frame();
    EXPECT_TRUE(input->isHeld(MOUSE_BUTTON0));
    EXPECT_TRUE(input->isPressed(MOUSE_BUTTON0));
    EXPECT_TRUE(input->isMouseButtonDownEvent(0));
    EXPECT_EQ(input->getRepeatedControl(), MOUSE_BUTTON0);
    frame();
    EXPECT_FALSE(input->isHeld(MOUSE_BUTTON0));
    EXPECT_TRUE(input->isMouseButtonUpEvent(0));
    frame();
    EXPECT_FALSE(input->isMouseButtonUpEvent(0));
    EXPECT_FALSE(input->isMouseButtonDownEvent(0));
}

// Key and mouse-button events between two polls, as the window delivers
// them, and what each following poll shows of the control: 'P' pressed this
// poll, 'H' held on, 'R' released this poll, '.' up. A key is what the
// keyboard's state shows at a poll; a mouse button remembers a click.
TEST_F(InputFixture, AKeyTappedBetweenTwoPollsIsNeverSeenAClickIsDownForOnePoll)
{
    enum Event { KEY_DOWN, KEY_UP, BUTTON_DOWN, BUTTON_UP };
    struct Case {
        const char* name;
        int code;
        std::vector<Event> events; // before the first poll
        const char* polls;
        int numTyped; // polls whose getRepeatedControl is the control
    };
    const Case cases[] = {
        {"a key tapped", KEY_A, {KEY_DOWN, KEY_UP}, "....", 0},
        {"a key tapped twice", KEY_A, {KEY_DOWN, KEY_UP, KEY_DOWN, KEY_UP}, "....", 0},
        {"a key pressed and held", KEY_A, {KEY_DOWN}, "PHHH", 1},
        {"a key tapped, then pressed and held", KEY_A, {KEY_DOWN, KEY_UP, KEY_DOWN}, "PHHH", 1},
        {"a click", MOUSE_BUTTON0, {BUTTON_DOWN, BUTTON_UP}, "PR..", 1},
        {"two clicks", MOUSE_BUTTON0, {BUTTON_DOWN, BUTTON_UP, BUTTON_DOWN, BUTTON_UP}, "PR..", 1},
        {"a button pressed and held", MOUSE_BUTTON0, {BUTTON_DOWN}, "PHHH", 1},
        {"nothing", KEY_A, {}, "....", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts fresh, and a first empty poll gives a baseline before the events.
        make();
        frame();
        for (Event ev : c.events) {
            // Only the last key event before a poll counts: down then up leaves A up, while a
            // final down leaves it held. A mouse down followed by an up is still shown as down for
            // one poll.
            if (ev == KEY_DOWN || ev == KEY_UP)
                input->onKeyEvent(KEY_A, ev == KEY_DOWN);
            else if (ev == BUTTON_DOWN)
                input->onMouseButtonDown(0);
            else
                input->onMouseButtonUp(0);
        }
        std::string seen;
        int numTyped = 0;
        for (size_t i = 0; c.polls[i]; ++i) {
            frame();
            // Pressed is tested before held and held before released, so each poll yields one
            // letter.
            seen += input->isPressed(c.code) ? 'P' : input->isHeld(c.code) ? 'H' : input->wasHeld(c.code) ? 'R' : '.';
            numTyped += input->getRepeatedControl() == c.code ? 1 : 0;
        }
        EXPECT_EQ(seen, c.polls);
        EXPECT_EQ(numTyped, c.numTyped);
    }
}

TEST_F(InputFixture, CharactersTypedInOneFrameArriveOnePerFrame)
{
    input->onCharTyped(u'a');
    input->onCharTyped(u'b');
    input->onCharTyped(u'c');
    std::u16string seen;
    for (int i = 0; i < 5; ++i) {
        // typedChar is the front of the queue and nextTypedChar moves on; once the queue is empty
        // typedChar is zero, shown as '-'.
        seen += input->typedChar ? std::u16string(1, static_cast<char16_t>(input->typedChar)) : u"-";
        input->nextTypedChar();
    }
    EXPECT_EQ(seen, u"abc--");
    // A flood is cut at the queue's limit rather than growing without end.
    for (int i = 0; i < 1000; ++i)
        input->onCharTyped(u'x');
    EXPECT_EQ(input->typedQueue.size(), OvxInput::TYPED_QUEUE_LIMIT);
}

TEST_F(InputFixture, MouseButtonsAreControls452To455)
{
    // Button 3 is control 452 + 3 = 455. A release after the poll only shows at the next poll, so
    // the button still reads held in between.
    input->onMouseButtonDown(3);
    frame();
    input->onMouseButtonUp(3); // a later frame: a plain release
    EXPECT_TRUE(input->isHeld(455));
    frame();
    EXPECT_FALSE(input->isHeld(455));
    EXPECT_TRUE(input->isMouseButtonUpEvent(3));
    // Buttons beyond 3 are ignored and never asked about.
    input->onMouseButtonDown(4);
    input->onMouseButtonDown(-1);
    frame();
    // Codes 448 to 451 just below the mouse block are checked too, so button 4 or -1 may not land
    // on a neighbouring code.
    for (int code = 448; code < 456; ++code)
        EXPECT_FALSE(input->isHeld(code)) << code;
    EXPECT_FALSE(input->isMouseButtonDownEvent(4));
    EXPECT_FALSE(input->isMouseButtonUpEvent(-1));
}

TEST_F(InputFixture, NothingIsTakenWithoutTheFocus)
{
    make([](platform::ScriptedInput& d) {
        d.joysticks = {{"Pad", "0001"}};
        d.joystickStates.resize(1);
        // Button 1 of joystick 1 (control 273) and an x axis of -500, past the default dead zone,
        // are held from the first poll.
        d.joystickStates[0].buttons[1] = 0x80;
        d.joystickStates[0].x = -500;
    });
    keys({KEY_A, KEY_LSHIFT});
    frame();
    EXPECT_TRUE(input->isHeld(KEY_A));
    EXPECT_TRUE(input->isHeld(JOY1_BUTTON0 + 1));
    EXPECT_TRUE(input->isHeld(258)); // joystick 1 left

    // Losing focus releases every control, so A reads as just released and modifiers clear; when
    // focus returns, the keys and button still down count as new presses.
    device->bFocus = false;
    frame();
    EXPECT_FALSE(input->isHeld(KEY_A));
    EXPECT_TRUE(input->wasHeld(KEY_A));
    EXPECT_FALSE(input->isHeld(JOY1_BUTTON0 + 1));
    EXPECT_FALSE(input->isHeld(258));
    EXPECT_EQ(input->modifiers, OvxInput::MOD_NONE);

    device->bFocus = true;
    frame();
    EXPECT_TRUE(input->isPressed(KEY_A));
    EXPECT_TRUE(input->isPressed(JOY1_BUTTON0 + 1));
}

TEST_F(InputFixture, JoystickAxesAndButtonsSetTheirControls)
{
    make([](platform::ScriptedInput& d) {
        d.joysticks = {{"Pad one", "a"}, {"Pad two", "b"}};
        d.joystickStates.resize(2);
    });
    ASSERT_EQ(input->numJoysticks, 2);
    // The joystick is opened with the configured dead zone, 0.2 by default.
    EXPECT_EQ(device->openedDeadZone[0], 0.2);
    struct Case {
        int x, y;
        bool up, down, left, right;
    };
    // Even -1 or -3 counts as a direction, and x and y are read independently, so a diagonal holds
    // two directions.
    const Case cases[] = {
        {0, 0, false, false, false, false},     {0, -1, true, false, false, false},
        {0, 1000, false, true, false, false},   {-3, 0, false, false, true, false},
        {700, -700, true, false, false, true},
    };
    for (const Case& c : cases) {
        device->joystickStates[1].x = c.x;
        device->joystickStates[1].y = c.y;
        // Button 31 is control 320 + 31 = 351: joystick 2 has directions at 304 to 307, unused
        // codes 308 to 319, then its buttons from 320.
        device->joystickStates[1].buttons[31] = 0x80;
        frame();
        // Joystick 2 owns codes 304 to 351.
        EXPECT_EQ(input->isHeld(304), c.up) << c.x << "," << c.y;
        EXPECT_EQ(input->isHeld(305), c.down) << c.x << "," << c.y;
        EXPECT_EQ(input->isHeld(306), c.left) << c.x << "," << c.y;
        EXPECT_EQ(input->isHeld(307), c.right) << c.x << "," << c.y;
        EXPECT_TRUE(input->isHeld(351));
        for (int unused = 308; unused < 320; ++unused)
            EXPECT_FALSE(input->isHeld(unused));
        EXPECT_FALSE(input->isHeld(256)) << "joystick 1 is at rest";
    }
    // A read that fails keeps what the last one gave.
    device->unreadableJoysticks.insert(1);
    device->joystickStates[1].buttons[31] = 0;
    frame();
    EXPECT_TRUE(input->isHeld(351));
    EXPECT_TRUE(input->isHeld(307));
}

TEST_F(InputFixture, AtMostFourJoysticksAndOnlyThoseThatOpen)
{
    TempFolder tmp;
    engine.pLogger = new Logger();
    make([](platform::ScriptedInput& d) {
        for (int i = 0; i < 6; ++i)
            d.joysticks.push_back({"Pad " + std::to_string(i), "id" + std::to_string(i)});
        d.joystickStates.resize(6);
        // Pad 1 refuses to open, so pads 0, 2, 3 and 4 become joysticks 0 to 3 and pad 5 is
        // refused as one too many.
        d.refusedJoysticks.insert(1);
    });
    EXPECT_EQ(input->numJoysticks, 4);
    EXPECT_EQ(device->openedIndex, (std::vector<int>{0, 2, 3, 4}));
    // The set of closed handles is taken before the input object is destroyed, because destroying
    // it is what closes them.
    auto closed = device->closedHandles;
    input.reset();
    EXPECT_EQ(*closed, (std::set<int>{0, 1, 2, 3})) << "every joystick in use is closed";
    delete engine.pLogger;
    engine.pLogger = nullptr;
    std::string log = readFileBytes(wideToUtf8(getUserDataPath() + L"PV7Emberfeast.log"));
    for (const char* line : {"OvxInput::OvxInput(): Starting...", "OvxInput::OvxInput(): Grabbing keyboard.",
                             "OvxInput::enumerateCallback(): Enumerating joystick: Pad 0 (id0)",
                             "OvxInput::enumerateCallback(): Using 'Pad 0' as joystick 0.",
                             "OvxInput::enumerateCallback(): Joystick initialization failed. Removing joystick...",
                             "OvxInput::enumerateCallback(): Using 'Pad 4' as joystick 3.",
                             "OvxInput::enumerateCallback(): Too many joysticks.", "OvxInput::OvxInput(): Started."})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    // Joysticks were found, even with one refused, so the no-joystick message stays out of the
    // log.
    EXPECT_EQ(log.find("Did not find any joysticks."), std::string::npos);
}

TEST_F(InputFixture, NoJoysticksIsLoggedAndTrackingCanBeSwitchedOff)
{
    TempFolder tmp;
    engine.pLogger = new Logger();
    make();
    EXPECT_EQ(input->numJoysticks, 0);
    // The joystick switch goes into a configuration that the next make() reads, so that object
    // enumerates nothing although a pad is scripted.
    engine.pConfiguration = new MemoryIniFile(tmp.wpath() + L"missing.cfg");
    engine.pConfiguration->setBool(L"OvxInput", L"bTrackJoystick", false);
    make([](platform::ScriptedInput& d) { d.joysticks = {{"Pad", "a"}}; });
    EXPECT_EQ(input->numJoysticks, 0);
    EXPECT_TRUE(device->openedIndex.empty());
    delete engine.pConfiguration;
    engine.pConfiguration = nullptr;
    delete engine.pLogger;
    engine.pLogger = nullptr;
    std::string log = readFileBytes(wideToUtf8(getUserDataPath() + L"PV7Emberfeast.log"));
    EXPECT_NE(log.find("OvxInput::OvxInput(): Did not find any joysticks."), std::string::npos);
}

TEST_F(InputFixture, SettingsAreWrittenWithDefaultsAndNonsenseIsReplaced)
{
    TempFolder tmp;
    engine.pConfiguration = new MemoryIniFile(tmp.wpath() + L"missing.cfg");
    MemoryIniFile& cfg = *engine.pConfiguration;
    make();
    // Building with an empty configuration writes each setting back with its default.
    EXPECT_EQ(cfg.getString(L"OvxInput", L"bTrackKeyboard"), L"Yes");
    EXPECT_EQ(cfg.getString(L"OvxInput", L"bTrackJoystick"), L"Yes");
    EXPECT_DOUBLE_EQ(cfg.getDouble(L"OvxInput", L"joystickDeadZone"), 0.2);
    EXPECT_DOUBLE_EQ(cfg.getDouble(L"OvxInput", L"repeatRate"), 0.1);
    EXPECT_DOUBLE_EQ(cfg.getDouble(L"OvxInput", L"repeatDelay"), 0.25);

    struct Case {
        const wchar_t* key;
        const wchar_t* value;
        // Member that the setting is loaded into, so one loop checks all three doubles.
        double OvxInput::*field;
        double expected;
    };
    // A rejected value falls back to its default: here a dead zone of 5 or -0.1, a rate of NaN or
    // -1 and a delay of 1e300 are rejected, while a delay of 0 is kept.
    const Case cases[] = {
        {L"joystickDeadZone", L"0.35", &OvxInput::joystickDeadZone, 0.35},
        {L"joystickDeadZone", L"5", &OvxInput::joystickDeadZone, 0.2},
        {L"joystickDeadZone", L"-0.1", &OvxInput::joystickDeadZone, 0.2},
        {L"repeatRate", L"nan", &OvxInput::repeatRate, 0.1},
        {L"repeatRate", L"-1", &OvxInput::repeatRate, 0.1},
        {L"repeatRate", L"0.05", &OvxInput::repeatRate, 0.05},
        {L"repeatDelay", L"1e300", &OvxInput::repeatDelay, 0.25},
        {L"repeatDelay", L"0", &OvxInput::repeatDelay, 0.0},
    };
    for (const Case& c : cases) {
        cfg.setString(L"OvxInput", c.key, c.value);
        make();
        EXPECT_DOUBLE_EQ((*input).*c.field, c.expected) << wideToUtf8(c.key) << "=" << wideToUtf8(c.value);
    }
    // With keyboard tracking switched off in the configuration, held keys never reach the control
    // table.
    cfg.setBool(L"OvxInput", L"bTrackKeyboard", false);
    make();
    EXPECT_FALSE(input->bTrackKeyboard);
    keys({KEY_A});
    frame();
    EXPECT_FALSE(input->isHeld(KEY_A));
    delete engine.pConfiguration;
    engine.pConfiguration = nullptr;
}

TEST(JoystickAxisTest, ScaledToAThousandOutsideTheDeadZone)
{
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        int raw;
        double deadZone;
        int32_t scaled;
    };
    // Worked case: 16384 is about half of 32767, so with a dead zone of 0.2 it scales to (0.5 -
    // 0.2) / (1 - 0.2) * 1000 = 375, while 6553 lies just under 0.2 and gives 0. With no dead zone
    // 100 gives 3 and 40000 is capped at 1000. A dead zone of 1 leaves nothing, and -1 or NaN give
    // the full 1000.
    const Case cases[] = {
        {0, 0.2, 0},        {32767, 0.2, 1000},  {-32768, 0.2, -1000}, {6553, 0.2, 0},
        {-6553, 0.2, 0},    {16384, 0.2, 375},   {-16384, 0.2, -375},  {100, 0.0, 3},
        {32767, 1.0, 0},    {32767, -1.0, 1000}, {32767, NaN, 1000},   {40000, 0.0, 1000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::scaleJoystickAxis(c.raw, c.deadZone), c.scaled) << c.raw << " " << c.deadZone;
}

TEST_F(InputFixture, MouseModeMapsTheCursorThroughTheViewport)
{
    input->setInputMode(OvxInput::INPUT_MOUSE);
    struct Case {
        int x, y;
        Vector3 pointer;
    };
    // The whole 800 by 480 window first, then a letterboxed screen.
    const Case whole[] = {{200, 120, {200, 360, 0}}, {0, 480, {0, 0, 0}}, {-50, 900, {0, 0, 0}}};
    for (const Case& c : whole) {
        input->onMouseMove(c.x, c.y);
        frame();
        EXPECT_TRUE(near(input->pointer, c.pointer)) << c.x << "," << c.y;
    }
    input->setViewport(100, 60, 500, 300); // 400 by 240 pixels
    // Viewport pixels scale by 800 / 400 = 2: (300, 180) is 200 and 120 pixels into the box,
    // giving x 400 and y 480 - 240 = 240. (900, 0) lies outside and clamps to the corner (800,
    // 480).
    const Case boxed[] = {{100, 60, {0, 480, 0}}, {300, 180, {400, 240, 0}}, {500, 300, {800, 0, 0}},
                          {900, 0, {800, 480, 0}}};
    for (const Case& c : boxed) {
        input->onMouseMove(c.x, c.y);
        frame();
        EXPECT_TRUE(near(input->pointer, c.pointer)) << c.x << "," << c.y;
    }
    // Each wheel step of 120 adds 120 to z; the x and y deltas stay zero because the cursor did
    // not move.
    input->onMouseWheel(120);
    input->onMouseWheel(120);
    frame();
    EXPECT_EQ(input->pointer.z, 240.0f) << "the wheel is the depth";
    EXPECT_EQ(input->pointerDelta, Vector3(0, 0, 240));
}

TEST_F(InputFixture, ThePointerStaysOnScreenButItsDeltaIsTakenBeforeTheClamp)
{
    input->setInputMode(OvxInput::INPUT_TOUCH);
    // The pointer is put off screen, then a touch at the centre gives a delta of (400 - 900, 240 -
    // (-20)) = (-500, 260), measured from the unclamped position.
    input->setPointerPosition(900, -20, 0);
    input->pressPointer(400, 240, 7); // window pixels: the centre
    frame();
    EXPECT_EQ(input->pointer, Vector3(400, 240, 0));
    EXPECT_EQ(input->pointerDelta, Vector3(-500, 260, 0));
    input->setInputMode(0); // other modes leave the pointer where it is put
    // The next poll still clamps this position to the screen, giving (800, 0).
    input->setPointerPosition(900, -20, 0);
    frame();
    EXPECT_EQ(input->pointer, Vector3(800, 0, 0));
}

TEST_F(InputFixture, TheCursorFollowsThePointerInMouseMode)
{
    input->setInputMode(OvxInput::INPUT_MOUSE);
    input->onMouseMove(10, 10);
    frame();
    // Pointer y 120 becomes window y 480 - 120 = 360 for the warp.
    input->setPointerPosition(400, 120, 0);
    EXPECT_EQ(window.warpX, 400);
    EXPECT_EQ(window.warpY, 360);
    frame(); // the warp's own motion never arrives
    EXPECT_EQ(input->pointer, Vector3(400, 120, 0));
    EXPECT_EQ(input->pointerDelta, Vector3());
}

TEST_F(InputFixture, ARefusedWarpKeepsThePointerUntilTheMouseMoves)
{
    window.bWarpAllowed = false;
    input->setInputMode(OvxInput::INPUT_MOUSE);
    input->onMouseMove(100, 100);
    frame();
    input->setPointerPosition(400, 240, 0);
    EXPECT_EQ(input->pointer, Vector3(400, 240, 0));
    // The cursor could not be moved, yet the pointer stays where it was put
    // (keyboard navigation needs it there) while the mouse stays still.
    for (int i = 0; i < 3; ++i) {
        frame();
        EXPECT_EQ(input->pointer, Vector3(400, 240, 0)) << i;
        EXPECT_EQ(input->pointerDelta, Vector3()) << i;
    }
    input->onMouseMove(110, 100);
    frame();
    // Window (110, 100) is pointer (110, 380), so the delta from the kept position (400, 240) is
    // (-290, 140).
    EXPECT_TRUE(near(input->pointer, Vector3(110, 380, 0))) << "the mouse takes it back";
    EXPECT_TRUE(near(input->pointerDelta, Vector3(-290, 140, 0))) << "and that is movement";

    window.bWarpAllowed = true;
    input->setPointerPosition(200, 100, 0);
    frame();
    EXPECT_TRUE(near(input->pointer, Vector3(200, 100, 0))) << "a warp moves the cursor with it";
}

TEST_F(InputFixture, InputModeChangesTellEveryObjectOnce)
{
    // Two listeners are counted to show that each object is told once per change.
    struct Listener : OvxBase {
        int calls = 0;
        void onInputModeChange() override { ++calls; }
    };
    Listener a, b;
    engine.bRelease = true;
    // In a release build initPointer starts in touch mode with the pointer at the screen centre,
    // and that counts as the first change.
    input->initPointer();
    EXPECT_EQ(input->inputMode, OvxInput::INPUT_TOUCH);
    EXPECT_EQ(input->pointer, Vector3(400, 240, 0));
    EXPECT_EQ(a.calls, 1);
    input->setInputMode(OvxInput::INPUT_TOUCH);
    EXPECT_EQ(a.calls, 1) << "the same mode again changes nothing";
    window.bCursorShown = true;
    input->setInputMode(OvxInput::INPUT_MOUSE);
    EXPECT_EQ(a.calls, 2);
    EXPECT_EQ(b.calls, 2);
    EXPECT_FALSE(window.bCursorShown) << "release builds hide the system cursor";
}
