/*
 * Builds the medal strip: fifteen MedalPanel children on a plain Context strip, spaced by
 * PANEL_SPACING, whose camera the scroller moves. In right-to-left reading, slot k shows medal 14
 * - k, so the slots stay in place while the ids reverse. Each tick drags by the shared fling,
 * moves the camera, handles arrow clicks, sets the arrows' disabled state and only then runs the
 * menu tick.
 */
#include "game/screens/career/ContextMedalDetails.h"

#include "engine/core/ChildIterator.h"
#include "engine/present/FadingText.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/GlobalGame.h"
#include "game/app/menu/MenuItemBack.h"
#include "game/app/menu/MenuItemButton.h"
#include "game/screens/career/CareerText.h"
#include "game/screens/career/MedalPanel.h"

namespace {

constexpr int CAREERMEDALS = 724;
constexpr int MEDAL_NAME = 785;
constexpr int MEDAL_HINT = 800;
constexpr int NUM_PANELS = 15;
constexpr float ARROW_X = 30.0f;

} // namespace

// Being static, the fling is shared by every instance and outlives any one screen.
float ContextMedalDetails::flingVelocity = 0.0f;

ContextMedalDetails::ContextMedalDetails(GlobalGame& app) : scroller(MIN_SCROLL, MAX_SCROLL, MIN_INDEX, MAX_INDEX)
{
    underlay = app.menuBackground;
    bDeleteOnClose = 1;
    strip = new Context();
    addChild(strip);

    addChild(career::makeTitle(languageText(CAREERMEDALS), static_cast<float>(topRowY)));

    const career::BottomRow row = career::addBottomRow(*this, ARROW_X);
    backItem = row.back;
    leftArrow = row.leftArrow;
    rightArrow = row.rightArrow;

    const bool bRightToLeft = readingSignInt < 0;
    const ProfileData& profile = app.profiles.getCurrentProfile();
    for (int k = 0; k < NUM_PANELS; ++k) {
        // In right-to-left reading, slot 0 shows medal 14 and slot 13 shows medal 1, so opening at
        // MAX_INDEX centres medal 1.
        const int id = bRightToLeft ? NUM_PANELS - 1 - k : k;
        strip->addChild(new MedalPanel(Vector3(StripScroller::PANEL_SPACING * static_cast<float>(k), 0.0f, 0.0f), id,
                                       profile.medals[id], languageText(MEDAL_NAME + id),
                                       languageText(MEDAL_HINT + id)));
    }
    // The strip starts two spacings past the end and settles at index 1 or 13.
    if (bRightToLeft)
        scroller.slideIn(MAX_SCROLL + 2 * StripScroller::PANEL_SPACING, MAX_INDEX);
    else
        scroller.slideIn(MIN_SCROLL - 2 * StripScroller::PANEL_SPACING, MIN_INDEX);
}

MedalPanel* ContextMedalDetails::panelAt(int k) const
{
    int i = 0;
    // k counts the strip's children in order, so it matches a slot only while the panels are the
    // strip's only children. The result is null past the end or when a child is not a MedalPanel.
    for (ChildIterator it(strip); !it.done; it.step(), ++i)
        if (i == k)
            return dynamic_cast<MedalPanel*>(it.current);
    return nullptr;
}

void ContextMedalDetails::scrollTo(int index)
{
    scroller.scrollTo(index);
}

void ContextMedalDetails::tickContents(double time_, double dt_)
{
    scroller.drag(flingVelocity, dt_);
    scroller.tick(time_, dt_, strip->camera);
    if (leftArrow->bClicked) {
        leftArrow->bClicked = false;
        scrollTo(scroller.centreIndex - 1);
    }
    if (rightArrow->bClicked) {
        rightArrow->bClicked = false;
        scrollTo(scroller.centreIndex + 1);
    }
    // The disabled state is set after the clicks are handled, from the centre index they may have
    // just changed.
    leftArrow->bDisabled = scroller.centreIndex <= MIN_INDEX;
    rightArrow->bDisabled = scroller.centreIndex >= MAX_INDEX;
    ContextMenu::tickContents(time_, dt_);
}
