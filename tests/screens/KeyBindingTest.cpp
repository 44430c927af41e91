// Player Controls and the capture prompt: a control pressed in the prompt is
// taken from every other binding and given to the row; Escape keeps the old
// one; the control that opened the prompt is never captured. Also the mouse
// button selectors and the Keyboard screen.
#include "OptionsFixture.h"
#include "engine/present/OvxInput.h"
#include "game/app/menu/MenuItemBack.h"
#include "game/screens/options/ContextKeyCapture.h"
#include "game/screens/options/ContextKeyboard.h"
#include "game/screens/options/ContextPlayerControls.h"
#include "game/screens/options/MenuItemKeyBinding.h"
#include "game/screens/widgets/MenuItemSelector.h"

namespace {

using GC = GameConfiguration;

// Row index into bindingItems: row 0 is player 1's Move up, drawn at y 150.
constexpr int UP_ROW = 0;
constexpr int KEY_ESCAPE = 1;
constexpr int KEY_A = 30;
constexpr int KEY_W = 17;
constexpr int JOY_BUTTON_0 = 272;
// pressInPrompt sends only codes at or above OvxInput::FIRST_MOUSE_BUTTON_CODE to the mouse
// handlers, as button index code minus that base, so these two must lie there.
constexpr int MOUSE_LEFT = 452;
constexpr int MOUSE_RIGHT = 453;

// Every test starts with Player Controls on top, in language 0, whose captions and control names
// the tests compare.
struct KeyBindingTest : OptionsFixture {
    ContextPlayerControls* screen = nullptr;

    void SetUp() override
    {
        OptionsFixture::SetUp();
        language->setCurrentLanguage(0); // names the controls
        screen = open<ContextPlayerControls>();
    }
    // A reference into the key table at that action's and player's slot, so a test can read or
    // overwrite a binding; the rows point into this same table.
    int32_t& key(int action, int player) { return config().keys[GC::keySlot(action, player)]; }
    float rowY(int row) const { return screen->bindingItems[row]->position.y; }

    // Presses the mouse over a row and lets go while the prompt shows.
    ContextKeyCapture* openPrompt(int row)
    {
        // Presses and releases at x 0 on the row; callers assert the result is not null before
        // using it.
        clickAt(0, rowY(row));
        return topAs<ContextKeyCapture>();
    }
    // Holds a control for a frame, lets it go, then gives the prompt a frame
    // to close and the screen a frame to take the capture.
    void pressInPrompt(std::initializer_list<int> codes)
    {
        // Every code is down before the one step, so the prompt sees them together; mouse codes go
        // in as a button index, the rest through setControl.
        for (int code : codes) {
            if (code >= OvxInput::FIRST_MOUSE_BUTTON_CODE)
                input->onMouseButtonDown(code - OvxInput::FIRST_MOUSE_BUTTON_CODE);
            else
                setControl(code, true);
        }
        step();
        for (int code : codes) {
            if (code >= OvxInput::FIRST_MOUSE_BUTTON_CODE)
                input->onMouseButtonUp(code - OvxInput::FIRST_MOUSE_BUTTON_CODE);
            else
                setControl(code, false);
        }
        step();
        step();
        step();
    }
};

TEST_F(KeyBindingTest, TheRowsEditPlayerOnesBindingsAndShowTheBoundControlsName)
{
    const wchar_t* captions[] = {L"Move up", L"Move down", L"Move left", L"Move right",
                                 L"Primary fire", L"Satellite fire", L"Missile"};
    const int actions[] = {GC::KEY_UP, GC::KEY_DOWN, GC::KEY_LEFT, GC::KEY_RIGHT,
                           GC::KEY_FIRE, GC::KEY_SATELLITE, GC::KEY_MISSILE};
    // Row r sits at y 150 - 50 r, so Move up is at 150 and Missile, row 6, at -150; each row
    // points at player 1's slot for the action in the same order as the captions.
    for (int row = 0; row < ContextPlayerControls::NUMROWS; ++row) {
        MenuItemKeyBinding* item = screen->bindingItems[row];
        EXPECT_EQ(item->caption, captions[row]);
        EXPECT_EQ(item->position, Vector3(0, 150.0f - 50.0f * static_cast<float>(row), 0));
        EXPECT_EQ(item->frameWidth(), 192.0f);
        EXPECT_EQ(item->binding, &key(actions[row], 0));
        EXPECT_EQ(item->boundName(), input->getControlName(*item->binding));
        EXPECT_FALSE(item->boundName().empty());
    }
    EXPECT_EQ(screen->title->text, L"Player Controls");
    // Code 0 (unbound) shows code 0's name.
    key(GC::KEY_UP, 0) = 0;
    EXPECT_EQ(screen->bindingItems[UP_ROW]->boundName(), input->getControlName(0));
    step();
}

TEST_F(KeyBindingTest, ACapturedControlIsTakenFromEveryOtherBinding)
{
    struct Case {
        const char* name;
        int slot; // the binding that holds the control before
    } cases[] = {
        {"player 1's Primary fire", GC::keySlot(GC::KEY_FIRE, 0)},
        {"player 2's Move up", GC::keySlot(GC::KEY_UP, 1)},
        {"player 2's Missile", GC::keySlot(GC::KEY_MISSILE, 1)},
        {"the chat key", GC::KEY_CHAT},
    };
    // setDefaults runs for each case, so an earlier case's taken control is back in its slot; a
    // zero default would prove nothing. KEY_CHAT is used as a slot directly, not through keySlot.
    for (const Case& c : cases) {
        config().setDefaults();
        const int32_t code = config().keys[c.slot];
        ASSERT_GT(code, 0) << c.name;
        ContextKeyCapture* prompt = openPrompt(UP_ROW);
        ASSERT_NE(prompt, nullptr) << c.name;
        EXPECT_EQ(prompt->title, L"Move up");
        EXPECT_EQ(prompt->text, L"Press the new key or joystick button for this control");
        // With no button, only a control pressed in the prompt can close it.
        EXPECT_EQ(prompt->button1, nullptr) << "no button";
        pressInPrompt({code});
        EXPECT_EQ(top(), screen) << c.name;
        EXPECT_EQ(key(GC::KEY_UP, 0), code) << c.name;
        EXPECT_EQ(config().keys[c.slot], 0) << c.name << " is unbound";
        EXPECT_EQ(screen->bindingItems[UP_ROW]->boundName(), input->getControlName(code));
    }
}

TEST_F(KeyBindingTest, EscapeKeepsTheOldBindingAndRebindingToItselfKeepsIt)
{
    const int32_t before = key(GC::KEY_UP, 0);
    ASSERT_NE(openPrompt(UP_ROW), nullptr);
    // Escape, then two frames to close the prompt and resume the screen with the same code.
    tapKey(KEY_ESCAPE);
    step();
    step();
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(key(GC::KEY_UP, 0), before);

    ASSERT_NE(openPrompt(UP_ROW), nullptr);
    // Pressing the code the row already holds must not clear the row while that code is cleared
    // from every other slot.
    pressInPrompt({before});
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(key(GC::KEY_UP, 0), before);
}

TEST_F(KeyBindingTest, JoystickAndMouseButtonsBindAndTheLowestOfSimultaneousPressesWins)
{
    struct Case {
        const char* name;
        std::initializer_list<int> pressed;
        int32_t bound;
    } cases[] = {
        {"a joystick button", {JOY_BUTTON_0}, JOY_BUTTON_0},
        {"a joystick direction", {OvxInput::FIRST_JOYSTICK_CODE + 2}, OvxInput::FIRST_JOYSTICK_CODE + 2},
        {"the left mouse button", {MOUSE_LEFT}, MOUSE_LEFT},
        {"the right mouse button", {MOUSE_RIGHT}, MOUSE_RIGHT},
        {"two keys", {KEY_A, KEY_W}, KEY_W},
        {"a key and a mouse button", {MOUSE_RIGHT, KEY_A}, KEY_A},
    };
    // The cases share one configuration, each capture overwriting the last. With several held, the
    // smallest code wins in any press order: KEY_W 17 beats KEY_A 30, and KEY_A 30 beats
    // MOUSE_RIGHT 453.
    for (const Case& c : cases) {
        ASSERT_NE(openPrompt(UP_ROW), nullptr) << c.name;
        pressInPrompt(c.pressed);
        EXPECT_EQ(top(), screen) << c.name;
        EXPECT_EQ(key(GC::KEY_UP, 0), c.bound) << c.name;
    }
}

TEST_F(KeyBindingTest, TheButtonThatOpenedThePromptIsNotCapturedNorDoesACapturedOneReopenIt)
{
    const int32_t before = key(GC::KEY_UP, 0);
    // The press opens the prompt and stays down.
    movePointerTo(0, rowY(UP_ROW));
    step();
    step();
    // Unlike clickAt, this press is not released, so the button is still down once the prompt
    // opens.
    pressMouse(0, rowY(UP_ROW));
    step();
    auto* prompt = topAs<ContextKeyCapture>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->bShowPointer, 0) << "the pointer is hidden while the prompt shows";
    // Five frames with the opening button still held: the prompt stays and the row has no pending
    // code, so that button is not taken.
    for (int i = 0; i < 5; ++i)
        step();
    EXPECT_EQ(top(), prompt) << "still waiting";
    EXPECT_EQ(screen->bindingItems[UP_ROW]->pendingCode, 0);
    releaseMouse();
    step();
    step();
    EXPECT_EQ(top(), prompt);

    // A left press over the row is captured and held while the prompt
    // closes: the row takes it and opens no new prompt.
    pressMouse(0, rowY(UP_ROW));
    // Six frames with the new press held cover the capture, the prompt closing and the row taking
    // the code.
    for (int i = 0; i < 6; ++i)
        step();
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(key(GC::KEY_UP, 0), MOUSE_LEFT);
    EXPECT_NE(before, MOUSE_LEFT);
    // Released over the row with the screen on top, the captured button opens no new prompt.
    releaseMouse();
    step();
    EXPECT_EQ(top(), screen);
}

TEST_F(KeyBindingTest, TheReturnKeyOpensThePromptAndIsNotCaptured)
{
    // Keys to the top row, then Return, whose release clicks.
    movePointerTo(0, 240);
    step();
    // From y 240, above row 0 at 150, one Down reaches Move up and Return opens the prompt;
    // pending code 0 shows Return was not taken.
    navigate({ContextMenu::KEY_DOWN, ContextMenu::KEY_RETURN});
    ASSERT_NE(topAs<ContextKeyCapture>(), nullptr);
    EXPECT_EQ(screen->bindingItems[UP_ROW]->pendingCode, 0);
    pressInPrompt({KEY_A});
    EXPECT_EQ(key(GC::KEY_UP, 0), KEY_A);
}

TEST_F(KeyBindingTest, TheMouseSelectorsWriteTheMouseButtons)
{
    const wchar_t* labels[] = {L"Left-click", L"Right-click", L"Middle-click"};
    // The selectors sit at x 192, from y -50 down in steps of 50; values 0, 1 and 2 show Left-,
    // Right- and Middle-click.
    for (int i = 0; i < GC::NUMMOUSEBUTTONS; ++i) {
        MenuItemSelector* item = screen->mouseItems[i];
        EXPECT_EQ(item->position, Vector3(192, -50.0f - 50.0f * static_cast<float>(i), 0));
        EXPECT_EQ(item->value, &config().mouseButtons[i]);
        EXPECT_TRUE(item->caption.empty());
        EXPECT_EQ(item->helpText, L"Select which mouse button to use");
        EXPECT_EQ(item->currentLabel(), labels[config().mouseButtons[i]]);
        const int32_t start = config().mouseButtons[i];
        // 72 right of the centre steps forward and 72 left steps back, each 24 inside the 192-wide
        // frame; 0 goes to 1, 1 to 2, and 2 is clicked back to 1.
        const float dx = start == 2 ? -96.0f + 24.0f : 96.0f - 24.0f;
        clickAt(item->position.x + dx, item->position.y);
        EXPECT_EQ(config().mouseButtons[i], start == 2 ? 1 : start + 1) << i;
    }
}

TEST_F(KeyBindingTest, KeyboardShowsSensitivityAndTheTwoFixedKeys)
{
    escape();
    const wchar_t* labels[] = {L"Minimum", L"Low", L"Medium", L"High", L"Maximum"};
    // Once in language 0 and once in HEBREW: the captions sit on the leading side, left or right
    // with the reading direction.
    for (int rtl = 0; rtl < 2; ++rtl) {
        language->setCurrentLanguage(rtl ? HEBREW : 0);
        auto* kb = open<ContextKeyboard>();
        const int leading = rtl ? MenuItem::CAPTION_RIGHT : MenuItem::CAPTION_LEFT;
        for (MenuItem* item : {static_cast<MenuItem*>(kb->sensitivityItem), kb->inGameMenuItem, kb->emergencyItem}) {
            EXPECT_EQ(item->captionLocation, leading) << rtl;
            EXPECT_EQ(item->frameWidth(), 192.0f);
        }
        // The in-game menu and emergency rows only show fixed keys, so they are disabled; their
        // key labels sit at the rows' own positions.
        EXPECT_TRUE(kb->inGameMenuItem->bDisabled);
        EXPECT_TRUE(kb->emergencyItem->bDisabled);
        EXPECT_FALSE(kb->sensitivityItem->bDisabled);
        EXPECT_EQ(kb->inGameMenuKey->text, input->getControlName(KEY_ESCAPE));
        EXPECT_EQ(kb->inGameMenuKey->position, kb->inGameMenuItem->position);
        EXPECT_EQ(kb->emergencyKey->text, text(540));
        EXPECT_EQ(kb->emergencyKey->position, kb->emergencyItem->position);
        EXPECT_EQ(kb->emergencyKey->color, ContextKeyboard::FIXED_KEY_COLOUR);
        EXPECT_EQ(kb->emergencyKey->bShadow, 0);
        escape();
    }
    language->setCurrentLanguage(0);
    EXPECT_EQ(text(540), L"Ctrl-Alt-X");
    auto* kb = open<ContextKeyboard>();
    EXPECT_EQ(kb->sensitivityItem->value, &config().sensitivity);
    for (int32_t v = 0; v <= 4; ++v) {
        config().sensitivity = v;
        EXPECT_EQ(kb->sensitivityItem->currentLabel(), labels[v]);
    }
    // The sensitivity selector at y 100 clamps: a step up at 4 and a step down at 0 change
    // nothing, and a step up from 0 gives 1.
    config().sensitivity = 4;
    clickAt(96 - 24, 100);
    EXPECT_EQ(config().sensitivity, 4) << "the maximum";
    config().sensitivity = 0;
    clickAt(-96 + 24, 100);
    EXPECT_EQ(config().sensitivity, 0) << "the minimum";
    clickAt(96 - 24, 100);
    EXPECT_EQ(config().sensitivity, 1);
}

} // namespace
