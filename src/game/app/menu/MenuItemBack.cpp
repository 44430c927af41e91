/*
 * Wires the back button to the nearest screen stack, so that a click also closes that stack's top
 * screen.
 */
#include "game/app/menu/MenuItemBack.h"

#include "engine/present/Context.h"
#include "game/app/ContextManager.h"

void MenuItemBack::onClick()
{
    // The base click comes first, so bClicked is set and the sound plays even when no stack is
    // found or the stack is empty.
    MenuItemButton::onClick();
    if (auto* stack = static_cast<ContextManager*>(findAncestorOfKind(&ContextManager::classRecord)))
        if (Context* top = stack->getTop())
            top->bFinished = 1;
}
