#pragma once
// A question or a notice over the screen below it: a title, a text and up to
// two buttons, answered through an int that belongs to the creator.
//
// The creator constructs the box, sets the texts, `answer` and, if wanted,
// `position`, calls layout(), pushes it onto the screen tree and reads the
// answer after the box has closed: -1 while open or when closed by Escape, a
// key or a click; 0 for the first button; 1 for the second. The answer must
// outlive the box, which is deleted when it closes.
//
// For now the box stands in for the menu framework's: it draws a panel, its
// texts and its buttons, and logs its title and text when laid out. Once the
// loader has made the fonts the panel is measured around the texts (the text
// wrapped at 600 units, the box never taller than wide); before that it has
// a fixed size and shows no text. Left and Right choose a button, Return,
// keypad Enter or Space press it, and a pointer press on a button presses
// that one.
#include "engine/present/Context.h"
#include "engine/present/Math3D.h"

#include <cstdint>
#include <string>

class FontQuad;

class ContextMessageBox : public Context {
public:
    static constexpr float BUTTON_OFFSET = 85.0f; // x of each of two buttons from the centre
    static constexpr float BUTTON_WIDTH = 160.0f;
    static constexpr float BUTTON_HEIGHT = 40.0f;
    // The panel without measured text: the widest box with two buttons.
    static constexpr float PANEL_WIDTH = 430.0f;
    static constexpr float PANEL_HEIGHT = 200.0f;
    // The panel's margin around its contents, and the contents' least width.
    static constexpr float MARGIN = 100.0f;
    static constexpr float MIN_WIDTH = 192.0f;
    static constexpr float MIN_WIDTH_WITH_BUTTONS = 330.0f;
    static constexpr float WRAP_WIDTH = 600.0f; // three quarters of the screen

    static constexpr int KEY_RETURN = 0x1C;
    static constexpr int KEY_SPACE = 0x39;
    static constexpr int KEY_LEFT = 0xCB;
    static constexpr int KEY_RIGHT = 0xCD;
    static constexpr int KEY_NUMPAD_ENTER = 0x9C;

    // Deleted when it closes; the first button's text is the language's
    // "OK".
    ContextMessageBox();

    // Stores -1 in the answer, places the buttons and, with at most one
    // button, makes any key or click close the box.
    void layout();

    // The first time: the sound "pop", when it is registered.
    void onActivate(bool bFirst) override;
    void tickContents(double time, double dt) override;
    // The screen below, then the panel and its buttons.
    void renderContents() override;

    Vector3 position;   // centre of the box, world units
    std::wstring title; // empty: none
    std::wstring text;
    std::wstring button1Text;
    std::wstring button2Text; // empty: no second button
    int32_t* answer = nullptr; // not owned; may be null
    FontQuad* buttonFont = nullptr; // the captions' font once laid out; not owned

    float panelWidth = PANEL_WIDTH; // world units, valid after layout
    float panelHeight = PANEL_HEIGHT;
    int numButtons = 0;
    int selected = 0; // the button Return presses: 0 or 1
    // Centre of each button in world units; valid after layout.
    Vector3 buttonCentre[2];

private:
    bool hasButton(int i) const { return i == 0 ? !button1Text.empty() : !button2Text.empty(); }
    const std::wstring& buttonText(int i) const { return i == 0 ? button1Text : button2Text; }
    // The texts as children, the panel measured around them; false without
    // the fonts.
    bool layoutTexts(float& buttonY);
    int buttonUnderPointer() const;
    void press(int button);
};
