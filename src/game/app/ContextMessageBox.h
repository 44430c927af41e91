#pragma once
// A question or a notice over the screen below it: a title, a wrapped text
// and up to two buttons, answered through an int that belongs to the
// creator.
//
// The creator constructs the box, sets the texts, `answer` and, if wanted,
// `position`, calls layout(), pushes it onto the screen tree and reads the
// answer after the box has closed: -1 while open or when closed by Escape, a
// key or a click; 0 for the first button; 1 for the second. The answer must
// outlive the box, which is deleted when it closes.
//
// It is a menu screen: its buttons click on release, and the keys reach them
// through menu navigation (arrows, then Return). A box with at most one
// button also closes on either player's fire key or any pointer press.
#include "game/app/menu/ContextMenu.h"

#include <cstdint>
#include <string>

class FramedLabel;
class MenuItemButton;

class ContextMessageBox : public ContextMenu {
public:
    static constexpr float BUTTON_OFFSET = 85.0f; // x of each of two buttons from the centre
    static constexpr float BUTTON_WIDTH = 160.0f;
    // The panel's margin around its contents, and the contents' least width.
    static constexpr float MARGIN = 100.0f;
    static constexpr float MIN_WIDTH = 192.0f;
    static constexpr float MIN_WIDTH_WITH_BUTTONS = 330.0f;
    static constexpr float WRAP_WIDTH = 600.0f; // three quarters of the screen
    static constexpr uint32_t TEXT_COLOUR = 0xFFFFFFFF;

    // Deleted when it closes; the first button's text is the language's
    // "OK".
    ContextMessageBox();

    // Stores -1 in the answer, then builds the panel, the texts and the
    // buttons; with at most one button any key or click closes the box.
    void layout();

    // The first time: the sound "pop", when it is registered.
    void onActivate(bool bFirst) override;
    void tickContents(double time, double dt) override;
    // The screen below (drawn, not ticked), then the box.
    void renderContents() override;

    Vector3 position;   // centre of the box, world units
    std::wstring title; // empty: none
    std::wstring text;
    std::wstring button1Text;
    std::wstring button2Text; // empty: no second button
    int32_t* answer = nullptr; // not owned; may be null

    // Children made by layout().
    MenuItemButton* button1 = nullptr;
    MenuItemButton* button2 = nullptr;
    FramedLabel* panel = nullptr;
    float panelWidth = 0.0f; // world units, valid after layout
    float panelHeight = 0.0f;
};
