// Menu screens: scoring and choosing navigation targets, the arrow keys and
// Return over scripted input, the shared navigation mode, the pointer a
// covered screen keeps, a display that refuses to warp the cursor, and the
// reading-direction layout values.
#include "app/MenuFixture.h"
#include "game/app/menu/MenuItemButton.h"
#include "lang/Language.h"

#include <functional>

namespace {

// Control codes for the fixture's setControl, tapKey and navigate; the three joystick codes sit at
// 256 and above, beyond every keyboard code used here.
constexpr int KEY_RETURN = 28;
constexpr int KEY_UP = 200;
constexpr int KEY_DOWN = 208;
constexpr int KEY_LEFT = 203;
constexpr int KEY_RIGHT = 205;
constexpr int JOY_UP = 256;
constexpr int JOY_RIGHT = 259;
constexpr int JOY_FIRE = 272;
// Language index given to setCurrentLanguage in the reading-direction test, where the layout
// values are expected to mirror under it.
constexpr int HEBREW = 6;

// A menu of buttons that runs `onClick` for the first clicked button it
// finds (and clears the flags).
struct TestMenu : ContextMenu {
    // Buttons in the order add created them; a button's index here is the number onClick receives,
    // so a test that destroys a button also erases it from this list.
    std::vector<MenuItemButton*> buttons;
    std::function<void(int)> onClick;
    // Counts every flag the scan clears, whether or not onClick is set.
    int clicks = 0;

    MenuItemButton* add(float x, float y)
    {
        auto* b = new MenuItemButton(Vector3(x, y, 0), L"Item", L"");
        buttons.push_back(b);
        addItem(b);
        return b;
    }
    void tickContents(double t, double d) override
    {
        // The scan comes after the base tick, so it reads the flags as they stand at the end of
        // that tick.
        ContextMenu::tickContents(t, d);
        for (size_t i = 0; i < buttons.size(); ++i) {
            if (!buttons[i]->bClicked)
                continue;
            // The flag is cleared before onClick runs, so each click counts once even when the
            // callback finishes this menu and pushes another.
            buttons[i]->bClicked = false;
            ++clicks;
            if (onClick)
                onClick(static_cast<int>(i));
        }
    }
};

struct ContextMenuTest : MenuFixture {
    // Builds a TestMenu with one button per pair, pushes it and steps once, so the menu has ticked
    // before the test inspects it.
    TestMenu* push(std::initializer_list<std::pair<float, float>> items)
    {
        auto* m = new TestMenu();
        m->bDeleteOnClose = 1;
        for (const auto& [x, y] : items)
            m->add(x, y);
        manager->pushContext(m);
        step();
        return m;
    }
    // The navigation point of an item placed at a world point: a quarter of
    // the 40-unit frame below it, in pointer coordinates.
    static Vector3 navPoint(float x, float y) { return Vector3(x + 400, y - 10 + 240, 0); }
    void pointerMode()
    {
        // The mode and its frame are static members shared by every menu, so a case that needs a
        // known starting mode sets them back by hand.
        ContextMenu::menuNavigationMode = ContextMenu::MODE_POINTER;
        ContextMenu::menuNavigationModeFrame = -1;
    }
};

TEST_F(ContextMenuTest, CandidatesScoreByNearnessAndAlignment)
{
    struct Case {
        const char* name;
        Vector3 point;
        int direction;
        float score; // < 0: never chosen
    };
    // The expected scores fit 256 times the alignment over the distance: 4 units straight right
    // gives 256 / 4 = 64, 32 units up gives 8, 64 units left gives 4, the left point judged for
    // NAV_RIGHT gives -4, and a point straight beside gives 0. A directional target closer than 4
    // units scores -1, while NAV_NEAREST accepts the start point itself and scores it 256.
    const Vector3 from(100, 100, 0);
    const Case cases[] = {
        {"4 units to the right qualifies", {104, 100, 0}, ContextMenu::NAV_RIGHT, 64.0f},
        {"3.9 units is where the pointer is", {103.9f, 100, 0}, ContextMenu::NAV_RIGHT, -1.0f},
        {"nearest has no minimum", {100, 100, 0}, ContextMenu::NAV_NEAREST, 256.0f},
        {"nearest by distance", {100, 164, 0}, ContextMenu::NAV_NEAREST, 4.0f},
        {"up is y growing", {100, 132, 0}, ContextMenu::NAV_UP, 8.0f},
        {"down from below", {100, 68, 0}, ContextMenu::NAV_DOWN, 8.0f},
        {"left", {36, 100, 0}, ContextMenu::NAV_LEFT, 4.0f},
        {"behind scores below zero", {36, 100, 0}, ContextMenu::NAV_RIGHT, -4.0f},
        {"beside scores zero", {100, 140, 0}, ContextMenu::NAV_RIGHT, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ContextMenu::scoreNavigationCandidate(from, c.point, c.direction), c.score, 1e-4f) << c.name;
}

TEST_F(ContextMenuTest, TargetsSkipHiddenAndOffScreenItemsAndTiesKeepTheFirst)
{
    TestMenu* m = push({{-100, 0}, {100, 0}, {0, 100}, {0, 600}});
    // In pointer coordinates the items sit at (300, 230), (500, 230), (400, 330) and (400, 830).
    // From (400, 230), DOWN means a smaller y and no item lies there, so the search returns its
    // own start point.
    const Vector3 centre(400, 230, 0);
    EXPECT_PRED2(nearPoint, m->findNavigationTarget(centre, ContextMenu::NAV_DOWN), centre) << "nothing below";
    // From (400, 330) the two side items are each 100 across and 100 down, an equal score, and the
    // item at (400, 330) is under 4 units away, so it is not a candidate.
    EXPECT_PRED2(nearPoint, m->findNavigationTarget(Vector3(400, 330, 0), ContextMenu::NAV_DOWN), navPoint(-100, 0))
        << "two at the same score: the first registered";
    m->buttons[0]->bHidden = true;
    EXPECT_PRED2(nearPoint, m->findNavigationTarget(Vector3(400, 330, 0), ContextMenu::NAV_DOWN), navPoint(100, 0));
    // Only (400, 830) lies above, and it is beyond the screen, so UP also returns the start point.
    EXPECT_PRED2(nearPoint, m->findNavigationTarget(Vector3(400, 330, 0), ContextMenu::NAV_UP), Vector3(400, 330, 0))
        << "an item above the screen is out of reach";
    // The button is erased from the list as well, so the TestMenu scan never reads it after it is
    // destroyed; the step lets the menu drop the dead item.
    m->buttons[1]->destroy();
    m->buttons.erase(m->buttons.begin() + 1);
    step();
    EXPECT_PRED2(nearPoint, m->findNavigationTarget(Vector3(400, 330, 0), ContextMenu::NAV_DOWN), Vector3(400, 330, 0))
        << "a dead item drops out";
}

TEST_F(ContextMenuTest, WithSeveralArrowsInOneFrameTheLastOfUpDownLeftRightWins)
{
    struct Case {
        const char* name;
        std::vector<int> keys;
        Vector3 to;
    };
    // The order the keys are set in does not matter: "left and down" lands on the left item. Each
    // frame the directions are checked up, down, left, right and the last one held wins, so right
    // beats left, left beats down and down beats up; the joystick directions share those checks.
    const Case cases[] = {
        {"up", {KEY_UP}, navPoint(0, 100)},
        {"up and down", {KEY_UP, KEY_DOWN}, navPoint(0, -100)},
        {"left and down", {KEY_LEFT, KEY_DOWN}, navPoint(-200, 0)},
        {"right, up and left", {KEY_RIGHT, KEY_UP, KEY_LEFT}, navPoint(200, 0)},
        {"all four", {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT}, navPoint(200, 0)},
        {"the joystick", {JOY_UP}, navPoint(0, 100)},
        {"the joystick and an arrow", {JOY_RIGHT, KEY_DOWN}, navPoint(200, 0)},
    };
    push({{0, 100}, {0, -100}, {-200, 0}, {200, 0}});
    for (const Case& c : cases) {
        pointerMode();
        // Moving to 1 and back to 0, a frame each, starts every case with the pointer at the world
        // origin, between the four items.
        movePointerTo(1, 0);
        step();
        movePointerTo(0, 0);
        step();
        for (int k : c.keys)
            setControl(k, true);
        step();
        for (int k : c.keys)
            setControl(k, false);
        EXPECT_PRED2(nearPoint, input->pointer, c.to) << c.name;
        EXPECT_EQ(ContextMenu::menuNavigationMode, ContextMenu::MODE_KEYBOARD) << c.name;
        // A frame with every control released, so the next case does not begin with keys still
        // held.
        step();
    }
}

TEST_F(ContextMenuTest, ArrowsRestInTheFrameOfAModeChangeAndTheNext)
{
    push({{0, 100}, {0, -100}});
    tapKey(KEY_UP); // the change of mode; the step still counts
    EXPECT_PRED2(nearPoint, input->pointer, navPoint(0, 100));
    // A second arrow in the frame right after the change leaves the pointer where it was; only
    // after one more step does DOWN move it to the lower item.
    tapKey(KEY_DOWN);
    EXPECT_PRED2(nearPoint, input->pointer, navPoint(0, 100)) << "the frame after the change";
    step();
    tapKey(KEY_DOWN);
    EXPECT_PRED2(nearPoint, input->pointer, navPoint(0, -100));
    EXPECT_TRUE(logged(L"ContextMenu::setMenuNavigationMode(): Setting menu navigation mode to 2"));
}

TEST_F(ContextMenuTest, MovingTheMouseMoreThanTwoUnitsGivesNavigationBackToThePointer)
{
    push({{0, 100}});
    // A move of 2 units keeps keyboard mode and a move of 3 gives navigation back to the pointer,
    // so the threshold lies between them.
    for (int dx : {2, 3}) {
        tapKey(KEY_UP);
        step();
        ASSERT_EQ(ContextMenu::menuNavigationMode, ContextMenu::MODE_KEYBOARD);
        // pointerInWorld is read after the UP tap, so the move is measured from the item the keys
        // placed the pointer on.
        movePointerTo(pointerInWorld().x + static_cast<float>(dx), pointerInWorld().y);
        step();
        EXPECT_EQ(ContextMenu::menuNavigationMode, dx > 2 ? ContextMenu::MODE_POINTER : ContextMenu::MODE_KEYBOARD)
            << dx;
        step();
    }
}

TEST_F(ContextMenuTest, ReturnClicksTheItemUnderThePointerOnRelease)
{
    TestMenu* m = push({{0, 100}});
    // The UP tap puts the pointer on the only item, so Return has a button under it.
    tapKey(KEY_UP);
    step();
    keyboard->setKey(KEY_RETURN, true);
    step();
    step();
    EXPECT_EQ(m->clicks, 0) << "not while it is held";
    keyboard->setKey(KEY_RETURN, false);
    step();
    step();
    EXPECT_EQ(m->clicks, 1);
    // The joystick's first button does the same.
    setControl(JOY_FIRE, true);
    step();
    setControl(JOY_FIRE, false);
    step();
    step();
    EXPECT_EQ(m->clicks, 2);
}

TEST_F(ContextMenuTest, ReturnOnAScreenThatClosesAndOpensAnotherNeverClicksOnTheNewOne)
{
    // The first screen's button opens a second screen with a button in the
    // same place: the click that opened it must not click again there.
    TestMenu* first = push({{0, 100}});
    TestMenu* second = nullptr;
    // Runs inside first's tick: it finishes first and pushes second with a button at the same
    // place, so a repeat of the Return click would land on second.
    first->onClick = [&](int) {
        first->bFinished = 1;
        second = new TestMenu();
        second->add(0, 100);
        manager->pushContext(second);
    };
    navigate({KEY_UP, KEY_RETURN});
    ASSERT_NE(second, nullptr);
    step();
    step();
    // Two steps let the finished screen go and second become the top.
    EXPECT_EQ(manager->getTop(), second);
    EXPECT_EQ(second->clicks, 0);

    // Return goes down on one screen and comes up on the next.
    TestMenu* third = push({{0, 100}});
    // Return goes down while third is on top; third finishes one frame later, and the release
    // comes up while second is on top again.
    keyboard->setKey(KEY_RETURN, true);
    step();
    third->bFinished = 1;
    step();
    ASSERT_EQ(manager->getTop(), second);
    keyboard->setKey(KEY_RETURN, false);
    step();
    step();
    EXPECT_EQ(second->clicks, 0) << "the latch was cleared when the screen came back";

    // Return goes down on a screen, another covers it and goes, and Return
    // comes up on the first.
    keyboard->setKey(KEY_RETURN, true);
    // This time the press happens on second itself, before cover is pushed over it and finishes.
    step();
    TestMenu* cover = push({{0, -150}});
    cover->bFinished = 1;
    step();
    ASSERT_EQ(manager->getTop(), second);
    keyboard->setKey(KEY_RETURN, false);
    step();
    step();
    EXPECT_EQ(second->clicks, 0) << "a press before the cover clicks nothing after it";
}

TEST_F(ContextMenuTest, ACoveredScreenGetsItsPointerBackWhenUncovered)
{
    push({{-200, 0}, {200, 0}});
    // RIGHT puts the pointer on the item at (200, 0); the cover then moves it to its own item, and
    // once the cover finishes the pointer must return to (200, 0) rather than stay on the cover's
    // spot.
    navigate({KEY_RIGHT});
    ASSERT_PRED2(nearPoint, input->pointer, navPoint(200, 0));
    TestMenu* cover = push({{0, -150}});
    step();
    EXPECT_PRED2(nearPoint, input->pointer, navPoint(0, -150)) << "the new screen puts it on its nearest item";
    cover->bFinished = 1;
    step();
    step();
    EXPECT_PRED2(nearPoint, input->pointer, navPoint(200, 0));
}

TEST_F(ContextMenuTest, TheKeysMoveThePointerAndClickWhereTheDisplayRefusesToWarpTheCursor)
{
    for (bool bWarp : {true, false}) {
        // A fresh manager and pointer mode on each pass, so the second pass starts without the
        // first pass's screens or navigation mode.
        manager = std::make_unique<ContextManager>();
        pointerMode();
        // With warping refused, the pointer positions below must still follow the keys and the
        // Return click must still land on the button they reached.
        window.bWarpAllowed = bWarp;
        movePointerTo(0, 50);
        step();
        TestMenu* m = push({{-200, 0}, {200, 0}});
        int clicked = -1;
        m->onClick = [&](int i) { clicked = i; };
        navigate({KEY_DOWN});
        EXPECT_PRED2(nearPoint, input->pointer, navPoint(-200, 0)) << bWarp;
        navigate({KEY_RIGHT});
        EXPECT_PRED2(nearPoint, input->pointer, navPoint(200, 0)) << bWarp;
        // LEFT and Return in one sequence: the pointer moves back first, so the click lands on
        // button 0.
        navigate({KEY_LEFT, KEY_RETURN});
        EXPECT_PRED2(nearPoint, input->pointer, navPoint(-200, 0)) << bWarp;
        EXPECT_EQ(clicked, 0) << bWarp;
        EXPECT_EQ(m->clicks, 1) << bWarp;
    }
    window.bWarpAllowed = true;
}

TEST_F(ContextMenuTest, AScreenBuiltInARightToLeftLanguageMirrorsAndTheNextLeftToRightOneRestores)
{
    struct Case {
        int language;
        float sign;
        int alignStart, alignEndVCentre, anchorStart, anchorEnd;
        float itemX;
        int captionLocation;
    };
    const Case cases[] = {
        {HEBREW, -1.0f, 8, 18, 6, 4, -120.0f, 6},
        {0, 1.0f, 2, 24, 4, 6, 120.0f, 4},
    };
    for (const Case& c : cases) {
        language->setCurrentLanguage(c.language);
        // Building the menu is what loads the current language's direction into the static values,
        // which the MenuItem built next reads: under the mirrored sign its x of 120 becomes -120
        // and its caption location changes from 4 to 6.
        TestMenu menu;
        EXPECT_EQ(ContextMenu::readingSign, c.sign) << c.language;
        EXPECT_EQ(ContextMenu::readingSignInt, static_cast<int>(c.sign)) << c.language;
        EXPECT_EQ(ContextMenu::alignStart, c.alignStart) << c.language;
        EXPECT_EQ(ContextMenu::alignEndVCentre, c.alignEndVCentre) << c.language;
        EXPECT_EQ(ContextMenu::anchorStart, c.anchorStart) << c.language;
        EXPECT_EQ(ContextMenu::anchorEnd, c.anchorEnd) << c.language;
        MenuItem item(Vector3(120, 50, 0), L"Caption", L"");
        EXPECT_EQ(item.position.x, c.itemX) << c.language;
        EXPECT_EQ(item.captionLocation, c.captionLocation) << c.language;
    }
    // Called directly with 2 after the left-to-right case, so the values that case left must be
    // unchanged.
    ContextMenu::setReadingDirection(2);
    EXPECT_EQ(ContextMenu::alignStart, 2) << "any other value leaves them";
}

TEST_F(ContextMenuTest, TheLayoutValuesFollowTheLogicalScreen)
{
    // Read straight after construction, with no item added and no frame stepped, so these are the
    // values a new menu starts from.
    TestMenu menu;
    EXPECT_EQ(menu.rightColumnX, 385);
    EXPECT_EQ(menu.topRowY, 200);
    EXPECT_EQ(menu.rememberedPointer, Vector3(400, 480, 0));
}

} // namespace
