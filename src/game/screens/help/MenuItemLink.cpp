#include "game/screens/help/MenuItemLink.h"

#include "engine/core/Global.h"
#include "engine/core/Logger.h"
#include "engine/core/SystemUtils.h"
#include "game/app/ContextManager.h"
#include "platform/Window.h"

void MenuItemLink::onClick()
{
    MenuItemButton::onClick();
    auto* stack = static_cast<ContextManager*>(findAncestorOfKind(&ContextManager::classRecord));
    // The address is opened once the game has closed; when nothing on this
    // machine can open it, ending the game would only lose it.
    if (!platform::canOpenUrls()) {
        OVX_LOG(L"Nothing can open '%s' here (xdg-open is not installed); the game goes on.", target.c_str());
        if (stack)
            stack->showNotice(NO_OPENER_NOTICE + target);
        return;
    }
    if (global)
        global->exitURL = target;
    if (stack)
        stack->bQuit = 1;
}
