/*
 * Builds the chat line's framed label and its edit box bound to text. Each tick, after the
 * context's own tick, it watches for Enter or Escape being released and sets bFinished either way.
 * Enter first sends a non-empty line as the local player's chat message when this machine is not
 * the server.
 */
#include "game/flow/ChatEntryLine.h"

#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/menu/FramedLabel.h"
#include "game/app/menu/MenuItemEditBox.h"
#include "game/flow/MyRootObject.h"
#include "game/objects/LogicalScreen.h"
#include "game/player/PlayerInfo.h"

OVX_DEFINE_CLASS(ChatEntryLine, Context)

namespace {

bool released(int code)
{
    // Reports a release when controlHeld is true for its true argument and false for its false
    // one. With no controlHeld function set, this is always false.
    return NetRole::controlHeld && NetRole::controlHeld(code, true) && !NetRole::controlHeld(code, false);
}

} // namespace

ChatEntryLine::ChatEntryLine()
{
    constexpr float w = LOGICAL_WIDTH;
    constexpr float h = LOGICAL_HEIGHT;
    // A frame the full logical width and 140 units tall at y = -h/2.
    addChild(new FramedLabel(Vector3(0.0f, -h / 2, 0.0f), false, std::wstring(), w, 140.0f));
    // The box writes straight into text and caps it at MAX_TEXT characters.
    editBox = new MenuItemEditBox(Vector3(75.0f, 30.0f - h / 2, 0.0f), languageText(TEXT_SEND_CHAT),
                                  std::wstring(), MAX_TEXT, &text);
    editBox->setWidth(w / 2);
    editBox->bForceHover = true; // typing from the start
    addChild(editBox);
}

void ChatEntryLine::tickContents(double time_, double dt_)
{
    Context::tickContents(time_, dt_);
    if (released(KEY_ENTER)) {
        NetRole* role = THEROLE;
        auto* root = role ? dynamic_cast<MyRootObject*>(role->root) : nullptr;
        // Only a non-server role looks up its local player; otherwise player stays null, nothing
        // is sent, and the line still closes.
        PlayerInfo* player = root && !role->isServer ? root->findLocalPlayerInfo() : nullptr;
        if (!text.empty() && player)
            player->sendChatMessage(text);
        // This is set whether or not anything was sent, so an empty line simply closes.
        bFinished = 1;
    } else if (released(KEY_ESCAPE)) {
        bFinished = 1;
    }
}
