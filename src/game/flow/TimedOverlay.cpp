/*
 * Registers TimedOverlay and runs its closing. Each tick records a new Escape press unless the
 * chat line is open. On a network tick with a close wish, it asks the root to close the overlay
 * once timeInState passes minimumTime, and otherwise clears the wish. renderPointerLayer falls
 * back to the context manager's pointer layer.
 */
#include "game/flow/TimedOverlay.h"

#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "game/app/ContextManager.h"
#include "game/app/GlobalGame.h"
#include "game/flow/MyRootObject.h"

OVX_DEFINE_NETWORKED_CLASS_ID(TimedOverlay, ContextMenu, 0x960e0415u)

void TimedOverlay::tickContents(double time_, double dt_)
{
    ContextMenu::tickContents(time_, dt_);
    NetRole* role = THEROLE;
    if (!role)
        return;
    auto* root = dynamic_cast<MyRootObject*>(role->root);
    // The chat line keeps its Escape.
    if (!(root && root->isChatOpen()) && NetRole::controlHeld && NetRole::controlHeld(KEY_ESCAPE, false) &&
        !NetRole::controlHeld(KEY_ESCAPE, true))
        bEscapePressed = true;
    if (!role->bNetTick || (!bFinished && !bEscapePressed))
        return;
    if (timeInState > minimumTime && root) {
        root->closeContextOverlay(objectUID);
    } else {
        // Too early: both wishes are dropped, so closing needs a fresh finish or a fresh Escape
        // press.
        bFinished = 0;
        bEscapePressed = false;
    }
}

void TimedOverlay::renderPointerLayer()
{
    Context* layer = pointerLayer;
    if (!layer)
        if (GlobalGame* game = getGlobalGame(); game && game->contextManager)
            layer = game->contextManager->pointerLayer;
    if (layer)
        layer->render();
}
