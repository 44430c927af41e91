/*
 * Runs the unlockables shop. Twenty UnlockablePanel items, in ENTRIES order, sit on a child strip
 * menu whose camera the scroller moves. Each tick applies the shared fling, scrolls the strip,
 * runs the menu, then updates and handles the arrows. After that, a colour newly switched on
 * leaves the other two colours off. renderContents draws the key balance and the bought count over
 * the menu. The screen holds a reference to the current profile and edits it in place.
 */
#include "game/screens/career/ContextCareerUnlockables.h"

#include "engine/core/SystemUtils.h"
#include "engine/present/FadingText.h"
#include "engine/present/FontQuad.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/GlobalGame.h"
#include "game/app/menu/MenuItemBack.h"
#include "game/app/menu/MenuItemButton.h"
#include "game/screens/career/CareerText.h"
#include "game/screens/career/UnlockablePanel.h"

#include <algorithm>

namespace {

constexpr int CAREERUNLOCKABLES = 729;
constexpr int UNLOCKED = 732;
// Unlock id n takes its name from 733 + 2n and its description from the next id; for example, id
// 12 uses 757 and 758.
constexpr int FIRST_NAME = 733; // + 2 id; the description follows its name
constexpr float ARROW_X = 128.0f;
constexpr float PANEL_Y = 20.0f;
constexpr uint32_t UNLOCKED_COLOUR = 0xFFFFBC00;

} // namespace

// Each unlock id 0-19 appears once, and prices never fall along the strip, from 10 up to 1000
// keys.
const ContextCareerUnlockables::Entry ContextCareerUnlockables::ENTRIES[NUM_PANELS] = {
    {18, 10},  {19, 10},  {17, 10}, {15, 20},  {0, 40},   {3, 50},   {2, 50},
    {1, 50},   {16, 50},  {7, 75},  {6, 75},   {5, 100},  {13, 150}, {14, 150},
    {4, 200},  {10, 250}, {11, 250}, {8, 250}, {9, 250},  {12, 1000},
};

// Being static, a fling survives closing and reopening the screen and is shared by every instance.
float ContextCareerUnlockables::flingVelocity = 0.0f;

ContextCareerUnlockables::ContextCareerUnlockables(GlobalGame& app)
    : scroller(MIN_SCROLL, MAX_SCROLL, MIN_INDEX, MAX_INDEX), profile(app.profiles.getCurrentProfile())
{
    bDeleteOnClose = 1;
    underlay = app.menuBackground;
    strip = new ContextMenu();
    strip->delegate = this;
    // The screen navigates the panels; the strip itself takes no keys.
    strip->bKeyboardNavigation = false;
    addChild(strip);

    addChild(career::makeTitle(languageText(CAREERUNLOCKABLES), static_cast<float>(topRowY)));

    const career::BottomRow row = career::addBottomRow(*this, ARROW_X);
    backItem = row.back;
    leftArrow = row.leftArrow;
    rightArrow = row.rightArrow;

    const bool bRightToLeft = readingSignInt < 0;
    for (int k = 0; k < NUM_PANELS; ++k) {
        // In right-to-left reading, entry k goes to slot 19 - k, so the cheapest entry sits
        // rightmost; panels[k] still holds entry k.
        const int slot = bRightToLeft ? NUM_PANELS - 1 - k : k;
        const int id = ENTRIES[k].unlockId;
        panels[k] = new UnlockablePanel(
            profile, Vector3(StripScroller::PANEL_SPACING * static_cast<float>(slot), PANEL_Y, 0.0f), id,
            ENTRIES[k].price, languageText(FIRST_NAME + 2 * id), languageText(FIRST_NAME + 2 * id + 1));
        strip->addItem(panels[k]);
    }

    auto* keyIcon = new Renderable();
    keyIcon->setQuad(career::findSkin(L"keyIcon:0"));
    // The key icon sits 20 left of the balance text that renderContents draws at 50 above the
    // bottom row's y.
    keyIcon->position = Vector3(-20.0f, 50.0f - static_cast<float>(topRowY), 0.0f);
    keyIcon->update();
    addChild(keyIcon);

    // The strip starts two panel spacings past the end of the reading direction and slides in to
    // index 1 or 18.
    if (bRightToLeft)
        scroller.slideIn(MAX_SCROLL + 2 * StripScroller::PANEL_SPACING, MAX_INDEX);
    else
        scroller.slideIn(MIN_SCROLL - 2 * StripScroller::PANEL_SPACING, MIN_INDEX);
}

void ContextCareerUnlockables::scrollTo(int index)
{
    scroller.scrollTo(index);
}

void ContextCareerUnlockables::tickContents(double time_, double dt_)
{
    constexpr int FIRST_COLOUR = ProfileData::FIRST_SHIP_COLOR;
    constexpr int NUM_COLOURS = 3;
    int32_t before[NUM_COLOURS];
    // This snapshot of the three colour flags is taken before the panels can change them in the
    // menu tick, then compared afterwards.
    std::copy_n(profile.enabled + FIRST_COLOUR, NUM_COLOURS, before);

    // drag applies this frame's share of the shared fling, then tick moves the strip's camera.
    scroller.drag(flingVelocity, dt_);
    scroller.tick(time_, dt_, strip->camera);
    ContextMenu::tickContents(time_, dt_);

    // The arrows are disabled at index 1 and 18, the ends of the scroll range.
    leftArrow->bDisabled = scroller.centreIndex <= MIN_INDEX;
    rightArrow->bDisabled = scroller.centreIndex >= MAX_INDEX;
    if (leftArrow->bClicked) {
        leftArrow->bClicked = false;
        scrollTo(scroller.centreIndex - 1);
    }
    if (rightArrow->bClicked) {
        rightArrow->bClicked = false;
        scrollTo(scroller.centreIndex + 1);
    }

    // The first colour switched on in this frame (by its switch or by a
    // purchase) turns the other two off.
    for (int i = 0; i < NUM_COLOURS; ++i) {
        // For example, with flags 0,0,1 before and 0,1,1 after, colour 1 is the new one and the
        // flags become 0,1,0. Only the first new colour in order is kept.
        if (profile.enabled[FIRST_COLOUR + i] && !before[i]) {
            for (int j = 0; j < NUM_COLOURS; ++j)
                profile.enabled[FIRST_COLOUR + j] = j == i ? 1 : 0;
            break;
        }
    }
}

std::wstring ContextCareerUnlockables::balanceText() const
{
    return formatNumberGrouped(profile.keys);
}

std::wstring ContextCareerUnlockables::unlockedText() const
{
    // This counts true flags among the first twenty entries of bUnlocked.
    const int bought = static_cast<int>(std::count(profile.bUnlocked, profile.bUnlocked + NUM_PANELS, true));
    // The text's two "%d" take the counts; it is never a format string, so
    // a translation with other tokens shows them as they are.
    std::wstring text = languageText(UNLOCKED);
    // The first %d takes the bought count and the second takes 20; for example, 7 bought gives "7"
    // then "20". With fewer tokens, the loop stops early.
    for (int n : {bought, NUM_PANELS}) {
        const size_t at = text.find(L"%d");
        if (at == std::wstring::npos)
            break;
        // Each search starts from the front, so the text's first remaining %d is always the one
        // filled next; the inserted digits contain none.
        text.replace(at, 2, std::to_wstring(n));
    }
    return text;
}

void ContextCareerUnlockables::renderContents()
{
    // The two texts are drawn after the menu, so they lie over it; each one is skipped if its font
    // is missing.
    ContextMenu::renderContents();
    const float y = -static_cast<float>(topRowY);
    if (FontQuad* large = findFont(L"fontLarge"))
        large->drawTextAt(0.0f, 50.0f + y, 0.0f, 0xFFFFFFFF, 0x12, balanceText());
    if (FontQuad* medium = findFont(L"fontMedium"))
        medium->drawTextAt(0.0f, y, 0.0f, UNLOCKED_COLOUR, 0x14, unlockedText());
}
