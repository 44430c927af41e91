// The question box over the screen tree: its answer slot, its buttons by
// keyboard and pointer, and what closes it.
#include "app/ScreenFixture.h"
#include "engine/core/ChildIterator.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/FadingText.h"
#include "engine/present/FontQuad.h"
#include "engine/present/MultiLineText.h"
#include "game/app/ContextMessageBox.h"
#include "present/GlyphPage.h"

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

// The fonts the box measures with: every glyph of "fontMedium" is 10 by 16
// pixels and of "fontLarge" (ASCII only) 16 by 24, one pixel apart.
struct MeasuredBoxTest : ScreenFixture {
    ResourceManager resources;
    std::vector<std::unique_ptr<Texture>> pages;
    std::vector<std::unique_ptr<FontQuad>> fonts;

    void SetUp() override
    {
        ScreenFixture::SetUp();
        engine.pResourceManager = &resources;
        addFont(L"fontMedium", 256, 10, 16);
        addFont(L"fontLarge", 128, 16, 24);
    }
    void TearDown() override
    {
        engine.pResourceManager = nullptr;
        ScreenFixture::TearDown();
    }
    void addFont(const wchar_t* name, size_t glyphs, int w, int h)
    {
        pages.push_back(makeGlyphPage(std::vector<std::pair<int, int>>(glyphs, {w, h})));
        fonts.push_back(std::make_unique<FontQuad>());
        fonts.back()->addSourceTexture(pages.back().get(), 0);
        resources.addResource(fonts.back().get(), name);
    }
};

struct MeasureCase {
    const char* name;
    std::wstring title;
    std::wstring text;
    std::wstring button2;
    float panelWidth;
    float panelHeight;
};

TEST_F(MeasuredBoxTest, ThePanelIsMeasuredAroundTitleTextAndButtons)
{
    // Line height 20 (16 x 1.25); a button row adds 20 + 50 and a width of
    // 330; the panel is the contents plus 100 each way.
    const std::wstring longText(80, L'x');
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
    }
}

TEST_F(MeasuredBoxTest, ALongTextWrapsIntoCentredLinesAboveTheButtons)
{
    // 35 words of 5 letters: 60 units a word with its space, 9 or 10 to a
    // line.
    std::wstring text;
    for (int i = 0; i < 35; ++i)
        text += i ? L" words" : L"words";
    ContextMessageBox box;
    box.text = text;
    box.layout();
    MultiLineText* block = nullptr;
    for (ChildIterator it(&box); !it.done; it.step())
        if (auto* b = dynamic_cast<MultiLineText*>(it.current))
            block = b;
    ASSERT_NE(block, nullptr);
    EXPECT_LE(block->width, ContextMessageBox::WRAP_WIDTH);
    std::vector<float> lefts, tops;
    for (ChildIterator it(block); !it.done; it.step()) {
        auto* line = static_cast<FadingText*>(it.current);
        lefts.push_back(line->position.x);
        tops.push_back(line->position.y);
    }
    ASSERT_EQ(lefts.size(), 4u) << "four lines";
    EXPECT_FLOAT_EQ(lefts[0], -std::trunc(block->width / 2)) << "a full line is centred";
    EXPECT_GT(lefts[3], lefts[0]) << "the short last line too";
    EXPECT_FLOAT_EQ(tops[0] - tops[1], 20.0f);
    // Contents 4 lines (76 high) + 70 for the button row: the box is a
    // square of the width.
    EXPECT_FLOAT_EQ(tops[0], 146.0f / 2);
    EXPECT_LT(box.buttonCentre[0].y, tops[3] - 20.0f) << "the button below the last line";
}

} // namespace

