// The question box over the screen tree: its answer slot, its buttons by
// keyboard and pointer, and what closes it.
#include "app/ScreenFixture.h"
#include "game/app/ContextMessageBox.h"

namespace {

using Lines = std::vector<std::string>;

constexpr int KEY_ESCAPE = 1;
constexpr int KEY_RETURN = 0x1C;
constexpr int KEY_LEFT = 0xCB;
constexpr int KEY_RIGHT = 0xCD;

struct ContextMessageBoxTest : ScreenFixture {
    int32_t answer = 42;
    ProbeScreen* below = nullptr;

    // A box with the given buttons, laid out and pushed over a screen, and
    // made the top.
    ContextMessageBox* open(const std::wstring& button1, const std::wstring& button2)
    {
        below = probe("below");
        manager->pushContext(below);
        auto* box = new ContextMessageBox();
        box->text = L"Really?";
        box->button1Text = button1;
        box->button2Text = button2;
        box->answer = &answer;
        box->layout();
        manager->pushContext(box);
        step();
        take();
        return box;
    }
};

TEST_F(ContextMessageBoxTest, ANewBoxSaysOkAndIsDeletedWhenItCloses)
{
    ContextMessageBox box;
    EXPECT_EQ(box.button1Text, L"OK");
    EXPECT_EQ(box.button2Text, L"");
    EXPECT_EQ(box.bDeleteOnClose, 1);
    EXPECT_EQ(box.bEscapeCloses, 1);
}

TEST_F(ContextMessageBoxTest, LayoutClearsTheAnswerAndLogsTheText)
{
    ContextMessageBox* box = open(L"Yes", L"No");
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(box->numButtons, 2);
    EXPECT_EQ(box->bAnyKeyCloses, 0) << "two buttons: only a button or Escape closes it";
    EXPECT_EQ(box->buttonCentre[0].x, -85.0f);
    EXPECT_EQ(box->buttonCentre[1].x, 85.0f);
    EXPECT_TRUE(logged(L"ContextMessageBox::layout(): Really?"));
}

struct PlaceCase {
    const wchar_t* button1;
    const wchar_t* button2;
    int buttons;
    uint8_t bAnyKeyCloses;
    float x; // of the button that is there
};

TEST_F(ContextMessageBoxTest, ALoneButtonClosesOnAnyKeyAndOnlyTheFirstIsCentred)
{
    const PlaceCase cases[] = {
        {L"OK", L"", 1, 1, 0.0f},
        {L"", L"Go", 1, 1, 85.0f},
        {L"", L"", 0, 1, 0.0f},
    };
    for (const PlaceCase& c : cases) {
        ContextMessageBox box;
        box.button1Text = c.button1;
        box.button2Text = c.button2;
        box.layout();
        EXPECT_EQ(box.numButtons, c.buttons) << c.buttons;
        EXPECT_EQ(box.bAnyKeyCloses, c.bAnyKeyCloses) << c.buttons;
        if (c.buttons == 1) {
            EXPECT_EQ(box.buttonCentre[box.selected].x, c.x);
        }
    }
}

struct AnswerCase {
    const char* name;
    std::vector<int> keys;
    int32_t answer;
};

TEST_F(ContextMessageBoxTest, KeysChooseAndPressAButton)
{
    const AnswerCase cases[] = {
        {"Return presses the first", {KEY_RETURN}, 0},
        {"Right then Return presses the second", {KEY_RIGHT, KEY_RETURN}, 1},
        {"Left goes back", {KEY_RIGHT, KEY_LEFT, KEY_RETURN}, 0},
        {"Escape answers nothing", {KEY_ESCAPE}, -1},
    };
    for (const AnswerCase& c : cases) {
        manager = std::make_unique<ContextManager>();
        open(L"Yes", L"No");
        for (int key : c.keys)
            tapKey(key);
        step();
        EXPECT_EQ(manager->getTop(), below) << c.name;
        EXPECT_EQ(answer, c.answer) << c.name;
        manager.reset();
    }
}

TEST_F(ContextMessageBoxTest, APointerPressOnAButtonPressesItAndElsewhereDoesNothing)
{
    ContextMessageBox* box = open(L"Yes", L"No");
    pressMouse(0, 150); // above the buttons, on the screen below
    step();
    releaseMouse();
    step();
    EXPECT_EQ(manager->getTop(), box);
    EXPECT_EQ(answer, -1);

    pressMouse(box->buttonCentre[1].x + 70, box->buttonCentre[1].y - 15);
    step();
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(box->bFinished, 1);
}

TEST_F(ContextMessageBoxTest, WhenBothButtonsArePressedInOneFrameTheSecondAnswers)
{
    ContextMessageBox* box = open(L"Yes", L"No");
    keyboard->setKey(KEY_RETURN, true); // the first, selected
    pressMouse(box->buttonCentre[1].x, box->buttonCentre[1].y);
    step();
    EXPECT_EQ(answer, 1);
}

TEST_F(ContextMessageBoxTest, TheScreenBelowIsDrawnButNotTicked)
{
    open(L"OK", L"");
    step();
    EXPECT_EQ(take(), Lines({"render below"}));
}

} // namespace
