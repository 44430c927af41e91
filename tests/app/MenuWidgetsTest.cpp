// The display widgets: the framed label, the expanding button, the world
// map's pin and the message viewer.
#include "app/MenuFixture.h"
#include "engine/present/Skin.h"
#include "game/app/menu/ExpandingButton.h"
#include "game/app/menu/FramedLabel.h"
#include "game/app/menu/MessageViewer.h"
#include "game/app/menu/WorldMap.h"

#include <limits>

namespace {

// Adds nothing to MenuFixture; the widgets below are built and stepped through its manager,
// pointer and step helpers.
struct MenuWidgetsTest : MenuFixture {};

TEST_F(MenuWidgetsTest, ThePinFollowsTheDirectionAndStaysOnTheMapForAnyVector)
{
    // The map is 256 by 128 here, drawn at half size.
    struct Case {
        const char* name;
        Vector3 direction;
        float x, y; // of the pin, relative to the map
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The expected offsets follow x = longitude / π × 64 and y = latitude / π × 64, with longitude
    // 0 straight ahead: east is π/2, so x = 32, and behind is π, so x = 64. For (3, 4, 0),
    // normalised to (0.6, 0.8, 0), the longitude is that of east, so x = 32, and y = asin(0.8) / π
    // × 64 ≈ 18.9.
    const Case cases[] = {
        {"straight ahead: the centre", {0, 0, -1}, 0, 0},
        {"east: three quarters of the width", {1, 0, 0}, 32, 0},
        {"up: the top edge (its longitude is that of east)", {0, 1, 0}, 32, 32},
        {"down: the bottom edge", {0, -1, 0}, 32, -32},
        {"behind: the right edge", {0, 0, 1}, 64, 0},
        {"west: a quarter of the width", {-1, 0, 0}, -32, 0},
        {"a longer vector is normalised", {0, 5, 0}, 32, 32},
        {"so is a shorter one", {0.5f, 0, 0}, 32, 0},
        {"so is a slanted one", {3, 4, 0}, 32, std::asin(0.8f) / 3.1415927f * 64},
        {"nothing at all: the centre", {0, 0, 0}, 0, 0},
        {"not a number: the centre", {nan, 0, 0}, 0, 0},
    };
    // Every case reads the pin relative to (100, 50), the first two arguments, so the loop
    // subtracts them from the pin's position.
    WorldMap map(100, 50, 0, 1, 0.5f);
    // An assertion rather than an expectation, so a pin without a skin ends the test before the
    // position checks.
    ASSERT_NE(map.pin->pSkin, nullptr) << "pushpin:1";
    for (const Case& c : cases) {
        // All cases reuse one map, so the zero and NaN cases also show that an unusable vector
        // puts the pin back in the centre instead of leaving it where the case before set it.
        map.setPinDirection(c.direction);
        EXPECT_NEAR(map.pin->position.x - 100, c.x, 1e-3f) << c.name;
        EXPECT_NEAR(map.pin->position.y - 50, c.y, 1e-3f) << c.name;
    }
}

TEST_F(MenuWidgetsTest, AFramedLabelIsItsSize)
{
    // The last two arguments are expected to become the skin's width and height, and the position
    // to be kept exactly as given.
    FramedLabel label(Vector3(10, 20, 0), true, L"Career", 300, 120);
    EXPECT_EQ(label.pSkin->skinWidth, 300.0f);
    EXPECT_EQ(label.pSkin->skinHeight, 120.0f);
    EXPECT_EQ(label.position, Vector3(10, 20, 0));
}

TEST_F(MenuWidgetsTest, AnExpandingButtonOpensOnAPressOrAtOnceUnderKeyboardNavigation)
{
    struct Case {
        const char* name;
        int mode;
        bool bPress;
        bool bOpen;
    };
    const Case cases[] = {
        {"pointer mode, no press", ContextMenu::MODE_POINTER, false, false},
        {"pointer mode, a press on it", ContextMenu::MODE_POINTER, true, true},
        {"keyboard mode: open at once", ContextMenu::MODE_KEYBOARD, false, true},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh screen with bDeleteOnClose, so setting bFinished and stepping at
        // the end of the case removes and deletes it before the next one.
        auto* screen = new ContextMenu();
        screen->bDeleteOnClose = 1;
        manager->pushContext(screen);
        auto* button = new ExpandingButton(Vector3(0, 0, 0), L"Statistics", 300, false, 400);
        screen->addItem(button);
        // Closed, the 50-high button is centred at 125, so its top edge is at 150, the same as the
        // top of the 300-high open button centred at 0.
        EXPECT_EQ(button->position.y, 125.0f) << "closed: at the top of the open area";
        EXPECT_EQ(button->pSkin->skinHeight, 50.0f);
        auto* child = new ContextMenu(); // anything that counts its ticks would do
        button->addChild(child);
        // The navigation mode is shared by every menu, so each case puts it back to pointer mode
        // at its end.
        ContextMenu::menuNavigationMode = c.mode;
        // y 0 lies outside the closed button's band from 100 to 150, so hovering alone cannot open
        // it; the press at y 125 hits its centre.
        movePointerTo(0, 0); // below the closed button
        step();
        if (c.bPress) {
            pressMouse(0, 125);
            step();
            releaseMouse();
        }
        step();
        EXPECT_EQ(button->bExpanded, c.bOpen) << c.name;
        EXPECT_EQ(button->position.y, c.bOpen ? 0.0f : 125.0f) << c.name;
        EXPECT_EQ(button->pSkin->skinHeight, c.bOpen ? 300.0f : 50.0f) << c.name;
        screen->bFinished = 1;
        step();
        ContextMenu::menuNavigationMode = ContextMenu::MODE_POINTER;
    }
}

TEST_F(MenuWidgetsTest, AReceivedLineIsLoggedAndShownAsText)
{
    MessageViewer viewer;
    // The text holds printf specifiers; the test expects it to be stored, logged and drawn
    // literally.
    viewer.addMessage(L"%s%n%d");
    ASSERT_EQ(viewer.lines.size(), 1u);
    EXPECT_EQ(viewer.lines[0], L"%s%n%d");
    EXPECT_TRUE(logged(L"MessageViewer::addMessage(): > %s%n%d"));
    viewer.tick(0.0, 0.0);
    // There is no expectation here: drawing only has to get through the specifiers.
    viewer.render(); // drawn as it stands
}

TEST_F(MenuWidgetsTest, ALongMessageKeepsOnlyItsLastNineLines)
{
    // fontMedium: 10 units a glyph and a space of 1 (+1) between: a word of
    // 50 letters fills most of a 790-unit line, so two words never share one.
    MessageViewer viewer;
    std::wstring text;
    for (int i = 0; i < 12; ++i)
        text += (i ? L" " : L"") + std::wstring(50, static_cast<wchar_t>(L'a' + i));
    // Twelve words of 50 letters give twelve lines. Keeping the last nine drops the lines of 'a',
    // 'b' and 'c', so the first kept line is the 'd' word and the last is the 'l' word.
    viewer.addMessage(text);
    ASSERT_EQ(viewer.lines.size(), 9u);
    EXPECT_EQ(viewer.lines.front(), std::wstring(50, L'd'));
    EXPECT_EQ(viewer.lines.back(), std::wstring(50, L'l'));
}

TEST_F(MenuWidgetsTest, LinesFadeInTheLastSecondOfTheirDuration)
{
    MessageViewer viewer;
    // With a duration of 5 s, alpha stays 1 up to 4 s and then falls linearly to 0 at 5 s: at 4.5
    // s it is 5 − 4.5 = 0.5.
    viewer.fadeDuration = 5.0;
    viewer.addMessage(L"Hello");
    struct Case {
        double after; // seconds since the message
        float alpha;
    };
    const Case cases[] = {{0.0, 1.0f}, {3.9, 1.0f}, {4.0, 1.0f}, {4.5, 0.5f}, {5.0, 0.0f}, {7.0, 0.0f}};
    double at = 0.0;
    for (const Case& c : cases) {
        // The clock advances only by the difference from the previous case, so each after value
        // counts from the message.
        clock.advance(c.after - at);
        at = c.after;
        viewer.tick(0.0, 0.0);
        EXPECT_NEAR(viewer.alpha, c.alpha, 1e-4f) << c.after;
    }
    // A new message starts the display again at full alpha.
    viewer.addMessage(L"Again");
    viewer.tick(0.0, 0.0);
    EXPECT_EQ(viewer.alpha, 1.0f);
    viewer.fadeDuration = 0.0;
    clock.advance(100.0);
    viewer.tick(0.0, 0.0);
    EXPECT_EQ(viewer.alpha, 1.0f) << "0 never fades";
}

} // namespace
