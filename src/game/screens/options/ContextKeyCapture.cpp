#include "game/screens/options/ContextKeyCapture.h"

#include "engine/core/Ovx.h"
#include "engine/present/OvxInput.h"

ContextKeyCapture::ContextKeyCapture(int32_t* pendingCode_, const std::wstring& title_, const std::wstring& text_)
    : pendingCode(pendingCode_)
{
    title = title_;
    text = text_;
    button1Text.clear(); // no button
    layout();
    // Every control is the player's answer here: no key, click or arrow
    // closes the box or moves the pointer; only Escape closes it early.
    bAnyKeyCloses = 0;
    bKeyboardNavigation = false;
    bShowPointer = 0;
    *pendingCode = 0;
}

int32_t ContextKeyCapture::findNewControl()
{
    const OvxInput* in = ovx ? ovx->pOvxInput : nullptr;
    if (!in)
        return 0;
    // Code 0 is "unbound": it is never captured.
    for (int32_t code = 1; code < OvxInput::NUMCONTROLS; ++code)
        if (in->isPressed(code))
            return code;
    return 0;
}

void ContextKeyCapture::tickContents(double time_, double dt_)
{
    ContextMessageBox::tickContents(time_, dt_);
    if (const int32_t code = findNewControl()) {
        *pendingCode = code;
        return;
    }
    if (*pendingCode != 0)
        bFinished = 1;
}
