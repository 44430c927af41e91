#pragma once
// The prompt of a key binding: a box without buttons that waits for the next
// newly pressed control (a key, a joystick direction or button, a mouse
// button) and hands its code to the binding item, then closes in the frame
// after. Escape closes it at once (its code, 1, tells the item to keep the
// old binding). The mouse pointer is hidden while it shows.
//
// Controls already held when it opens (the button that opened it) are not
// new presses and are never captured. Of controls pressed in the same frame
// the lowest code wins.
#include "game/app/ContextMessageBox.h"

class ContextKeyCapture : public ContextMessageBox {
public:
    // `pendingCode` belongs to the item and must outlive the prompt; it is
    // set to 0 here.
    ContextKeyCapture(int32_t* pendingCode, const std::wstring& title, const std::wstring& text);

    void tickContents(double time, double dt) override;

    // The lowest control code pressed in this frame and not held before; 0
    // when none.
    static int32_t findNewControl();

    int32_t* pendingCode;
};
