/*
 * Runs the players dialog. The constructor lays out a frame and three buttons, plus a
 * ProfileListItem that lets navigation walk the rows. Each tick first enables Add and Delete from
 * the profile count, then lets the menu process input, then acts on a clicked button. While any
 * pointer is held, it makes the row under the pointer current. Rendering draws the screen
 * underneath, then the menu, then the names at the same row bands that rowAt tests, so hits and
 * drawing stay aligned. Which profile is current, and the profiles themselves, live in the
 * ProfileManager; the dialog keeps only its item pointers.
 */
#include "game/screens/profiles/ContextPlayers.h"

#include "engine/core/Ovx.h"
#include "engine/present/FontQuad.h"
#include "engine/present/InputPointer.h"
#include "engine/present/OvxInput.h"
#include "game/app/ContextManager.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/ProfileManager.h"
#include "game/app/TextIds.h"
#include "game/app/menu/FramedLabel.h"
#include "game/app/menu/MenuItemBack.h"
#include "game/app/menu/MenuItemButton.h"
#include "game/screens/profiles/ContextProfileName.h"
#include "game/screens/profiles/MenuSounds.h"
#include "game/screens/profiles/ProfileListItem.h"

namespace {

constexpr int PLAYERS = 465;
constexpr int ADDPLAYER = 469;
constexpr int DELETEPLAYER = 470;
constexpr int DONE = 447;
constexpr float FRAME_WIDTH = 640.0f;
constexpr float FRAME_HEIGHT = 384.0f;
constexpr float BUTTON_Y = -128.0f;
constexpr float BUTTON_X = 170.0f;
constexpr float BUTTON_WIDTH = 160.0f;
constexpr float ROW_HALF_WIDTH = 150.0f;
constexpr float BULLET_X_LTR = -160.0f;
constexpr float BULLET_X_RTL = 165.0f;

// Walks the pointers by index until getPointer returns null, so the input must end its list that
// way; it answers true as soon as one pointer is pressed or down.
bool anyPointerHeld(const OvxInput& in)
{
    for (int i = 0;; ++i) {
        const InputPointer* p = in.getPointer(i);
        if (!p)
            return false;
        if (p->bPressed || p->bDown)
            return true;
    }
}

} // namespace

ContextPlayers::ContextPlayers(ProfileManager& profiles_, GameConfiguration& config_)
    : profiles(profiles_), config(config_)
{
    bDeleteOnClose = 1;
    playMenuSound(L"pop");
    addChild(new FramedLabel(Vector3(0.0f, 0.0f, 0.0f), true, languageText(PLAYERS), FRAME_WIDTH, FRAME_HEIGHT));

    // Multiplying by readingSign puts Add on the left and Done on the right in left-to-right text,
    // and swaps them when the sign is negative.
    addButton = new MenuItemButton(Vector3(readingSign * -BUTTON_X, BUTTON_Y, 0.0f), languageText(ADDPLAYER), L"");
    addButton->setWidth(BUTTON_WIDTH);
    addItem(addButton);

    deleteButton = new MenuItemButton(Vector3(0.0f, BUTTON_Y, 0.0f), languageText(DELETEPLAYER), L"");
    deleteButton->setWidth(BUTTON_WIDTH);
    deleteButton->confirmText = languageText(text::CONFIRM);
    addItem(deleteButton);

    doneButton = new MenuItemBack(Vector3(readingSign * BUTTON_X, BUTTON_Y, 0.0f), languageText(DONE), L"");
    doneButton->setWidth(BUTTON_WIDTH);
    addItem(doneButton);

    list = new ProfileListItem(profiles);
    addItem(list);
}

int ContextPlayers::rowAt(const Vector3& p) const
{
    // Rows are 30 high and centred on 135 - 30i. Example: row 0 covers y in (120, 150], and y =
    // 120 itself falls in row 1. x must lie in [-150, 150), or no row is hit.
    if (p.x < -ROW_HALF_WIDTH || p.x >= ROW_HALF_WIDTH)
        return -1;
    const int n = profiles.countProfiles();
    for (int i = 0; i < n; ++i) {
        const float top = ProfileListItem::FIRST_ROW_Y + ProfileListItem::ROW_HEIGHT / 2 -
                          ProfileListItem::ROW_HEIGHT * static_cast<float>(i);
        if (p.y > top - ProfileListItem::ROW_HEIGHT && p.y <= top)
            return i;
    }
    return -1;
}

void ContextPlayers::tickContents(double time_, double dt_)
{
    // These are set before the base tick so the buttons follow this frame's count: Add stops at
    // MAX_PROFILES, and Delete needs at least two profiles.
    const int count = profiles.countProfiles();
    addButton->bDisabled = count >= MAX_PROFILES;
    deleteButton->bDisabled = count <= 1;

    ContextMenu::tickContents(time_, dt_);

    if (addButton->bClicked) {
        addButton->bClicked = false;
        // The name entry is pushed on the enclosing ContextManager, with Escape allowed to cancel;
        // without such an ancestor the click is consumed and nothing opens.
        if (auto* stack = static_cast<ContextManager*>(findAncestorOfKind(&ContextManager::classRecord)))
            stack->pushContext(new ContextProfileName(profiles, config, true));
    } else if (deleteButton->bClicked) {
        deleteButton->bClicked = false;
        // The button may have asked before the count fell to one.
        if (profiles.countProfiles() > 1)
            profiles.deleteProfile(profiles.currentProfile);
    }

    // With no engine or no input, pointer selection is skipped for this frame.
    const OvxInput* in = ovx ? ovx->pOvxInput : nullptr;
    if (in && anyPointerHeld(*in)) {
        // Every frame the pointer stays on a row; only a change is announced.
        const int row = rowAt(pointer);
        if (row >= 0 && row != profiles.currentProfile) {
            profiles.currentProfile = row;
            profiles.onCurrentProfileChanged();
        }
    }
}

void ContextPlayers::renderContents()
{
    // The dialog draws the screen beneath it first, so it appears over that screen.
    if (auto* below = dynamic_cast<Context*>(prev))
        below->render();
    ContextMenu::renderContents();

    FontQuad* font = findFont(L"fontMedium");
    if (!font)
        return;
    // Names start at -150 in left-to-right text and at +150 when reading right to left, aligned to
    // the start of the reading direction.
    const bool bRtl = readingSignInt < 0;
    const int n = profiles.countProfiles();
    for (int i = 0; i < n; ++i) {
        const float y = ProfileListItem::FIRST_ROW_Y - ProfileListItem::ROW_HEIGHT * static_cast<float>(i);
        const bool bCurrent = i == profiles.currentProfile;
        font->drawTextAt(bRtl ? ROW_HALF_WIDTH : -ROW_HALF_WIDTH, y, 0.0f, bCurrent ? CURRENT_COLOUR : OTHER_COLOUR,
                         alignStartVCentre | FontQuad::FLAG_SYSTEM_FONT, profiles.getProfileName(i));
        // Only the current row gets the marker glyph, placed on the side where its name begins.
        if (bCurrent)
            font->drawTextAt(bRtl ? BULLET_X_RTL : BULLET_X_LTR, y, 0.0f, CURRENT_COLOUR,
                             FontQuad::FLAG_CENTER | FontQuad::FLAG_RAISE_HALF, std::wstring(1, L'\x01'));
    }
}
