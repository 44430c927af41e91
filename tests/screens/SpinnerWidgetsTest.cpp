// The spinner and its variants (selector, volume bar), the on-screen key
// and the themed frames.
#include "app/MenuFixture.h"
#include "engine/present/NinePatchFrame.h"
#include "game/app/GlobalGame.h"
#include "game/screens/widgets/MenuItemCharKey.h"
#include "game/screens/widgets/MenuItemSelector.h"
#include "game/screens/widgets/MenuItemSpinner.h"
#include "game/screens/widgets/MenuItemVolumeBar.h"
#include "game/screens/widgets/ThemedWidget.h"

namespace {

// Language index the tests pair with reading direction 1, right to left.
constexpr int HEBREW = 6;
// Label base passed to MenuItemSelector; the last check of the selector test expects value 1 of an
// on/off selector to read the language's string at OFF + 1.
constexpr int OFF = 449;

// Fixture with an empty ContextMenu pushed and ticked once in SetUp, which each test adds its
// items to.
struct SpinnerTest : MenuFixture {
    ContextMenu* screen = nullptr;

    void SetUp() override
    {
        MenuFixture::SetUp();
        screen = new ContextMenu();
        screen->bDeleteOnClose = 1;
        manager->pushContext(screen);
        step();
    }
    void TearDown() override
    {
        // Tests switch the language and reading direction; both go back to 0 here so later tests
        // start left to right in the first language.
        language->setCurrentLanguage(0);
        ContextMenu::setReadingDirection(0);
        MenuFixture::TearDown();
    }
    // A press and release at a point of the screen's world.
    void pressAt(float x, float y)
    {
        // Two frames after the move, then one frame after the press and one after the release, so
        // the item sees the pointer over it before the button goes down.
        movePointerTo(x, y);
        step();
        step();
        pressMouse(x, y);
        step();
        releaseMouse();
        step();
    }
    template <class T> T* add(T* item)
    {
        // The frame after addItem lets the screen take the item in before it is pressed or
        // measured.
        screen->addItem(item);
        step();
        return item;
    }
};

TEST_F(SpinnerTest, ArrowsStepClampAndAlwaysClick)
{
    // The frame is 256 wide: the press points stand at x = -104 and 104.
    struct Case {
        const char* name;
        int language;
        int32_t min, max, step, start;
        float pressX;
        int32_t after;
    } cases[] = {
        {"increase", 0, 0, 24, 5, 10, 104, 15},
        {"overshoot clamps", 0, 0, 24, 5, 22, 104, 24},
        {"decrease", 0, 0, 24, 5, 10, -104, 5},
        {"decrease at the minimum keeps it", 0, 0, 24, 5, 0, -104, 0},
        {"the middle only clicks", 0, 0, 24, 5, 10, 0, 10},
        {"right to left: the left point raises", HEBREW, 0, 24, 1, 10, -104, 11},
        {"right to left: the right point lowers", HEBREW, 0, 24, 1, 10, 104, 9},
    };
    for (const Case& c : cases) {
        // Language and direction are set before the spinner is built, so it is created in the
        // case's reading direction.
        language->setCurrentLanguage(c.language);
        ContextMenu::setReadingDirection(c.language == HEBREW ? 1 : 0);
        // The spinner writes through a pointer to this local, so at the end of the iteration it is
        // marked dead and a frame run before value leaves scope.
        int32_t value = c.start;
        auto* item = add(new MenuItemSpinner(Vector3(0, 0, 0), &value, c.min, c.max, c.step, L"", L""));
        ASSERT_EQ(item->frameWidth(), 256.0f) << c.name;
        pressAt(c.pressX, 0);
        EXPECT_EQ(value, c.after) << c.name;
        EXPECT_TRUE(item->bClicked) << c.name;
        item->bDead = true;
        step();
    }
}

TEST_F(SpinnerTest, ArrowsShowWhereTheValueCanStillMoveAndReverseRightToLeft)
{
    struct Case {
        int language;
        int32_t min, max, value;
        bool bLeft, bRight;
    } cases[] = {
        {0, 0, 24, 0, false, true},     {0, 0, 24, 24, true, false},     {0, 0, 24, 10, true, true},
        {0, 3, 3, 3, false, false},     {HEBREW, 0, 24, 0, true, false}, {HEBREW, 0, 24, 24, false, true},
    };
    for (const Case& c : cases) {
        ContextMenu::setReadingDirection(c.language == HEBREW ? 1 : 0);
        int32_t value = c.value;
        MenuItemSpinner item(Vector3(0, 0, 0), &value, c.min, c.max, 1, L"", L"");
        EXPECT_EQ(item.leftArrowShown(), c.bLeft) << c.language << " " << c.value;
        EXPECT_EQ(item.rightArrowShown(), c.bRight) << c.language << " " << c.value;
    }
}

TEST_F(SpinnerTest, NavigationStopsOnBothArrows)
{
    int32_t value = 3;
    auto* item = add(new MenuItemSpinner(Vector3(0, 50, 0), &value, 0, 24, 1, L"", L""));
    Vector3 p;
    // Points 0 and 1 lie 104 either side of 400, where the item's x 0 sits in these coordinates;
    // index 2 yields (-1, -1, -1).
    item->getNavigationPoint(p, 0);
    EXPECT_NEAR(p.x, 400.0f - 104.0f, 1.0f);
    item->getNavigationPoint(p, 1);
    EXPECT_NEAR(p.x, 400.0f + 104.0f, 1.0f);
    item->getNavigationPoint(p, 2);
    EXPECT_EQ(p, Vector3(-1, -1, -1));
}

TEST_F(SpinnerTest, SelectorLabelsFollowTheLanguageAndShowNothingOutOfRange)
{
    const std::vector<std::wstring> modes = {L"640x480", L"800x600"};
    struct Case {
        const char* name;
        bool bList;
        int32_t min, max, value;
        std::wstring label;
    } cases[] = {
        {"Off", false, 0, 1, 0, L"Off"},
        {"On", false, 0, 1, 1, L"On"},
        {"below the range", false, 0, 1, -1, L""},
        {"above the range", false, 0, 1, 2, L""},
        {"a list entry", true, 0, 1, 1, L"800x600"},
        {"a range longer than the list", true, 0, 5, 2, L""},
        {"a negative value in range", true, -3, 1, -2, L""},
    };
    for (const Case& c : cases) {
        int32_t value = c.value;
        MenuItemSelector item = c.bList ? MenuItemSelector(Vector3(), &value, c.min, c.max, &modes, L"", L"")
                                        : MenuItemSelector(Vector3(), &value, c.min, c.max, OFF, L"", L"");
        EXPECT_EQ(item.currentLabel(), c.label) << c.name;
        // A selector steps by 1 whichever constructor built it.
        EXPECT_EQ(item.step, 1);
    }
    int32_t value = 1;
    MenuItemSelector onOff(Vector3(), &value, 0, 1, OFF, L"", L"");
    // The language changes after the selector is built, yet the label follows it: the text is
    // looked up when asked for.
    language->setCurrentLanguage(1);
    EXPECT_EQ(onOff.currentLabel(), language->getString(OFF + 1)) << "the current language's text";
}

TEST_F(SpinnerTest, ASelectorStepsWithinItsRange)
{
    int32_t value = 0;
    auto* item = add(new MenuItemSelector(Vector3(0, 0, 0), &value, 0, 1, OFF, L"", L""));
    // From 0 one press on the right point gives On; the second press at max 1 leaves the value at
    // 1.
    pressAt(104, 0);
    EXPECT_EQ(item->currentLabel(), L"On");
    pressAt(104, 0);
    EXPECT_EQ(value, 1);
}

TEST_F(SpinnerTest, TheVolumeBarsStrokesSpanFromMinus84To77AndMirror)
{
    // Stroke 0 lies at -84 and stroke 23 at 77; mirroring negates both, so 0 goes to 84 and 23 to
    // -77.
    EXPECT_EQ(MenuItemVolumeBar::strokeX(0, false), -84.0f);
    EXPECT_EQ(MenuItemVolumeBar::strokeX(23, false), 77.0f);
    EXPECT_EQ(MenuItemVolumeBar::strokeX(0, true), 84.0f);
    EXPECT_EQ(MenuItemVolumeBar::strokeX(23, true), -77.0f);
}

TEST_F(SpinnerTest, EachVolumeClickAppliesTheSettingsOnce)
{
    // The bar reaches the config through global, so a GlobalGame is put there for this test and
    // removed at its end.
    GlobalGame app;
    global = &app;
    int32_t value = 24;
    auto* item = add(new MenuItemVolumeBar(Vector3(0, 0, 0), &value, 0, 24, L"", L""));
    const double before = engine.timer.interval;
    // maxFps is picked by the timer's interval, 25 when it is already 0.02 and 50 otherwise, so
    // the config differs from what the timer held and the final equality shows the click applied
    // it.
    app.config.maxFps = before == 0.02 ? 25 : 50;
    pressAt(104, 0); // at the maximum: no change, still applied
    EXPECT_EQ(value, 24);
    EXPECT_TRUE(item->bClicked);
    EXPECT_DOUBLE_EQ(engine.timer.interval, app.config.getFramePeriod());
    global = nullptr;
}

TEST_F(SpinnerTest, AnOnScreenKeyTypesItsCharacter)
{
    // Space, backspace and a letter: each key writes its own character into the slot and marks
    // itself clicked.
    for (wchar_t c : {L' ', L'\b', L'Q'}) {
        wchar_t slot = 0;
        auto* key = add(new MenuItemCharKey(Vector3(0, 0, 0), &slot, c, L"", L""));
        key->onClick();
        EXPECT_EQ(slot, c);
        EXPECT_TRUE(key->bClicked);
        key->bDead = true;
        step();
    }
}

TEST_F(SpinnerTest, StyleSkinsMakeThreeFramesAndAShortSheetIsAnErrorNamingIt)
{
    // Frames take skins 1, 0 and 2 of the sheet in that order and copy the widget's insets; a
    // sheet of two skins is fatal with a report naming the sheet.
    ThemedWidget w;
    w.insetLeft = 5;
    w.insetTop = 6;
    auto* sheet = resources.find(false, L"gui-game-button");
    ASSERT_NE(sheet, nullptr);
    w.applyStyleSkins(sheet);
    const auto& skins = dynamic_cast<Texture*>(sheet)->skins;
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(w.frames[i], nullptr);
        EXPECT_EQ(w.frames[i]->insetLeft, 5);
        EXPECT_EQ(w.frames[i]->insetTop, 6);
    }
    EXPECT_EQ(static_cast<Skin*>(w.frames[0]->pSource), skins[1]);
    EXPECT_EQ(static_cast<Skin*>(w.frames[1]->pSource), skins[0]);
    EXPECT_EQ(static_cast<Skin*>(w.frames[2]->pSource), skins[2]);
    w.applyStyleSkins(sheet); // again: the old frames go

    addSheet(L"shortStyle", 2, 32, 32);
    const std::wstring report = expectFatal([&] { w.applyStyleSkins(resources.find(false, L"shortStyle")); });
    EXPECT_NE(report.find(L"shortStyle"), std::wstring::npos) << report;
}

} // namespace
