/*
 * Shows one purchasable feature whose contents follow a state recomputed from the profile on every
 * tick. tick compares wantedState with the current state and, when they differ, has onStateChange
 * delete and rebuild the children. A click on the Unlock button spends the keys and marks the
 * feature unlocked and enabled. The next tick turns that into the bought state with its on/off
 * switch.
 */
#include "game/screens/career/UnlockablePanel.h"

#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/Context.h"
#include "engine/present/FadingText.h"
#include "engine/present/NinePatchFrame.h"
#include "engine/present/Sound.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/ProfileData.h"
#include "game/app/menu/ContextMenu.h"
#include "game/app/menu/MenuItemButton.h"
#include "game/screens/career/CareerText.h"
#include "game/screens/widgets/MenuItemSelector.h"

namespace {

constexpr int UNLOCK = 731;
constexpr int OFF = 449;
constexpr float NAV_HALF = 76.0f;
constexpr float BUTTON_ROW = -100.0f;

// Menu items mirror their own x in a right-to-left language; a panel's
// contents stand where the panel is, in either direction.
void placeAt(Renderable& item, const Vector3& at)
{
    item.position = at;
    item.update();
}

} // namespace

UnlockablePanel::UnlockablePanel(ProfileData& profile_, const Vector3& at, int unlockId_, int price_,
                                 const std::wstring& name_, const std::wstring& hint_)
    : name(name_), hint(hint_), unlockId(unlockId_), price(price_), profile(profile_)
{
    position = at;
    // When no frame is made, update() still applies the position just set.
    if (auto* frame = career::makePanelFrame(L"gui-game-panel:1", WIDTH, HEIGHT)) {
        bOwnsSkin = true;
        setQuad(frame);
    } else {
        update();
    }
}

int UnlockablePanel::wantedState() const
{
    if (profile.bUnlocked[unlockId])
        return STATE_BOUGHT;
    // Being unlocked wins over any key count, and a profile holding exactly the price can buy: 5
    // keys for a price of 5 gives STATE_AFFORDABLE.
    return profile.keys < price ? STATE_LOCKED : STATE_AFFORDABLE;
}

std::wstring UnlockablePanel::priceText() const
{
    return format(L"\x0f %d", price);
}

void UnlockablePanel::tick(double time_, double dt_)
{
    const int wanted = wantedState();
    if (wanted != state) {
        // The state is set at once, with no timed transition, and its timers are zeroed.
        // wantedState never returns STATE_BUILT, so a panel still in state 0 builds its contents
        // on its first tick.
        state = stateGoto = wanted;
        timeInState = stateLeft = 0.0;
        onStateChange();
    }
    OvxBase::tick(time_, dt_);
    // The click is read after OvxBase::tick and cleared at once, so one click spends the price
    // only once.
    if (unlockButton && unlockButton->bClicked) {
        unlockButton->bClicked = false;
        profile.keys -= price;
        profile.bUnlocked[unlockId] = true;
        profile.enabled[unlockId] = 1;
        if (ovx && ovx->pResourceManager)
            if (auto* sound = dynamic_cast<Sound*>(ovx->pResourceManager->find(false, L"keyCollect")))
                sound->play();
    }
}

void UnlockablePanel::onStateChange()
{
    // The old button and switch are children and go with deleteChildren, so their pointers are
    // cleared before anything is rebuilt.
    deleteChildren();
    unlockButton = nullptr;
    onOffSwitch = nullptr;
    const Vector3 at = position;

    auto* title = new FadingText(Vector3(at.x, at.y + 120.0f, at.z), name, findFont(L"fontMedium"),
                                 career::PANEL_TEXT_COLOUR);
    title->textFlags = 0x15;
    addChild(title);
    career::addTextBlock(*this, L"fontSmall", hint, Vector3(at.x, at.y + 25.0f, at.z), 0x14, -1);

    if (state == STATE_LOCKED || state == STATE_AFFORDABLE) {
        auto* cost = new FadingText(Vector3(at.x, at.y - 70.0f, at.z), priceText(), findFont(L"fontMedium"),
                                    0xFFFFFFFF);
        cost->textFlags = 0x24;
        addChild(cost);
    }
    const Vector3 row(at.x, at.y + BUTTON_ROW, at.z);
    if (state == STATE_AFFORDABLE) {
        unlockButton = new MenuItemButton(row, languageText(UNLOCK), L"");
        unlockButton->setWidth(BUTTON_WIDTH);
        placeAt(*unlockButton, row);
        addChild(unlockButton);
    } else if (state == STATE_BOUGHT) {
        // The switch writes this feature's enabled entry in the profile directly, between 0 and 1.
        onOffSwitch = new MenuItemSelector(row, &profile.enabled[unlockId], 0, 1, OFF, L"", L"");
        onOffSwitch->setWidth(BUTTON_WIDTH);
        placeAt(*onOffSwitch, row);
        addChild(onOffSwitch);
    }
}

void UnlockablePanel::render()
{
    Renderable::render();
    if (!bHidden && bVisible)
        OvxBase::render();
}

void UnlockablePanel::getNavigationPoint(Vector3& out, int i)
{
    if (i != 0 && i != 1) {
        out = endMarker();
        return;
    }
    // Index 0 is the row's left half and 1 its right half. A panel at x = 500 gives x = 424 and
    // 576, 100 units below its centre, converted to pointer coordinates through the nearest
    // Context.
    const Vector3 at(position.x + (i == 0 ? -NAV_HALF : NAV_HALF), position.y + BUTTON_ROW, position.z);
    const Context* strip = static_cast<Context*>(findAncestorOfKind(&Context::classRecord));
    out = strip ? ContextMenu::worldToPointer(*strip, at) : at;
}
