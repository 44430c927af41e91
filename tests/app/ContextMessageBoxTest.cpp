// The question box over the screen tree: its layout, its answer slot, its
// buttons by pointer and by menu navigation, and what closes it.
#include "app/MenuFixture.h"
#include "engine/core/ChildIterator.h"
#include "engine/present/FadingText.h"
#include "engine/present/Skin.h"
#include "game/app/ContextMessageBox.h"
#include "game/app/menu/FramedLabel.h"
#include "game/app/menu/MenuItemButton.h"

namespace {

using Lines = std::vector<std::string>;

// Key codes passed to tapKey and navigate; Escape is 1, which the asking test also passes as a
// bare number.
constexpr int KEY_ESCAPE = 1;
constexpr int KEY_RETURN = 28;
constexpr int KEY_DOWN = 208;
constexpr int KEY_LEFT = 203;
constexpr int KEY_RIGHT = 205;

struct ContextMessageBoxTest : MenuFixture {
    // Starts at 42, a value the box never writes, so a test can see layout reset it to -1 and a
    // button set it to 0 or 1.
    int32_t answer = 42;
    // The probe screen under the box; a box that closes leaves this screen as the top.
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
        // Laid out before the push, so both buttons exist and are placed when the box first ticks.
        box->layout();
        manager->pushContext(box);
        step();
        // Discards what the pushes and the first step recorded, so a later take returns only the
        // lines of frames after open.
        take();
        return box;
    }
    // A pointer press and release on a world point, a frame each.
    void click(float x, float y)
    {
        // The press and the release fall in separate frames.
        pressMouse(x, y);
        step();
        releaseMouse();
        step();
    }
};

TEST_F(ContextMessageBoxTest, ANewBoxSaysOkAndIsDeletedWhenItCloses)
{
    ContextMessageBox box;
    EXPECT_EQ(box.button1Text, L"OK");
    EXPECT_EQ(box.button2Text, L"");
    EXPECT_EQ(box.bDeleteOnClose, 1);
    EXPECT_EQ(box.bEscapeCloses, 1);
    // The box reports ContextMenu's class record rather than one of its own.
    EXPECT_EQ(box.getClass(), &ContextMenu::classRecord) << "not a class of its own";
}

struct PlaceCase {
    const wchar_t* button1;
    const wchar_t* button2;
    uint8_t bAnyKeyCloses;
    float x1, x2; // of the buttons that are there
};

TEST_F(ContextMessageBoxTest, ButtonsStandApartAndOnlyALoneFirstIsCentred)
{
    // Two buttons stand 170 apart at -85 and 85; a lone first button moves to the centre, while a
    // lone second keeps 85. Only a box with both buttons turns bAnyKeyCloses off, and a box with
    // neither still lays out.
    const PlaceCase cases[] = {
        {L"Yes", L"No", 0, -85.0f, 85.0f},
        {L"OK", L"", 1, 0.0f, 0.0f},
        {L"", L"Go", 1, 0.0f, 85.0f},
        {L"", L"", 1, 0.0f, 0.0f},
    };
    for (const PlaceCase& c : cases) {
        ContextMessageBox box;
        box.answer = &answer;
        box.button1Text = c.button1;
        box.button2Text = c.button2;
        box.layout();
        // layout writes -1 into the answer slot before any button is clicked.
        EXPECT_EQ(answer, -1);
        EXPECT_EQ(box.bAnyKeyCloses, c.bAnyKeyCloses) << c.x1 << " " << c.x2;
        // A button exists only when its caption is not empty.
        EXPECT_EQ(box.button1 != nullptr, *c.button1 != 0);
        EXPECT_EQ(box.button2 != nullptr, *c.button2 != 0);
        if (box.button1) {
            EXPECT_EQ(box.button1->position.x, c.x1);
            EXPECT_EQ(box.button1->frameWidth(), 160.0f);
            EXPECT_EQ(box.button1->caption, c.button1);
        }
        if (box.button2) {
            EXPECT_EQ(box.button2->position.x, c.x2);
        }
        // The slot goes back to 42, so the next case sees layout write -1 again.
        answer = 42;
    }
}

TEST_F(ContextMessageBoxTest, ABoxWithTwoButtonsClosesOnlyOnAButtonOrEscape)
{
    struct Case {
        const char* name;
        int button; // clicked with the pointer; -1 elsewhere, -2 Escape
        int32_t answer;
        bool bCloses;
    };
    const Case cases[] = {
        {"a click elsewhere", -1, -1, false},
        {"the first button", 0, 0, true},
        {"the second button", 1, 1, true},
        {"Escape", -2, -1, true},
    };
    for (const Case& c : cases) {
        // A fresh manager each case, so no box or screen of an earlier case stays on the stack.
        manager = std::make_unique<ContextManager>();
        ContextMessageBox* box = open(L"Yes", L"No");
        if (c.button == -2) {
            tapKey(KEY_ESCAPE);
        } else if (c.button == -1) {
            // A click at (0, 150) hits neither button, and a two-button box has bAnyKeyCloses off,
            // so the box stays open with -1.
            click(0, 150);
        } else {
            MenuItemButton* b = c.button == 0 ? box->button1 : box->button2;
            // 70 across and 15 down from the button's position lies inside its 160-wide frame.
            click(b->position.x + 70, b->position.y - 15);
        }
        // One more frame for the box to close after its button reports.
        step();
        EXPECT_EQ(answer, c.answer) << c.name;
        EXPECT_EQ(manager->getTop() == below, c.bCloses) << c.name;
        // The manager is dropped before take, so whatever its teardown records is cleared too.
        manager.reset();
        take();
    }
}

TEST_F(ContextMessageBoxTest, AOneButtonBoxClosesOnAPressUnlessReturnClicksItsButton)
{
    // The mouse press closes the box by the key-or-click rule before the
    // button's release; the click that Return makes presses and releases in
    // one frame, so the button answers first.
    struct Case {
        const char* name;
        bool bKeys;
        int32_t answer;
    };
    for (const Case& c : {Case{"mouse", false, -1}, Case{"Return", true, 0}}) {
        manager = std::make_unique<ContextManager>();
        ContextMessageBox* box = open(L"OK", L"");
        const Vector3 at = box->button1->position;
        if (c.bKeys) {
            navigate({KEY_DOWN, KEY_RETURN});
        } else {
            click(at.x, at.y);
            step();
        }
        EXPECT_EQ(answer, c.answer) << c.name;
        EXPECT_EQ(manager->getTop(), below) << c.name;
        manager.reset();
        take();
    }
}

TEST_F(ContextMessageBoxTest, TheKeysReachTheButtonsThroughNavigation)
{
    struct Case {
        const char* name;
        std::initializer_list<int> keys;
        int32_t answer;
    };
    const Case cases[] = {
        {"Down then Return: the nearer, first button", {KEY_DOWN, KEY_RETURN}, 0},
        {"then Right: the second", {KEY_DOWN, KEY_RIGHT, KEY_RETURN}, 1},
        {"and Left back", {KEY_DOWN, KEY_RIGHT, KEY_LEFT, KEY_RETURN}, 0},
        {"Return alone clicks where the pointer is: nothing", {KEY_RETURN}, -1},
    };
    for (const Case& c : cases) {
        manager = std::make_unique<ContextManager>();
        // The pointer starts at the world origin, so the first DOWN finds the nearer, first button
        // and Return alone finds no button at all.
        movePointerTo(0, 0);
        step();
        open(L"Yes", L"No");
        navigate(c.keys);
        EXPECT_EQ(answer, c.answer) << c.name;
        EXPECT_EQ(manager->getTop() == below, c.answer >= 0) << c.name;
        manager.reset();
        take();
        // The navigation mode is static, so it goes back to pointer before the next case.
        ContextMenu::setMenuNavigationMode(ContextMenu::MODE_POINTER);
    }
}

TEST_F(ContextMessageBoxTest, EscapeAsksWithTheRealBoxAndYesClosesTheAskerByMouseOrKeys)
{
    struct Case {
        const char* name;
        bool bYes;
        bool bMouse;
    };
    const Case cases[] = {
        {"Yes by the mouse", true, true},
        {"No by the mouse", false, true},
        {"Yes by the keys", true, false},
        {"No by the keys", false, false},
    };
    for (const Case& c : cases) {
        manager = std::make_unique<ContextManager>();
        ContextMenu::setMenuNavigationMode(ContextMenu::MODE_POINTER);
        movePointerTo(0, 200);
        ProbeScreen* first = probe("first");
        manager->pushContext(first);
        ProbeScreen* asker = probe("asker");
        // bConfirmEscape makes Escape on this screen open a question box instead of closing the
        // screen at once.
        asker->bConfirmEscape = 1;
        manager->pushContext(asker);
        step();
        tapKey(1); // Escape
        step();
        // The box on top must be a ContextMessageBox, the same type the other tests build by hand.
        auto* box = dynamic_cast<ContextMessageBox*>(manager->getTop());
        ASSERT_NE(box, nullptr) << c.name;
        EXPECT_EQ(box->text, L"Are you sure?");
        MenuItemButton* button = c.bYes ? box->button1 : box->button2;
        ASSERT_NE(button, nullptr) << c.name;
        EXPECT_EQ(button->caption, c.bYes ? L"Yes" : L"No");
        if (c.bMouse) {
            // The mouse case presses and releases exactly on the button's position.
            click(button->position.x, button->position.y);
        } else if (c.bYes) {
            navigate({KEY_DOWN, KEY_RETURN});
        } else {
            // DOWN reaches Yes, the first button; RIGHT then moves on to No.
            navigate({KEY_DOWN, KEY_RIGHT, KEY_RETURN});
        }
        step();
        step();
        // Yes closes the asker as well as the box, leaving first on top; No closes only the box.
        EXPECT_EQ(manager->getTop(), c.bYes ? static_cast<Context*>(first) : asker) << c.name;
        manager.reset();
        take();
    }
}

TEST_F(ContextMessageBoxTest, WhenBothButtonsReportInOneFrameTheSecondAnswers)
{
    ContextMessageBox* box = open(L"Yes", L"No");
    // Both flags are set by hand, as if both buttons had been clicked in one frame; the second is
    // handled last, so its 1 is the answer left in the slot.
    box->button1->bClicked = true;
    box->button2->bClicked = true;
    step();
    EXPECT_EQ(answer, 1);
    EXPECT_FALSE(box->button1->bClicked || box->button2->bClicked) << "the flags are cleared";
}

TEST_F(ContextMessageBoxTest, TheScreenBelowIsDrawnButNotTicked)
{
    open(L"OK", L"");
    // After open's take, one frame records only the drawing of the screen below and no tick of it.
    step();
    EXPECT_EQ(take(), Lines({"render below"}));
}

struct MeasureCase {
    const char* name;
    std::wstring title;
    std::wstring text;
    std::wstring button2;
    float panelWidth;
    float panelHeight;
};

TEST_F(ContextMessageBoxTest, ThePanelIsMeasuredAroundTitleTextAndButtons)
{
    // Line height 20 (16 x 1.25); a button row adds 20 + 50 and a width of
    // 330; the panel is the contents plus 100 each way.
    const std::wstring longText(80, L'x');
    // The first line is 16 high and each further line adds 20, so four lines are 3 x 20 + 16 = 76.
    // One line of text gives 16 + 70 + 100 = 186 and two lines give 20 + 16 + 70 + 100 = 206. The
    // one-button row sets the width, 330 + 100 = 430, and a second button does not change it. Each
    // 80-letter word takes a line of its own, and that line's width gives 980.
    const MeasureCase cases[] = {
        {"short text, one button", L"", L"Really?", L"", 430.0f, 186.0f},
        {"two buttons", L"", L"Really?", L"No", 430.0f, 186.0f},
        {"a wide title", std::wstring(24, L'T'), L"Hi", L"", 508.0f, 230.0f},
        {"a long word is not broken", L"", longText + L" " + longText, L"", 980.0f, 206.0f},
    };
    for (const MeasureCase& c : cases) {
        ContextMessageBox box;
        box.title = c.title;
        box.text = c.text;
        box.button2Text = c.button2;
        box.layout();
        EXPECT_FLOAT_EQ(box.panelWidth, c.panelWidth) << c.name;
        EXPECT_FLOAT_EQ(box.panelHeight, c.panelHeight) << c.name;
        ASSERT_NE(box.panel, nullptr);
        // The panel's skin is sized to the same measured width and height.
        EXPECT_FLOAT_EQ(box.panel->pSkin->skinWidth, c.panelWidth) << c.name;
        EXPECT_FLOAT_EQ(box.panel->pSkin->skinHeight, c.panelHeight) << c.name;
    }
}

TEST_F(ContextMessageBoxTest, ALongTextWrapsIntoCentredColouredRunsAboveTheButtons)
{
    // 35 words of 5 letters: 60 units a word with its space, 9 or 10 to a
    // line. One word is red: its run is a text of its own.
    std::wstring text;
    // Word 3 is wrapped in colour marks, so its run is split off from the rest of its line.
    for (int i = 0; i < 35; ++i)
        text += i == 0 ? L"words" : (i == 3 ? L" \x1E{FF0000}words\x1E{000001}" : L" words");
    ContextMessageBox box;
    box.text = text;
    box.layout();
    std::vector<FadingText*> runs;
    // Every FadingText child is one run; runs on one line share a y.
    for (ChildIterator it(&box); !it.done; it.step())
        if (auto* t = dynamic_cast<FadingText*>(it.current))
            runs.push_back(t);
    std::vector<float> tops;
    // Distinct y values, in order, give the line tops.
    for (FadingText* t : runs)
        if (tops.empty() || tops.back() != t->position.y)
            tops.push_back(t->position.y);
    ASSERT_EQ(tops.size(), 4u) << "four lines";
    EXPECT_FLOAT_EQ(tops[0] - tops[1], 20.0f);
    // Contents 4 lines (76 high) + 70 for the button row; the cursor starts
    // at half of that.
    EXPECT_FLOAT_EQ(tops[0], 146.0f / 2);
    EXPECT_LE(runs.front()->position.x, -250.0f) << "a full line starts half its width left";
    bool bRed = false;
    for (FadingText* t : runs)
        bRed = bRed || (t->color == 0xFFFF0000 && t->text == L"words");
    EXPECT_TRUE(bRed) << "the coloured run keeps its colour";
    EXPECT_EQ(runs.front()->bShadow, 0);
    EXPECT_LT(box.button1->position.y, tops[3] - 20.0f) << "the button below the last line";
}

} // namespace
