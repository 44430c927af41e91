// The medal board, its icons, and the medal strip with its drag and fling.
#include "screens/CareerFixture.h"

#include "engine/core/ChildIterator.h"
#include "engine/present/Camera.h"
#include "engine/present/FadingText.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/menu/MenuItemBack.h"
#include "game/app/menu/MenuItemButton.h"
#include "game/screens/career/CareerText.h"
#include "game/screens/career/ContextCareerMedals.h"
#include "game/screens/career/MedalIcon.h"
#include "game/screens/career/MedalPanel.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Checks the medal board (ContextCareerMedals), its MedalIcons and the medal strip
// (ContextMedalDetails) on top of CareerFixture. Each test opens a screen on the manager, drives
// time with wait or settle and the pointer with clickAt or dragBy, then reads positions, colours,
// scales and the scroller. copiesOf gathers the Renderable nodes that ChildIterator yields under a
// node, leaving out FadingText, and the tests treat these as the drawn copies of a medal.
// ContextMedalDetails::flingVelocity is static, so a fling carries over from one strip to the
// next. The fixture zeroes it in SetUp, and one test relies on it surviving a close and reopen.
std::vector<Renderable*> copiesOf(OvxBase& node)
{
    std::vector<Renderable*> out;
    for (ChildIterator it(&node); !it.done; it.step())
        if (auto* r = dynamic_cast<Renderable*>(it.current); r && !dynamic_cast<FadingText*>(r))
            out.push_back(r);
    return out;
}

using CareerMedalsTest = CareerFixture;

TEST_F(CareerMedalsTest, TheBoardMakesItsIconsInItsOrderWithYShrunk)
{
    auto* board = open<ContextCareerMedals>();
    std::vector<int> ids;
    for (ChildIterator it(board); !it.done; it.step())
        if (auto* icon = dynamic_cast<MedalIcon*>(it.current))
            ids.push_back(icon->medalId);
    // The board's child order is not id order: 12, 13 and 14 come first, then 0 to 5, then 7, 8,
    // 6, 10, 9 and 11.
    EXPECT_EQ(ids, (std::vector<int>{12, 13, 14, 0, 1, 2, 3, 4, 5, 7, 8, 6, 10, 9, 11}));
    struct Case {
        int id;
        float x, y;
    } cases[] = {{0, -320, -80}, {2, 180, 176}, {8, -180, 192}, {11, 0, -72}, {14, 0, 96}};
    for (const Case& c : cases) {
        EXPECT_EQ(board->iconOf(c.id)->position, Vector3(c.x, c.y, 0)) << c.id;
        // Names are string 785 + id and hints are 800 + id, so medal 14 uses strings 799 and 814.
        EXPECT_EQ(board->iconOf(c.id)->name, language->getString(785 + c.id));
        EXPECT_EQ(board->iconOf(c.id)->hint, language->getString(800 + c.id));
    }
    // The board has ids 0 to 14 only, so iconOf returns null for 15.
    EXPECT_EQ(board->iconOf(15), nullptr);
    EXPECT_EQ(board->title->text, L"Career Medals");
    EXPECT_EQ(board->title->scale.x, 1.0f) << "a title that fits keeps its size";
}

TEST_F(CareerMedalsTest, CountsShowASilhouetteOneCopyOrAStackWithTheCount)
{
    struct Case {
        int count;
        size_t copies;
        std::wstring countText;
    } cases[] = {{0, 1, L""}, {1, 1, L""}, {2, 2, L"\x0c 2"}, {7, 3, L"\x0c 7"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        MedalIcon icon(3, Vector3(0, 0, 0), c.count);
        const std::vector<Renderable*> copies = copiesOf(icon);
        ASSERT_EQ(copies.size(), c.copies);
        EXPECT_EQ(icon.countText(), c.countText);
        // A count of 0 is skipped here because its single copy fades over time, which the next
        // test covers.
        if (c.count == 0)
            continue;
        // Back to front: copy n-1 first, the full-size copy 0 last.
        const float unit = icon.radius * 0.25f;
        const Vector3 offsets[3] = {{0, 0, 0}, {unit, -unit, 0}, {-unit, -0.5f * unit, 0}};
        const uint32_t greys[3] = {0xFFFFFFFF, 0xFFB2B2B2, 0xFF666666};
        for (size_t i = 0; i < copies.size(); ++i) {
            const Renderable& copy = *copies[copies.size() - 1 - i];
            EXPECT_EQ(copy.scale.x, 1.0f - 0.25f * static_cast<float>(i)) << i;
            EXPECT_EQ(copy.color, greys[i]) << i;
            EXPECT_EQ(copy.position, offsets[i]) << i;
        }
    }
}

TEST_F(CareerMedalsTest, AMedalNeverWonDarkensIntoASilhouetteOverHalfASecond)
{
    profile->medals[5] = 0;
    profile->medals[6] = 2;
    auto* board = open<ContextCareerMedals>();
    Renderable* shape = copiesOf(*board->iconOf(5)).front();
    // After 10 frames of 0.02 s the alpha is still above 128 and the colour is not yet black.
    // After 0.6 s in all it is exactly 0x80000000.
    wait(0.2);
    EXPECT_GT(shape->color >> 24, 128u);
    EXPECT_NE(shape->color & 0xFFFFFF, 0u);
    wait(0.4);
    EXPECT_EQ(shape->color, 0x80000000u) << "black at alpha 128";
    EXPECT_EQ(copiesOf(*board->iconOf(6)).back()->color, 0xFFFFFFFF) << "a medal won keeps its colours";
    // The copies follow the icon: their post-matrix is its world matrix.
    EXPECT_EQ(copiesOf(*board->iconOf(6)).back()->postMatrix.m[3][0], board->iconOf(6)->worldMatrix.m[3][0]);
}

TEST_F(CareerMedalsTest, AnIconUnderThePointerGrowsInAQuarterSecondAndThenNamesItself)
{
    auto* board = open<ContextCareerMedals>();
    MedalIcon* icon = board->iconOf(14); // at (0, 96)
    // With the pointer away from every icon, hover stays at 0 and the icon rests at three quarters
    // of its full scale.
    movePointerTo(200, -200);
    wait(0.3);
    EXPECT_EQ(icon->hover, 0.0);
    EXPECT_FLOAT_EQ(icon->scale.x, 0.75f);

    movePointerTo(0, 96);
    // 0.2 s is short of the quarter-second growth, so the scale lies strictly between 0.75 and 1.
    // Three more frames bring the total to 0.26 s, and the icon is fully grown.
    wait(0.2);
    EXPECT_GT(icon->scale.x, 0.75f);
    EXPECT_LT(icon->scale.x, 1.0f);
    EXPECT_FALSE(icon->showsCaption()) << "not before it is fully grown";
    wait(0.06);
    EXPECT_EQ(icon->hover, 1.0);
    EXPECT_FLOAT_EQ(icon->scale.x, 1.0f);
    EXPECT_TRUE(icon->showsCaption());

    movePointerTo(200, -200);
    // One frame away from the icon is enough to hide the caption.
    step();
    EXPECT_FALSE(icon->showsCaption()) << "gone as soon as it shrinks";
}

TEST_F(CareerMedalsTest, KeyboardFocusEnlargesAnIconTheSameWay)
{
    auto* board = open<ContextCareerMedals>();
    movePointerTo(0, -200);
    wait(0.3);
    // Up-arrow moves the pointer itself, so the focused icon is found by matching the pointer's
    // world position against each icon rather than by assuming an id.
    navigate({ContextMenu::KEY_UP});
    MedalIcon* focused = nullptr;
    for (int id = 0; id < 15; ++id)
        if (nearPoint(board->iconOf(id)->position, pointerInWorld()))
            focused = board->iconOf(id);
    ASSERT_NE(focused, nullptr) << "the pointer went onto an icon";
    wait(0.3);
    EXPECT_TRUE(focused->showsCaption());
    EXPECT_FLOAT_EQ(focused->scale.x, 1.0f);
}

TEST_F(CareerMedalsTest, ALongTitleIsFittedTo280Units)
{
    FadingText title(Vector3(), std::wstring(40, L'W'), findFont(L"fontLarge"), 0xFFFFFFFF);
    const float width = title.font->measureText(title.text, true, nullptr, 0).width;
    ASSERT_GT(width, 280.0f);
    // fitToWidth scales the text so that its measured width times scale.x comes to 280.
    career::fitToWidth(title, 280.0f);
    EXPECT_FLOAT_EQ(title.scale.x * width, 280.0f);

    // The board's own title, in a language where it is long.
    for (int l = 0; l < 11; ++l) {
        language->setCurrentLanguage(l);
        if (std::wstring(language->getString(724)) == L"Karriere-Medaillen")
            break;
    }
    ASSERT_EQ(std::wstring(language->getString(724)), L"Karriere-Medaillen");
    auto* board = open<ContextCareerMedals>();
    const float boardWidth = board->title->font->measureText(board->title->text, true, nullptr, 0).width;
    ASSERT_GT(boardWidth, 280.0f);
    EXPECT_FLOAT_EQ(board->title->scale.x * boardWidth, 280.0f);
}

TEST_F(CareerMedalsTest, DetailsOpensTheStripAndBackReturnsToTheBoard)
{
    auto* board = open<ContextCareerMedals>();
    // (305, -200) hits the details button, and (-305, -200) hits Back. The extra step lets the
    // strip close before the top screen is read.
    clickAt(305, -200);
    auto* details = dynamic_cast<ContextMedalDetails*>(manager->getTop());
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->bDeleteOnClose);
    clickAt(-305, -200);
    step();
    EXPECT_EQ(manager->getTop(), board);
}

TEST_F(CareerMedalsTest, TheStripOpensOnMedalOneInEitherReadingDirection)
{
    profile->medals[1] = 7;
    struct Case {
        bool bRightToLeft;
        int centre;
        float scroll;
        int left, middle, right; // ids of the panels around the centre
    } cases[] = {{false, 1, 250, 0, 1, 2}, {true, 13, 3250, 2, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bRightToLeft);
        if (c.bRightToLeft)
            readRightToLeft();
        auto* details = open<ContextMedalDetails>();
        EXPECT_EQ(details->centreIndex(), c.centre);
        EXPECT_EQ(details->panelAt(c.centre - 1)->medalId, c.left);
        EXPECT_EQ(details->panelAt(c.centre)->medalId, c.middle);
        EXPECT_EQ(details->panelAt(c.centre + 1)->medalId, c.right);
        EXPECT_EQ(details->panelAt(c.centre)->count, 7);
        EXPECT_EQ(details->panelAt(c.centre)->position.x, 250.0f * static_cast<float>(c.centre));
        EXPECT_GT(std::fabs(details->scroller.value() - c.scroll), 100.0f) << "it slides in from 500 away";
        settle();
        EXPECT_EQ(details->scroller.value(), c.scroll);
        EXPECT_EQ(details->strip->camera->target.x, c.scroll);
        // At the first position the arrow on the outer side is disabled: the left arrow when
        // reading left to right, and the right arrow when reading right to left.
        EXPECT_EQ(details->leftArrow->bDisabled, !c.bRightToLeft) << "the outer arrow";
        EXPECT_EQ(details->rightArrow->bDisabled, c.bRightToLeft);
        // Closes the strip and steps once so it is gone before the second case switches direction
        // and opens a new one.
        details->bFinished = 1;
        step();
    }
}

TEST_F(CareerMedalsTest, PanelsShowFaintShapesStacksAndCounts)
{
    profile->medals[0] = 0;
    profile->medals[1] = 1;
    profile->medals[2] = 5;
    auto* details = open<ContextMedalDetails>();
    struct Case {
        int k;
        size_t shapes;
        uint32_t front;
    } cases[] = {{0, 1, 0x40000000}, {1, 1, 0xFFFFFFFF}, {2, 3, 0xFFFFFFFF}};
    for (const Case& c : cases) {
        MedalPanel* panel = details->panelAt(c.k);
        std::vector<Renderable*> shapes;
        for (ChildIterator it(panel); !it.done; it.step())
            if (auto* r = dynamic_cast<Renderable*>(it.current); r && r->pSkin)
                shapes.push_back(r);
        ASSERT_EQ(shapes.size(), c.shapes) << c.k;
        EXPECT_EQ(shapes.back()->color, c.front) << c.k;
        EXPECT_FLOAT_EQ(shapes.back()->scale.x, c.front == 0x40000000 ? 1.0f : 0.75f) << c.k;
    }
    // The count under a stack: a multiplication sign and the number.
    std::vector<std::wstring> texts;
    // The count text sits two levels down: the panel's blocks, then each block's lines.
    for (ChildIterator block(details->panelAt(2)); !block.done; block.step())
        for (ChildIterator line(block.current); !line.done; line.step())
            if (auto* t = dynamic_cast<FadingText*>(line.current))
                texts.push_back(t->text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"\x0c" L"5"), texts.end());
    ASSERT_NE(details->panelAt(0)->pSkin, nullptr);
    EXPECT_EQ(details->panelAt(0)->pSkin->skinWidth, 240.0f);
    EXPECT_EQ(details->panelAt(0)->pSkin->skinHeight, 320.0f);
}

TEST_F(CareerMedalsTest, TwelveRightClicksReachTheLastPositionAndDisableTheArrow)
{
    auto* details = open<ContextMedalDetails>();
    settle();
    for (int i = 0; i < 12; ++i) {
        // (30, -200) is the right arrow. Each click moves the strip one panel, so 12 clicks go
        // from index 1 to 13, and 13 × 250 = 3250.
        clickAt(30, -200);
        settle();
    }
    EXPECT_EQ(details->centreIndex(), 13);
    EXPECT_EQ(details->scroller.value(), 3250.0f);
    EXPECT_TRUE(details->rightArrow->bDisabled);
    EXPECT_FALSE(details->leftArrow->bDisabled);
    clickAt(30, -200);
    settle();
    EXPECT_EQ(details->centreIndex(), 13) << "a further click does nothing";
    // (-30, -200) is the left arrow.
    clickAt(-30, -200);
    settle();
    EXPECT_EQ(details->centreIndex(), 12);
}

TEST_F(CareerMedalsTest, ADragStopsAtBothEndsAndAFlingGlidesUntilTheNextPress)
{
    auto* details = open<ContextMedalDetails>();
    settle();
    // Dragging the strip to the right shows earlier panels: it stops at 250.
    dragBy(-300, 0, 40, 10, true);
    EXPECT_EQ(details->scroller.value(), 250.0f);
    // To the left, 3000 units in all: it stops at 3250.
    dragBy(300, 0, -30, 20, false);
    const float held = details->scroller.value();
    EXPECT_GT(held, 250.0f);
    // The scroller holds whole units, and the centre index follows the held value through indexOf.
    EXPECT_EQ(held, static_cast<float>(static_cast<int>(held))) << "whole units";
    EXPECT_EQ(details->centreIndex(), details->scroller.indexOf(held));
    releaseMouse();
    step();
    // The release turns the last movement into a negative static velocity. That velocity raises
    // the scroll value until it clamps at 3250.
    EXPECT_LT(ContextMedalDetails::flingVelocity, 0.0f) << "released while moving left";
    const float released = details->scroller.value();
    wait(0.2);
    EXPECT_GT(details->scroller.value(), released) << "it glides on";
    wait(5.0, 0.1);
    EXPECT_EQ(details->scroller.value(), 3250.0f);
    EXPECT_EQ(details->centreIndex(), 13);

    // The fling outlives the screen until the next press.
    details->bFinished = 1;
    step();
    auto* again = open<ContextMedalDetails>();
    wait(0.5);
    // The static velocity was never zeroed, so the new strip keeps gliding past its opening
    // position.
    EXPECT_GT(again->scroller.value(), 250.0f) << "a reopened strip glides on";
    pressMouse(0, 0);
    step();
    EXPECT_EQ(ContextMedalDetails::flingVelocity, 0.0f);
    releaseMouse();
    step();
    const float stopped = again->scroller.value();
    wait(0.2);
    EXPECT_EQ(again->scroller.value(), stopped) << "the press stopped it";
    // Dragged 780 units to the right while held: it stops at 250.
    ASSERT_LT(stopped, 1030.0f);
    dragBy(-390, 0, 39, 20, false);
    EXPECT_EQ(again->scroller.value(), 250.0f);
    EXPECT_EQ(again->centreIndex(), 1);
    releaseMouse();
    step();
}

TEST_F(CareerMedalsTest, AFlingOverATinyStepStaysInRange)
{
    auto* details = open<ContextMedalDetails>();
    // Velocities of ±3.0e38 over a single 0.02 s step must still land exactly on the ends, 3250
    // and 250.
    ContextMedalDetails::flingVelocity = -3.0e38f;
    step(0.02);
    EXPECT_EQ(details->scroller.value(), 3250.0f);
    ContextMedalDetails::flingVelocity = 3.0e38f;
    step(0.02);
    EXPECT_EQ(details->scroller.value(), 250.0f);
    EXPECT_EQ(details->centreIndex(), 1);
}

TEST_F(CareerMedalsTest, APressOnAnArrowNeverDrags)
{
    auto* details = open<ContextMedalDetails>();
    settle();
    // The press lands on the right arrow. Moving 300 to the left and releasing away from it
    // neither scrolls the strip nor sets a fling, and it does not count as an arrow click either.
    dragBy(30, -200, -30, 10, true);
    settle();
    EXPECT_EQ(details->scroller.value(), 250.0f) << "no drag, and no click away from the arrow";
    EXPECT_EQ(ContextMedalDetails::flingVelocity, 0.0f);
}

} // namespace
