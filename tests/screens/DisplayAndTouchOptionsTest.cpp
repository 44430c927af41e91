// Advanced display options (the video mode, the frame-rate limit, the
// display switches, applied once on closing) and the touch-screen options
// with their descriptions.
#include "OptionsFixture.h"
#include "engine/core/ChildIterator.h"
#include "engine/present/OvxGraphics.h"
#include "game/app/menu/MenuItemBack.h"
#include "game/app/menu/MenuItemCheckbox.h"
#include "game/screens/options/ContextAdvancedOptions.h"
#include "game/screens/options/ContextTouchscreen.h"
#include "game/screens/widgets/MenuItemSelector.h"

#include <utility>

namespace {

// This fixture works on the graphics service's video mode list and on the app's count of applied
// settings.
struct DisplayOptionsTest : OptionsFixture {
    // Replaces the service's mode list and its current size.
    void setModes(std::initializer_list<std::pair<int, int>> modes, int width, int height)
    {
        // The old modes are deleted first so that each case sees only its own list.
        graphics->modeList.deleteChildren();
        for (const auto& [w, h] : modes)
            graphics->addVideoMode(w, h);
        graphics->videoModeWidth = width;
        graphics->videoModeHeight = height;
    }
    // Counting applies lets a test tell a single apply on closing apart from none or several.
    int applied() const { return app->numSettingsApplied; }
};

TEST_F(DisplayOptionsTest, TheModeSelectorStartsOnTheCurrentSizeAndClosingAppliesOnceWhatWasChosen)
{
    // startIndex is the mode that matches the current size, or 0 if none does. From index 1 of two
    // modes, 3 presses stay on 800×600, and from index 0, one press chooses 640×480. If no mode
    // matched and nothing was pressed, or there are no modes at all, -1 × -1 is applied.
    struct Case {
        const char* name;
        std::initializer_list<std::pair<int, int>> modes;
        int width, height; // the current size
        int presses;       // on the increase arrow
        int32_t startIndex;
        int appliedWidth, appliedHeight;
    } cases[] = {
        {"unchanged: the current size", {{640, 480}, {800, 600}, {1024, 768}}, 800, 600, 0, 1, 800, 600},
        {"the next mode", {{640, 480}, {800, 600}, {1024, 768}}, 800, 600, 1, 1, 1024, 768},
        {"past the last mode", {{640, 480}, {800, 600}}, 800, 600, 3, 1, 800, 600},
        {"no mode of the current size, left alone", {{320, 240}, {640, 480}}, 800, 480, 0, 0, -1, -1},
        {"no mode of the current size, a mode chosen", {{320, 240}, {640, 480}}, 800, 480, 1, 0, 640, 480},
        {"no mode at all", {}, 800, 480, 1, 0, -1, -1},
    };
    // Each case reopens the screen, presses the increase arrow, then closes with Back. It checks
    // for exactly one apply carrying the size that was chosen.
    for (const Case& c : cases) {
        setModes(c.modes, c.width, c.height);
        auto* screen = open<ContextAdvancedOptions>();
        EXPECT_EQ(screen->videoModeIndex, c.startIndex) << c.name;
        EXPECT_EQ(screen->videoModeTexts.size(), c.modes.size()) << c.name;
        EXPECT_EQ(screen->videoModeItem->bDisabled, c.modes.size() == 0) << c.name;
        // With no modes the selector is disabled and its label is empty.
        if (c.modes.size() == 0)
            EXPECT_EQ(screen->videoModeItem->currentLabel(), L"") << c.name;
        else
            EXPECT_EQ(screen->videoModeItem->currentLabel(), screen->videoModeTexts[c.startIndex]) << c.name;
        // (104, 125) is the increase arrow of the mode selector.
        for (int i = 0; i < c.presses; ++i)
            clickAt(104, 125);
        const int before = applied();
        // Back at (-305, -200) closes the screen.
        clickAt(-305, -200);
        EXPECT_EQ(top(), nullptr) << c.name;
        EXPECT_EQ(applied(), before + 1) << c.name;
        EXPECT_EQ(app->lastAppliedWidth, c.appliedWidth) << c.name;
        EXPECT_EQ(app->lastAppliedHeight, c.appliedHeight) << c.name;
    }
    // The texts are the modes' own, in the service's order.
    setModes({{1024, 768}, {640, 480}}, 640, 480);
    auto* screen = open<ContextAdvancedOptions>();
    ASSERT_EQ(screen->videoModeTexts.size(), 2u);
    EXPECT_EQ(screen->videoModeTexts[0], L"640x480 (4:3)");
    EXPECT_EQ(screen->videoModeTexts[1], L"1024x768 (4:3)");
    // The starting index is 0, which is 640x480, the current size. Each text carries width x
    // height and the ratio, so 1024x768 also reads 4:3.
    EXPECT_EQ(screen->videoModeIndex, 0);
    // Escape applies too.
    const int before = applied();
    // Leaving with Escape counts one apply, the same as Back.
    escape();
    EXPECT_EQ(applied(), before + 1);
}

// The full-screen checkbox at (-103, 25) controls whether letterbox is enabled. The letterbox
// value itself is kept while its box is disabled.
TEST_F(DisplayOptionsTest, UncheckingFullScreenDisablesLetterboxInTheSameFrameAndKeepsItsValue)
{
    config().bFullScreen = true;
    config().bLetterbox = true;
    auto* screen = open<ContextAdvancedOptions>();
    EXPECT_FALSE(screen->letterboxItem->bDisabled);
    // Two frames pass with the pointer already over the box before the press, so the single step
    // after pressMouse is the press's own frame.
    movePointerTo(-103, 25);
    step();
    step();
    pressMouse(-103, 25);
    step(); // the frame of the press
    EXPECT_FALSE(config().bFullScreen);
    EXPECT_TRUE(screen->letterboxItem->bDisabled);
    releaseMouse();
    step();
    // The click lands on the disabled letterbox and changes nothing. Once full screen is back on,
    // the same click turns letterbox off.
    clickAt(103, 25);
    EXPECT_TRUE(config().bLetterbox) << "a disabled box does not toggle";
    clickAt(-103, 25);
    EXPECT_TRUE(config().bFullScreen);
    EXPECT_FALSE(screen->letterboxItem->bDisabled);
    clickAt(103, 25);
    EXPECT_FALSE(config().bLetterbox);
}

// Each checkbox holds a pointer to its GameConfiguration field, so comparing it with the field's
// address through the member pointer checks the binding without clicking.
TEST_F(DisplayOptionsTest, TheSwitchesWriteTheirSettingsAndMaximumFpsStepsByFive)
{
    auto* screen = open<ContextAdvancedOptions>();
    struct Switch {
        MenuItemCheckbox* item;
        bool GameConfiguration::*field;
        Vector3 at;
        const wchar_t* caption;
    } switches[] = {
        {screen->fullScreenItem, &GameConfiguration::bFullScreen, {-103, 25, 0}, L"Full screen"},
        {screen->letterboxItem, &GameConfiguration::bLetterbox, {103, 25, 0}, L"Letterbox"},
        {screen->vSyncItem, &GameConfiguration::bVSync, {-103, -25, 0}, L"V-Sync"},
        {screen->bilinearItem, &GameConfiguration::bBilinearFilter, {-103, -75, 0}, L"Bilinear filter"},
        {screen->showFpsItem, &GameConfiguration::bShowFps, {-103, -125, 0}, L"Show fps"},
    };
    // Left to right, the two checkbox columns stand at x = ±103, with captions on the left.
    for (const Switch& s : switches) {
        EXPECT_EQ(s.item->position, s.at) << s.caption;
        EXPECT_EQ(s.item->caption, s.caption);
        EXPECT_EQ(s.item->value, &(config().*s.field));
        EXPECT_EQ(s.item->captionLocation, MenuItem::CAPTION_LEFT);
    }
    // Clicks at x = ±104, y = 75 move maxFps by 5 within 25..125. So 100 gives 105 or 95, 25 and
    // 125 stay put at their ends, 120 gives 125 and 30 gives 25.
    struct Fps {
        int32_t start;
        float dx;
        int32_t after;
    } steps[] = {{100, 104, 105}, {100, -104, 95}, {25, -104, 25}, {125, 104, 125}, {120, 104, 125}, {30, -104, 25}};
    for (const Fps& f : steps) {
        config().maxFps = f.start;
        clickAt(f.dx, 75);
        EXPECT_EQ(config().maxFps, f.after) << f.start;
    }
    EXPECT_EQ(screen->maxFpsItem->minValue, 25);
    EXPECT_EQ(screen->maxFpsItem->maxValue, 125);
}

// Hebrew reads right to left, so the checkbox columns trade x, captions move to the right side and
// Back moves to x = 305.
TEST_F(DisplayOptionsTest, RightToLeftTheCheckboxColumnsSwap)
{
    language->setCurrentLanguage(HEBREW);
    auto* screen = open<ContextAdvancedOptions>();
    EXPECT_EQ(screen->fullScreenItem->position.x, 103.0f);
    EXPECT_EQ(screen->letterboxItem->position.x, -103.0f);
    EXPECT_EQ(screen->vSyncItem->position.x, 103.0f);
    EXPECT_EQ(screen->showFpsItem->position.x, 103.0f);
    EXPECT_EQ(screen->fullScreenItem->captionLocation, MenuItem::CAPTION_RIGHT);
    EXPECT_EQ(screen->backItem->position.x, 305.0f);
}

// SetUp opens the touchscreen page after the base fixture, so every test starts on it.
struct TouchscreenTest : OptionsFixture {
    ContextTouchscreen* screen = nullptr;

    void SetUp() override
    {
        OptionsFixture::SetUp();
        screen = open<ContextTouchscreen>();
    }
    // The description lines: those above y = 30 and those below.
    std::pair<std::wstring, std::wstring> shown() const
    {
        // Descriptions are blocks of FadingText lines. Lines above y = 30 make the upper text and
        // the rest the lower, each joined with '|' so that they compare directly with text(id).
        std::wstring upper, lower;
        for (ChildIterator block(screen->descriptions); !block.done; block.step())
            for (ChildIterator line(static_cast<OvxBase*>(block.current)); !line.done; line.step()) {
                auto* t = static_cast<FadingText*>(line.current);
                std::wstring& s = t->position.y > 30.0f ? upper : lower;
                // The separator goes only between lines, so a one-line text contains none.
                s += (s.empty() ? L"" : L"|") + t->text;
            }
        return {upper, lower};
    }
};

// With control method 1, the upper text is string 1685. Firing modes 0..3 show 1691 + mode below
// once updateDescriptions runs.
TEST_F(TouchscreenTest, TheDescriptionsFollowTheSettingsLineByLine)
{
    EXPECT_EQ(screen->title->text, L"Touchscreen");
    EXPECT_EQ(config().controlMethod, 1);
    EXPECT_EQ(shown().first, text(1685)) << "two lines: Drag";
    struct Case {
        int32_t mode;
        int textId;
    } cases[] = {{0, 1691}, {1, 1692}, {2, 1693}, {3, 1694}};
    for (const Case& c : cases) {
        config().firingMode = c.mode;
        screen->updateDescriptions();
        EXPECT_EQ(shown().second, text(c.textId)) << c.mode;
    }
    // Modes 1 and 2 share their text, so the loop above cannot tell them apart by text alone.
    EXPECT_EQ(text(1692), text(1693)) << "firing modes 1 and 2 read the same";
    EXPECT_NE(text(1685).find(L'|'), std::wstring::npos);
}

// The left arrow at (-104, 125) drops the control method from 1 to 0. The upper text becomes 1684
// during the press's own step.
TEST_F(TouchscreenTest, TouchReplacesTheUpperDescriptionInTheFrameOfTheClick)
{
    movePointerTo(-104, 125);
    step();
    step();
    pressMouse(-104, 125);
    step();
    EXPECT_EQ(config().controlMethod, 0);
    EXPECT_EQ(shown().first, text(1684));
    releaseMouse();
    step();
    // The firing mode rebuilds both, and shows its own text.
    clickAt(104, 0);
    // Raising the firing mode to 1 rebuilds both texts: the lower one reads 1692 and the upper one
    // stays 1684 for method 0.
    EXPECT_EQ(config().firingMode, 1);
    EXPECT_EQ(shown().second, text(1692));
    EXPECT_EQ(shown().first, text(1684));
}

// A sensitivity change must leave the description blocks in place, while a firing mode click must
// rebuild them.
TEST_F(TouchscreenTest, DraggingSensitivityLeavesTheDescriptionsAlone)
{
    // A mark on the blocks shown now: rebuilt blocks are new and unmarked
    // (and may reuse the old addresses).
    auto marked = [this] {
        OvxBase* first = static_cast<OvxBase*>(screen->descriptions->firstChild);
        return first && first->bDisabled;
    };
    // bDisabled is the mark, since a rebuilt block comes back with it unset.
    for (ChildIterator block(screen->descriptions); !block.done; block.step())
        static_cast<OvxBase*>(block.current)->bDisabled = true;
    // (104, -125) raises drag sensitivity to 2, whose label reads High.
    clickAt(104, -125);
    EXPECT_EQ(config().dragSensitivity, 2);
    EXPECT_EQ(screen->dragSensitivityItem->currentLabel(), L"High");
    EXPECT_TRUE(marked()) << "not rebuilt";
    clickAt(-104, 0); // the firing mode at its minimum still clicks
    EXPECT_EQ(config().firingMode, 0);
    EXPECT_FALSE(marked()) << "rebuilt";
}

} // namespace
