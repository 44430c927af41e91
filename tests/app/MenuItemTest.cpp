// Menu items: hover, highlight and pulse; the button's click on release and
// its confirmation; choices, the back button, edit boxes, check boxes and
// the check box that applies the settings.
#include "app/MenuFixture.h"
#include "game/app/ContextMessageBox.h"
#include "game/app/menu/MenuItemBack.h"
#include "game/app/menu/MenuItemButton.h"
#include "game/app/menu/MenuItemCheckbox.h"
#include "game/app/menu/MenuItemCheckboxApply.h"
#include "game/app/menu/MenuItemChoice.h"
#include "game/app/menu/MenuItemEditBox.h"
#include "platform/null/RecordingDevice.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <vector>
#include <utility>

namespace {

constexpr int KEY_DOWN = 208;
constexpr int KEY_RETURN = 28;

// Fixture with one empty ContextMenu on the manager, marked to be deleted on close; add() gives
// items to it and returns them with their own type.
struct MenuItemTest : MenuFixture {
    ContextMenu* screen = nullptr;

    void SetUp() override
    {
        MenuFixture::SetUp();
        screen = new ContextMenu();
        screen->bDeleteOnClose = 1;
        manager->pushContext(screen);
        step();
    }
    template <class T>
    T* add(T* item)
    {
        screen->addItem(item);
        return item;
    }
    // The mouse's pointer: pressed, moved and released at world points.
    void press(float x, float y)
    {
        pressMouse(x, y);
        step();
    }
    // World to window pixels is x + 400 and 240 - y, so (150, 0) becomes (550, 240). The raw mouse
    // moves, and so does the input service's first pointer where there is one, so the drag is seen
    // as well as the position.
    void dragTo(float x, float y)
    {
        const int px = static_cast<int>(x + 400), py = static_cast<int>(240 - y);
        input->onMouseMove(px, py);
        if (InputPointer* p = input->getPointer(0))
            input->movePointer(p, px, py);
        step();
    }
    // Lets go of the mouse and runs one frame.
    void release()
    {
        releaseMouse();
        step();
    }
};

TEST_F(MenuItemTest, AReleaseClicksTheItemThatWasPressedUnlessTheDragLeftIt)
{
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> path; // press, moves..., then release
        bool bA, bB;
    };
    // A spans x -278 to -22, B 22 to 278.
    const Case cases[] = {
        {"press and release on A", {{-150, 0}}, true, false},
        {"dragged from A to B", {{-150, 0}, {150, 0}}, false, false},
        {"dragged off A and back", {{-150, 0}, {150, 0}, {-140, 0}}, true, false},
        {"moved off A within the drag distance", {{-30, 0}, {-10, 0}}, true, false},
        {"pressed between the items", {{0, 0}, {150, 0}}, false, false},
    };
    // A fresh pair of buttons for each case, destroyed at its end, with one more frame so they
    // leave the screen before the next pair.
    for (const Case& c : cases) {
        auto* a = add(new MenuItemButton(Vector3(-150, 0, 0), L"A", L""));
        auto* b = add(new MenuItemButton(Vector3(150, 0, 0), L"B", L""));
        press(c.path[0].first, c.path[0].second);
        for (size_t i = 1; i < c.path.size(); ++i)
            dragTo(c.path[i].first, c.path[i].second);
        release();
        // One further frame before the click flags are read.
        step();
        EXPECT_EQ(a->bClicked, c.bA) << c.name;
        EXPECT_EQ(b->bClicked, c.bB) << c.name;
        a->destroy();
        b->destroy();
        step();
    }
}

TEST_F(MenuItemTest, AHoveredItemLightsUpAndPulsesAtAPress)
{
    auto* item = add(new MenuItem(Vector3(0, 0, 0), L"Caption", L"Help"));
    movePointerTo(10, 5);
    // Five frames of 0.05 s are 0.25 s, and at 4 per second the highlight reaches 1.0 and is
    // clamped there.
    for (int i = 0; i < 5; ++i)
        step(0.05);
    EXPECT_TRUE(item->bHover);
    EXPECT_NEAR(item->highlightLevel, 1.0, 1e-9) << "4 a second, clamped";
    EXPECT_EQ(item->captionColour, item->highlightColour);
    press(10, 5);
    EXPECT_FLOAT_EQ(item->clickPulse, 1.0f);
    EXPECT_FLOAT_EQ(item->scale.x, 1.0f) << "sin(-2 pi) is 0 at the press";
    step(0.05);
    // The pulse falls 4 per second: 1.0 - 4 × 0.05 = 0.8.
    EXPECT_FLOAT_EQ(item->clickPulse, 0.8f);
    EXPECT_NE(item->scale.x, 1.0f) << "squashed";
    // The squash keeps the area: scale.x × scale.y stays 1.
    EXPECT_NEAR(item->scale.x * item->scale.y, 1.0f, 1e-5f);
    release();
    movePointerTo(200, 100);
    step(0.1);
    EXPECT_FALSE(item->bHover);
    // Away from the item, 0.1 s at 4 per second takes the highlight from 1.0 to 0.6.
    EXPECT_NEAR(item->highlightLevel, 0.6, 1e-9);
}

TEST_F(MenuItemTest, ADisabledItemNeitherPulsesNorClicks)
{
    auto* button = add(new MenuItemButton(Vector3(0, 0, 0), L"Go", L"Help"));
    button->bDisabled = true;
    movePointerTo(0, 0);
    step();
    press(0, 0);
    release();
    step();
    EXPECT_FLOAT_EQ(button->clickPulse, 0.0f);
    EXPECT_FALSE(button->bClicked);
    EXPECT_EQ(button->captionColour, button->disabledColour);
}

TEST_F(MenuItemTest, ACaptionTooWideForItsFrameShrinksToTheRoomLeft)
{
    struct Case {
        float width;
        std::wstring text;
        bool bShrinks;
    };
    // The room is the width less 40. A caption wider than the room shrinks to room / width, but
    // only while the room is more than 10: a width of 50 leaves 10 and nothing shrinks, while 51
    // leaves 11 and it shrinks.
    const Case cases[] = {
        {256, L"Short", false},
        {256, std::wstring(30, L'W'), true}, // room 256 - 40 = 216
        {50, std::wstring(30, L'W'), false}, // room 10: never shrinks
        {51, std::wstring(30, L'W'), true},  // room 11
    };
    for (const Case& c : cases) {
        // A stand-alone item on the stack; it is never added to the screen.
        MenuItemButton item(Vector3(), L"", L"");
        item.setWidth(c.width);
        const float room = c.width - 40.0f;
        const float width = item.font->measureText(c.text, true, nullptr, 0).width;
        EXPECT_FLOAT_EQ(item.calcCaptionFitScale(c.text), c.bShrinks ? room / width : 1.0f) << c.width;
    }
}

// The leftmost and rightmost x of everything drawn after the first `skip`
// draws of a render, in world units.
std::pair<float, float> drawnSpan(platform::RecordingDevice& device, size_t skip)
{
    // The extremes start far out, so a render with no draws after `skip` returns left greater than
    // right.
    float left = 1e9f, right = -1e9f;
    const auto draws = device.callsOf(platform::RecordingDevice::Call::DRAW);
    for (size_t i = skip; i < draws.size(); ++i) {
        const auto& m = draws[i]->state.world;
        for (const auto& v : draws[i]->vertices) {
            // Only x is needed: it is the vertex times the world matrix, stored row by row, with
            // the translation in m[12].
            const float x = v.x * m[0] + v.y * m[4] + m[12];
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    return {left, right};
}

TEST_F(MenuItemTest, ACaptionBesideTheFrameIsPlacedAtItsFullSize)
{
    // Only a caption on the frame shrinks to fit it; one beside the frame is
    // placed at the item's scale, however long.
    const std::wstring caption = L"Mute audio, with a caption far wider than any panel";
    for (const int location : {MenuItem::CAPTION_LEFT, MenuItem::CAPTION_RIGHT}) {
        SCOPED_TRACE(location);
        // A null bool is enough here, since only drawing is checked.
        MenuItemCheckbox item(Vector3(-100.0f, 0.0f, 0.0f), nullptr, caption, L"");
        // Without the shadow, every draw after the frame is the caption's.
        item.bShadow = false;
        item.captionLocation = location;
        item.update();
        const float width = item.font->measureText(caption, true, nullptr, 0).width;
        ASSERT_GT(width, 300.0f);
        device.calls.clear();
        item.render();
        // The first draw is the frame; the caption follows.
        const auto [left, right] = drawnSpan(device, 1);
        EXPECT_NEAR(right - left, width, 2.0f);
        if (location == MenuItem::CAPTION_LEFT)
            EXPECT_NEAR(right, -100.0f - 25.0f - MenuItem::CAPTION_GAP, 2.0f) << "ends beside the frame";
        else
            EXPECT_NEAR(left, -100.0f + 25.0f + MenuItem::CAPTION_GAP, 2.0f) << "starts beside the frame";
    }
}

// The colours of the draws that a render makes for the item's caption: those
// of a render with the caption beyond those of one without it (the frame,
// its shadow and the highlight draw the same in both).
std::vector<uint32_t> captionDrawColours(platform::RecordingDevice& device, MenuItem& item)
{
    // The render with the caption cleared counts the draws of everything but the caption. Those of
    // the full render beyond that count are the caption's, which holds only while the frame draws
    // the same in both. The caption is put back before the second render.
    const std::wstring caption = item.caption;
    item.caption.clear();
    device.calls.clear();
    item.render();
    const size_t frameDraws = device.callsOf(platform::RecordingDevice::Call::DRAW).size();
    item.caption = caption;
    device.calls.clear();
    item.render();
    std::vector<uint32_t> colours;
    const auto draws = device.callsOf(platform::RecordingDevice::Call::DRAW);
    for (size_t i = frameDraws; i < draws.size(); ++i)
        colours.push_back(draws[i]->state.textureFactor);
    return colours;
}

// A disabled caption is drawn once, in the disabled colour and without a
// shadow, even where shadows are drawn; an enabled one over its shadow.
TEST_F(MenuItemTest, ADisabledCaptionIsDrawnOnceInItsColourWithoutAShadow)
{
    // High detail is where shadows are drawn, so an enabled caption draws over a shadow.
    graphics->bHighDetail = true;
    for (const bool bDisabled : {true, false}) {
        SCOPED_TRACE(bDisabled);
        MenuItemButton item(Vector3(0.0f, 0.0f, 0.0f), L"Finish", L"");
        item.bDisabled = bDisabled;
        // A tick and an update first, so the caption colour reflects bDisabled before the renders.
        item.tick(0.0, 0.0);
        item.update();
        const std::vector<uint32_t> colours = captionDrawColours(device, item);
        ASSERT_FALSE(colours.empty());
        const uint32_t caption = bDisabled ? item.disabledColour : item.normalColour;
        const auto ofCaption = std::count(colours.begin(), colours.end(), caption);
        EXPECT_GT(ofCaption, 0);
        if (bDisabled) {
            EXPECT_EQ(static_cast<size_t>(ofCaption), colours.size()) << "nothing but the caption";
        } else {
            // One shadow draw for each caption draw.
            EXPECT_EQ(std::count(colours.begin(), colours.end(), MenuItem::SHADOW_COLOUR), ofCaption);
            EXPECT_EQ(colours.front(), MenuItem::SHADOW_COLOUR) << "the shadow first";
        }
    }
}

// A disabled caption beside its frame stands on the dark sky of the menus:
// it is drawn once in its colour over the light etch, a copy of itself a
// unit down and to the right, drawn first; a disabled caption on its frame
// has no etch. Where shadows are drawn or not.
TEST_F(MenuItemTest, ADisabledCaptionBesideItsFrameIsDrawnOnceOverTheEtch)
{
    struct Case {
        int location;
        bool bEtched;
    } cases[] = {{MenuItem::CAPTION_LEFT, true}, {MenuItem::CAPTION_RIGHT, true}, {MenuItem::CAPTION_CENTRE, false}};
    // Every caption location is tried with high detail on and off.
    for (const bool bHighDetail : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "location " << c.location << ", high detail " << bHighDetail);
            graphics->bHighDetail = bHighDetail;
            MenuItemChoice item(Vector3(20.0f, 10.0f, 0.0f), L"Continue", L"", nullptr, 0);
            item.captionLocation = c.location;
            item.bDisabled = true;
            item.tick(0.0, 0.0);
            item.update();
            const std::vector<uint32_t> colours = captionDrawColours(device, item);
            const auto ofCaption = std::count(colours.begin(), colours.end(), item.disabledColour);
            const auto ofEtch = std::count(colours.begin(), colours.end(), MenuItem::DISABLED_ETCH_COLOUR);
            ASSERT_GT(ofCaption, 0);
            EXPECT_EQ(ofEtch, c.bEtched ? ofCaption : 0) << "the caption once, over its etch";
            EXPECT_EQ(static_cast<size_t>(ofCaption + ofEtch), colours.size()) << "nothing else";
            if (!c.bEtched)
                continue;
            EXPECT_EQ(colours.front(), MenuItem::DISABLED_ETCH_COLOUR) << "the etch first";
            // The first draw of each: the etch's vertices lie one unit right
            // of and one below the caption's.
            const auto draws = device.callsOf(platform::RecordingDevice::Call::DRAW);
            // The world position of the first vertex of the first non-empty draw in `colour`: it
            // is scaled by m[0] and m[5] and moved by m[12] and m[13]. The checks above make sure
            // such a draw exists.
            auto firstOf = [&](uint32_t colour) {
                const auto at = std::find_if(draws.begin(), draws.end(), [&](const auto* d) {
                    return d->state.textureFactor == colour && !d->vertices.empty();
                });
                const auto* d = *at;
                return std::pair(d->vertices[0].x * d->state.world[0] + d->state.world[12],
                                 d->vertices[0].y * d->state.world[5] + d->state.world[13]);
            };
            const auto etch = firstOf(MenuItem::DISABLED_ETCH_COLOUR), caption = firstOf(item.disabledColour);
            EXPECT_NEAR(etch.first - caption.first, MenuItem::DISABLED_ETCH_OFFSET.x, 0.01f);
            EXPECT_NEAR(etch.second - caption.second, MenuItem::DISABLED_ETCH_OFFSET.y, 0.01f);
        }
}

TEST_F(MenuItemTest, AnUnknownCaptionLocationIsAProgramError)
{
    auto* item = add(new MenuItem(Vector3(), L"Caption", L""));
    item->captionLocation = 7;
    // A location that is none of the known ones makes render report a fatal error, which
    // expectFatal returns as text.
    const std::wstring message = expectFatal([&] { item->render(); });
    EXPECT_NE(message.find(L"Invalid caption location."), std::wstring::npos) << wideToUtf8(message);
    // The item stays on the screen, so it is given a valid location again before later frames
    // render it.
    item->captionLocation = MenuItem::CAPTION_CENTRE;
}

TEST_F(MenuItemTest, AChoiceStoresItsValueAndTheCheckMoves)
{
    // Both choices are bound to the same int; clicking one stores its own value there.
    int32_t setting = 1;
    auto* one = add(new MenuItemChoice(Vector3(-100, 0, 0), L"One", L"", &setting, 1));
    auto* two = add(new MenuItemChoice(Vector3(100, 0, 0), L"Two", L"", &setting, 2));
    EXPECT_EQ(one->frameWidth(), 50.0f);
    EXPECT_EQ(one->captionLocation, ContextMenu::anchorEnd);
    press(100, 0);
    release();
    EXPECT_EQ(setting, 2);
    EXPECT_TRUE(two->bClicked);
    EXPECT_FALSE(one->bClicked);
}

TEST_F(MenuItemTest, TheBackButtonClosesTheTopScreen)
{
    add(new MenuItemBack(Vector3(0, -100, 0), L"Back", L""));
    press(0, -100);
    release();
    EXPECT_EQ(screen->bFinished, 1);
}

TEST_F(MenuItemTest, AButtonWithAConfirmationClicksOnlyOnYes)
{
    struct Case {
        const char* name;
        float x; // of the box's button that is clicked
        bool bClicked;
    };
    // In the message box, Yes is at x -85 and No at x 85, at the height of the first button.
    const Case cases[] = {{"Yes", -85.0f, true}, {"No", 85.0f, false}};
    for (const Case& c : cases) {
        auto* button = add(new MenuItemButton(Vector3(0, -100, 0), L"Delete", L""));
        button->confirmText = L"Delete everything?";
        press(0, -100);
        // The first click only opens the box; the button is not clicked yet.
        release();
        EXPECT_FALSE(button->bClicked) << c.name;
        // One frame for the box to come up on top.
        step();
        auto* box = dynamic_cast<ContextMessageBox*>(manager->getTop());
        ASSERT_NE(box, nullptr) << c.name;
        EXPECT_EQ(box->text, L"Delete everything?");
        EXPECT_EQ(box->button1Text, L"Yes");
        EXPECT_EQ(box->button2Text, L"No");
        const float y = box->button1->position.y;
        press(c.x, y);
        release();
        step();
        step();
        EXPECT_EQ(manager->getTop(), screen) << c.name;
        EXPECT_EQ(button->bClicked, c.bClicked) << c.name;
        // The answer is -1 after Yes and 1 after No.
        EXPECT_EQ(button->confirmAnswer, c.bClicked ? -1 : 1) << c.name;
        button->destroy();
        step();
    }
}

TEST_F(MenuItemTest, AnEditBoxTakesTypedCharactersOnlyWhileHovered)
{
    struct Case {
        const char* name;
        std::wstring start;
        bool bHover;
        std::vector<wchar_t> typed;
        std::wstring text;
    };
    // The box holds at most 5 characters. Character 8 removes the last one and does nothing on an
    // empty text. Tilde, backtick and an accented letter are refused.
    const Case cases[] = {
        {"typing appends", L"An", true, {L'n', L'!'}, L"Ann!"},
        {"not hovered: nothing", L"An", false, {L'n'}, L"An"},
        {"backspace removes", L"Ann", true, {8}, L"An"},
        {"backspace on nothing", L"", true, {8, 8}, L""},
        {"tilde and others are not allowed", L"A", true, {L'~', L'`', 0x00E9}, L"A"},
        {"at most five", L"Abcd", true, {L'e', L'f'}, L"Abcde"},
    };
    for (const Case& c : cases) {
        std::wstring bound = c.start;
        auto* box = add(new MenuItemEditBox(Vector3(0, 0, 0), L"Name", L"", 5, &bound));
        EXPECT_EQ(box->text, c.start);
        // Hovered at (0, 0), or away from the box at (0, 150).
        movePointerTo(c.bHover ? 0.0f : 0.0f, c.bHover ? 0.0f : 150.0f);
        step();
        for (wchar_t ch : c.typed) {
            // Each character is offered for exactly one tick of the screen, then cleared so it is
            // not taken twice.
            input->typedChar = static_cast<uint16_t>(ch);
            screen->tick(0.0, 0.0);
            input->typedChar = 0;
        }
        EXPECT_EQ(box->text, c.text) << c.name;
        // The bound string is only written while the box is hovered; otherwise it keeps its start.
        EXPECT_EQ(bound, c.bHover ? c.text : c.start) << c.name << ": stored while hovered";
        box->destroy();
        step();
    }
}

TEST_F(MenuItemTest, AnEditBoxWithoutABoundStringStoresNothing)
{
    auto* box = add(new MenuItemEditBox(Vector3(0, 0, 0), L"Name", L"", 8, nullptr));
    movePointerTo(0, 0);
    step();
    input->typedChar = L'Z';
    screen->tick(0.0, 0.0);
    input->typedChar = 0;
    // Without a bound string, the box still edits its own text.
    EXPECT_EQ(box->text, L"Z");
    EXPECT_TRUE(box->bHover);
}

TEST_F(MenuItemTest, ACheckBoxTogglesOncePerPressAndNotWhenDisabled)
{
    bool value = false;
    auto* box = add(new MenuItemCheckbox(Vector3(0, 0, 0), &value, L"Sound", L""));
    EXPECT_EQ(box->frameWidth(), 50.0f);
    press(0, 0);
    // The toggle happens at the press, before any release.
    EXPECT_TRUE(value);
    EXPECT_TRUE(box->bClicked);
    step();
    step();
    step();
    EXPECT_TRUE(value) << "held three frames: still once";
    release();
    box->bClicked = false;
    box->bDisabled = true;
    press(0, 0);
    release();
    EXPECT_TRUE(value);
    EXPECT_FALSE(box->bClicked);
    auto* loose = add(new MenuItemCheckbox(Vector3(0, 100, 0), nullptr, L"Nothing", L""));
    press(0, 100);
    release();
    // A box with no bool neither toggles nor sets bClicked.
    EXPECT_FALSE(loose->bClicked) << "without a bool nothing toggles";
}

TEST_F(MenuItemTest, TheCheckMarkShowsWhileTheValueIsTrueAndNeverOnAHiddenItem)
{
    bool value = false;
    auto* box = add(new MenuItemCheckbox(Vector3(0, 0, 0), &value, L"Sound", L""));
    step();
    auto drawn = [&] {
        device.calls.clear();
        box->render();
        return device.calls.size();
    };
    const size_t without = drawn();
    value = true;
    const size_t with = drawn();
    EXPECT_GT(with, without) << "the check mark";
    box->bHidden = true;
    // A hidden item makes no device call at all.
    EXPECT_EQ(drawn(), 0u);
}

// File scope, because the captureless lambda given to applySettings cannot capture a local.
int applied = 0;

TEST_F(MenuItemTest, TheApplyingCheckBoxAppliesWithoutAClickFlag)
{
    const auto saved = MenuItemCheckboxApply::applySettings;
    MenuItemCheckboxApply::applySettings = [] { ++applied; };
    applied = 0;
    bool value = true;
    auto* box = add(new MenuItemCheckboxApply(Vector3(0, 0, 0), &value, L"Full screen", L""));
    press(0, 0);
    release();
    MenuItemCheckboxApply::applySettings = saved;
    // The value goes from true to false, the settings are applied once, and bClicked stays false.
    EXPECT_FALSE(value);
    EXPECT_EQ(applied, 1);
    EXPECT_FALSE(box->bClicked);
}

TEST_F(MenuItemTest, TheItemOffersOneNavigationPointAQuarterFrameBelowItsCentre)
{
    auto* item = add(new MenuItem(Vector3(100, 50, 0), L"Caption", L""));
    Vector3 p;
    item->getNavigationPoint(p, 0);
    // The point is in window pixels with y upwards: x is 100 + 400 = 500, and y is 240 + 50 - 8 =
    // 282, where 8 is a quarter of the 32-high edit box frame.
    EXPECT_PRED2(nearPoint, p, Vector3(500, 282, 0)) << "editbox frame 32 high";
    item->getNavigationPoint(p, 1);
    // Any other index has no point and gives (-1, -1, -1).
    EXPECT_EQ(p, Vector3(-1, -1, -1));
}

} // namespace
