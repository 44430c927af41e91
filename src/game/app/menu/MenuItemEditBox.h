#pragma once
// A text entry field: while the pointer (or the keyboard's navigation
// pointer) is over it, typed characters are appended and backspace removes
// the last one; the text is copied into the bound string every such frame.
#include "game/app/menu/MenuItem.h"

#include <string>

class MenuItemEditBox : public MenuItem {
public:
    static constexpr wchar_t BACKSPACE = 8;

    MenuItemEditBox(const Vector3& position, const std::wstring& caption, const std::wstring& helpText,
                    int maxLength, std::wstring* boundString);

    void tick(double time, double dt) override;
    void renderExtra(const Vector3& at) override;
    virtual void onCharacter();
    // Copies the text into the bound string; nothing without one.
    virtual void storeText();

    std::wstring allowedCharacters;
    std::wstring text;
    int maxLength;
    std::wstring* boundString; // not owned; may be null
    bool bCaretVisible = false;
};
