#pragma once
// A framed button with a centred caption. It clicks on release: the first
// pointer's press over it captures the pointer, and the release clicks it
// when the pointer was not dragged or is still over it. With a confirmation
// title or text it first asks "Yes"/"No" in a message box and clicks on
// "Yes".
#include "game/app/menu/MenuItem.h"

#include <cstdint>

class MenuItemButton : public MenuItem {
public:
    MenuItemButton(const Vector3& position, const std::wstring& caption, const std::wstring& helpText);

    void tick(double time, double dt) override;

    std::wstring confirmTitle;
    std::wstring confirmText;
    int32_t confirmAnswer = -1; // the box's answer slot
};
