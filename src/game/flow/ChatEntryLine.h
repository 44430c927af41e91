#pragma once
// The one-line chat input of network games: local to its machine, never
// replicated. The root opens it on a client when the chat key is released
// and deletes it once it has finished. Releasing Enter sends a non-empty
// line as this machine's player's chat message; releasing Escape drops it.
// While it is open, Escape and the skip controls leave the overlays alone
// and the player's controls are not sampled.
#include "engine/present/Context.h"

#include <string>

class MenuItemEditBox;

class ChatEntryLine : public Context {
    OVX_DECLARE_CLASS();

public:
    static constexpr int MAX_TEXT = 25;
    static constexpr int KEY_ESCAPE = 1;
    static constexpr int KEY_ENTER = 28;
    static constexpr int TEXT_SEND_CHAT = 1063; // "Send chat message:"

    ChatEntryLine();

    void tickContents(double time, double dt) override;

    std::wstring text; // bound to the edit box
    MenuItemEditBox* editBox = nullptr; // a child
};
