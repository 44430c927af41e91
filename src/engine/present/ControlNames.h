#pragma once
// The display names of the input controls, by control code: 0-255 keyboard
// keys (DirectInput scan codes), 256-447 four joysticks of 48 codes (offsets 0
// to 3 up, down, left, right; 16 to 47 buttons 0 to 31), 448-455 the mouse
// (up, down, left, right, buttons 0 to 3). The input service holds the table;
// the language manager writes it whenever the language is set; key-binding
// screens and tips read it.
#include <string>

class ControlNames {
public:
    static constexpr int NUMCONTROLS = 456;

    // The name of a control; the empty text for a code outside the table.
    const std::wstring& get(int code) const;
    // Codes outside the table are ignored.
    void set(int code, const std::wstring& name);

private:
    std::wstring names[NUMCONTROLS];
};
