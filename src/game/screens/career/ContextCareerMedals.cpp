/*
 * Builds the medal board from the current profile. One MedalIcon is made per medal id, placed at
 * that id's board position and given the profile's count for it, followed by the title and a Back
 * and Details pair on the bottom row. Icons are created in CREATION_ORDER but stored by id, so
 * iconOf answers by id whatever the drawing order is. Each tick runs the menu first, then turns a
 * click on Details into a ContextMedalDetails pushed onto the nearest ContextManager ancestor.
 */
#include "game/screens/career/ContextCareerMedals.h"

#include "engine/present/FadingText.h"
#include "game/app/ContextManager.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/GlobalGame.h"
#include "game/app/menu/MenuItemBack.h"
#include "game/app/menu/MenuItemButton.h"
#include "game/objects/LogicalScreen.h"
#include "game/screens/career/CareerText.h"
#include "game/screens/career/ContextMedalDetails.h"
#include "game/screens/career/MedalIcon.h"

namespace {

constexpr int CAREERMEDALS = 724;
constexpr int DETAILSDOTS = 730;
constexpr int BACK = 451;
constexpr float BUTTON_WIDTH = 160.0f;
// A title wider than this (0.35 of the screen's width) is shrunk to it.
constexpr float TITLE_WIDTH = static_cast<int>(LOGICAL_WIDTH * 0.35);

// Where the board puts each medal, by id (the icon shrinks y by 0.8).
const Vector3 BOARD_POSITION[15] = {
    {-320, -100, 0}, {-250, -100, 0}, {180, 220, 0},  {280, -130, 0},  {-260, 50, 0},
    {275, 30, 0},    {310, 200, 0},   {-310, 190, 0}, {-180, 240, 0},  {130, -110, 0},
    {-130, -120, 0}, {0, -90, 0},     {120, 75, 0},   {-120, 75, 0},   {0, 120, 0},
};

} // namespace

// Each id 0-14 appears exactly once, so the constructor fills every slot of icons; 12, 13 and 14
// come first and so sit lowest in drawing order.
const int ContextCareerMedals::CREATION_ORDER[15] = {12, 13, 14, 0, 1, 2, 3, 4, 5, 7, 8, 6, 10, 9, 11};

ContextCareerMedals::ContextCareerMedals(GlobalGame& app_) : app(app_)
{
    underlay = app.menuBackground;
    bDeleteOnClose = 1;
    const ProfileData& profile = app.profiles.getCurrentProfile();
    // The slot, the board position and the count all come from the id; only the order of addItem
    // follows CREATION_ORDER.
    for (int id : CREATION_ORDER) {
        icons[id] = new MedalIcon(id, BOARD_POSITION[id], profile.medals[id]);
        addItem(icons[id]);
    }

    title = career::makeTitle(languageText(CAREERMEDALS), static_cast<float>(topRowY));
    // The title is shrunk only when wider than TITLE_WIDTH; the returned scale is not needed here.
    career::fitToWidth(*title, TITLE_WIDTH);
    addChild(title);

    // The 80 is half of BUTTON_WIDTH, so the buttons end at the right column. Their y mirrors the
    // title's, putting them on the bottom row.
    const float x = static_cast<float>(rightColumnX) - 80.0f, y = -static_cast<float>(topRowY);
    // Menu items mirror their own x in a right-to-left language.
    backItem = new MenuItemBack(Vector3(-x, y, 0.0f), languageText(BACK), L"");
    backItem->setWidth(BUTTON_WIDTH);
    addItem(backItem);
    detailsButton = new MenuItemButton(Vector3(x, y, 0.0f), languageText(DETAILSDOTS), L"");
    detailsButton->setWidth(BUTTON_WIDTH);
    addItem(detailsButton);
}

MedalIcon* ContextCareerMedals::iconOf(int medalId) const
{
    // The constructor fills all fifteen slots, so null here means only an id outside 0-14.
    return medalId >= 0 && medalId < 15 ? icons[medalId] : nullptr;
}

void ContextCareerMedals::tickContents(double time_, double dt_)
{
    ContextMenu::tickContents(time_, dt_);
    if (detailsButton->bClicked) {
        // Clearing the flag before pushing means one click opens exactly one details screen.
        detailsButton->bClicked = false;
        // Without a ContextManager ancestor, the click is cleared and nothing opens.
        if (auto* stack = static_cast<ContextManager*>(findAncestorOfKind(&ContextManager::classRecord)))
            stack->pushContext(new ContextMedalDetails(app));
    }
}
