/*
 * Builds the credits screen over the application's menu background. It holds a version line, kept
 * for the screen's whole life and anchored by its lower right corner near the logical screen's
 * lower right corner, and a CreditsScroller filled by buildCreditsText.
 */
#include "game/screens/help/ContextCredits.h"

#include "engine/core/SystemUtils.h"
#include "engine/present/FadingText.h"
#include "engine/present/FontQuad.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/GlobalGame.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/title/CreditsScroller.h"

namespace {

// The version line's lower right corner, units in from the screen's corner.
constexpr float VERSION_INSET_X = 4.0f;
constexpr float VERSION_INSET_Y = 2.0f;

} // namespace

ContextCredits::ContextCredits(GlobalGame& app)
{
    bDeleteOnClose = 1;
    bAnyKeyCloses = 1;
    duration = DURATION;
    underlay = app.menuBackground;

    // Half the logical size reaches the screen's edge: on an 800 by 600 logical screen the corner
    // is (396, -298).
    const Vector3 corner(static_cast<float>(LOGICAL_WIDTH) / 2 - VERSION_INSET_X,
                         VERSION_INSET_Y - static_cast<float>(LOGICAL_HEIGHT) / 2, 0.0f);
    versionLine = new FadingText(corner, getProductVersionText(), findFont(L"fontSmall"), 0xFFFFFFFF);
    versionLine->bShadow = 0;
    versionLine->bRemoveWhenDone = 0;
    versionLine->textFlags = FontQuad::FLAG_RIGHT | FontQuad::FLAG_RAISE_HEIGHT;
    addChild(versionLine);

    scroller = new CreditsScroller();
    buildCreditsText(*scroller);
    addChild(scroller);
}
