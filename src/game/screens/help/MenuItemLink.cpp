/*
 * Leaves the link's address as the application's exit address, then sets the quit flag of the
 * enclosing screen stack; with no such ancestor, only the address is stored.
 */
#include "game/screens/help/MenuItemLink.h"

#include "engine/core/Global.h"
#include "game/app/ContextManager.h"

void MenuItemLink::onClick()
{
    MenuItemButton::onClick();
    if (global)
        global->exitURL = target;
    if (auto* stack = static_cast<ContextManager*>(findAncestorOfKind(&ContextManager::classRecord)))
        stack->bQuit = 1;
}
