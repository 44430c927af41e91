/*
 * Drives a framed button from the first pointer. A press over the hovered item captures that
 * pointer, and the release clicks it. With a confirmation title or text, the release instead
 * pushes a Yes/No message box onto the nearest screen stack. The box writes its answer into
 * confirmAnswer, which this tick reads later.
 */
#include "game/app/menu/MenuItemButton.h"

#include "engine/core/Ovx.h"
#include "engine/present/InputPointer.h"
#include "engine/present/OvxInput.h"
#include "game/app/ContextManager.h"
#include "game/app/ContextMessageBox.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/TextIds.h"

MenuItemButton::MenuItemButton(const Vector3& position_, const std::wstring& caption_,
                               const std::wstring& helpText_)
    : MenuItem(position_, caption_, helpText_)
{
    // The borders are given as left, top, bottom, right; makeWidgetFrame uses the same 25/20/20/25
    // insets.
    setFrameStyle(L"gui-game-button", 25, 20, 20, 25);
    setWidth(DEFAULT_WIDTH);
    captionLocation = CAPTION_CENTRE;
}

void MenuItemButton::tick(double time_, double dt_)
{
    MenuItem::tick(time_, dt_);
    OvxInput* in = ovx ? ovx->pOvxInput : nullptr;
    InputPointer* first = in ? in->getPointer(0) : nullptr;
    if (first && !bDisabled && !bHidden) {
        // The press is captured only when no other item holds the pointer, so a press outside the
        // button, dragged onto it, cannot click it.
        if (bHover && first->bDown && !first->handledBy.target)
            first->handledBy.set(this);
        // A release over the pressed item clicks it even after a drag.
        if (first->bUp && first->handledBy.target == this && (!first->bDragged || bHover)) {
            // Without a confirmation, the click happens on the release itself. Otherwise the click
            // waits for the box's answer, and nothing happens if no stack is found.
            if (confirmTitle.empty() && confirmText.empty()) {
                onClick();
            } else if (auto* stack =
                           static_cast<ContextManager*>(findAncestorOfKind(&ContextManager::classRecord))) {
                auto* box = new ContextMessageBox();
                box->title = confirmTitle;
                box->text = confirmText;
                box->button1Text = languageText(text::YES);
                box->button2Text = languageText(text::NO);
                // The box keeps a pointer into this button's answer slot, so the button must
                // outlive the box.
                box->answer = &confirmAnswer;
                box->layout();
                stack->pushContext(box);
            }
        }
    }
    // This check runs every tick, even while the item is disabled or hidden. Resetting the slot to
    // -1 makes an answer of 0 click exactly once.
    if (confirmAnswer == 0) {
        onClick();
        confirmAnswer = -1;
    }
}
