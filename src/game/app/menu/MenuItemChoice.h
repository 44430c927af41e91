#pragma once
// One value of an int setting: a click stores the value, and the item whose
// value the setting holds shows the check mark.
#include "game/app/menu/MenuItemButton.h"

#include <cstdint>

class MenuItemChoice : public MenuItemButton {
public:
    MenuItemChoice(const Vector3& position, const std::wstring& caption, const std::wstring& helpText,
                   int32_t* setting, int32_t value);

    void render() override;
    void onClick() override;

    int32_t* setting; // not owned; may be null
    int32_t value;
};
