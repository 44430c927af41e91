/*
 * Builds the pause panel (a title, resume, quit and a mute box bound to muteSetting) and turns its
 * clicks into actions. On the first activation it records the pointer and input mode, and a
 * closing deactivation outside touch mode puts the pointer back. tickContents finishes the overlay
 * on Resume and sets the role's quit reason on Quit once minimumTime has passed. renderContents
 * draws the game controller beneath the menu, then the menu and pointer layer, then in network
 * games the other players' echoed pointers labelled with their names.
 */
#include "game/flow/PauseOverlay.h"

#include "engine/core/Ovx.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/FontQuad.h"
#include "engine/present/OvxInput.h"
#include "engine/present/Skin.h"
#include "game/app/ContextManager.h"
#include "game/app/GameConfiguration.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/GlobalGame.h"
#include "game/app/menu/FramedLabel.h"
#include "game/app/menu/MenuItemButton.h"
#include "game/app/menu/MenuItemCheckboxApply.h"
#include "game/flow/GameController.h"
#include "game/flow/MyRootObject.h"
#include "game/player/PlayerInfo.h"

OVX_DEFINE_NETWORKED_CLASS_ID(PauseOverlay, TimedOverlay, 0x12bf7080u)

bool* PauseOverlay::muteSetting()
{
    // A static fallback, so without an application the box keeps its state from one menu to the
    // next.
    static bool machineMute = false;
    GlobalGame* game = getGlobalGame();
    return game ? &game->config.bMuteAudio : &machineMute;
}

PauseOverlay::PauseOverlay()
{
    // Rows step by ROW: resume at +50, quit at 0, mute at -100; the title panel is one row shorter
    // than it is wide.
    constexpr float s = ROW;
    addChild(new FramedLabel(Vector3(0.0f, 0.0f, 0.0f), false, languageText(TEXT_PAUSED), PANEL_WIDTH,
                             PANEL_WIDTH - s));
    resumeButton = new MenuItemButton(Vector3(0.0f, s, 0.0f), languageText(TEXT_RESUME), languageText(TEXT_RESUME_HELP));
    addItem(resumeButton);
    quitButton = new MenuItemButton(Vector3(0.0f, 0.0f, 0.0f), languageText(TEXT_QUIT), languageText(TEXT_QUIT_HELP));
    addItem(quitButton);
    muteBox = new MenuItemCheckboxApply(Vector3(MUTE_X, -2 * s, 0.0f), muteSetting(), languageText(TEXT_MUTE),
                                        languageText(TEXT_MUTE_HELP));
    addItem(muteBox);
}

void PauseOverlay::onActivate(bool bFirst)
{
    TimedOverlay::onActivate(bFirst);
    // Later activations keep the values remembered at the first one.
    if (!bFirst)
        return;
    if (OvxInput* in = ovx ? ovx->pOvxInput : nullptr) {
        rememberedPointer = in->pointer;
        rememberedInputMode = in->inputMode;
    }
}

void PauseOverlay::onDeactivate(bool bClosing)
{
    TimedOverlay::onDeactivate(bClosing);
    // Touch input has no pointer to restore, and a deactivation that does not close leaves the
    // pointer alone.
    if (!bClosing || rememberedInputMode == OvxInput::INPUT_TOUCH)
        return;
    if (OvxInput* in = ovx ? ovx->pOvxInput : nullptr)
        in->setPointerPosition(rememberedPointer.x, rememberedPointer.y, rememberedPointer.z);
}

void PauseOverlay::tickContents(double time_, double dt_)
{
    TimedOverlay::tickContents(time_, dt_);
    // Resume takes effect at any time; only Quit waits out the opening tenth.
    if (resumeButton->takeClick())
        bFinished = 1;
    if (quitButton->takeClick()) {
        // A click in the first tenth of a second is the press that opened
        // the menu, not a choice.
        if (timeInState > minimumTime)
            if (NetRole* role = THEROLE)
                role->quitReason = NetRole::QUIT_USERQUIT;
    }
}

void PauseOverlay::renderContents()
{
    NetRole* role = THEROLE;
    auto* root = role ? dynamic_cast<MyRootObject*>(role->root) : nullptr;
    // The controller is drawn first so the menu lies over the frozen game.
    if (GameController* controller = root ? root->getController() : nullptr)
        controller->render();
    TimedOverlay::renderContents();
    // The screen tree draws no pointer while the game screen hides it, so the
    // menu draws the tree's own (ticked by the tree every frame).
    renderPointerLayer();
    // Where the other players point (not in a local game or its split view).
    if (!root || !role || role->gameType <= GAME_SPLIT || !root->getPlayerInfoList() || !ovx ||
        !ovx->pResourceManager)
        return;
    auto* sprite = dynamic_cast<Skin*>(ovx->pResourceManager->find(true, L"mousePointer:0"));
    auto* font = dynamic_cast<FontQuad*>(ovx->pResourceManager->find(true, L"fontTiny"));
    // The server counts its own player as owner 0 and a client as its hostUID; a replay shows
    // every pointer, this machine's included.
    const uint32_t own = role->isServer ? 0 : role->hostUID;
    for (BasicLink* c = root->getPlayerInfoList()->firstChild; c; c = c->next) {
        auto* player = dynamic_cast<PlayerInfo*>(static_cast<OvxBase*>(c));
        if (!player || (player->ownerId == own && role->gameType != NetRole::GAME_REPLAY))
            continue;
        // The first two echoed components serve as the screen position.
        const Vector3 at(player->pointerEcho[0], player->pointerEcho[1], 0.0f);
        if (sprite) {
            Renderable pointer;
            pointer.bSkipVisibility = true;
            pointer.set(sprite, &at, nullptr, nullptr, nullptr);
            pointer.render();
            pointer.pSkin = nullptr;
        }
        if (font)
            font->drawTextAt(at.x + 35.0f, at.y - 30.0f, 0.0f, PlayerInfo::playerID2color(player->playerID & 3), 4,
                             player->name);
    }
}
