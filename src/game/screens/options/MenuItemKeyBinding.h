#pragma once
// A row of the player controls: its caption names the action, its frame shows
// the name of the bound control. A press over it opens the capture prompt;
// when the prompt has closed, the captured control is taken from every other
// binding (of both players, and the chat key) and given to this one. Escape
// in the prompt keeps the old binding.
#include "game/app/menu/MenuItem.h"

#include <cstdint>

class MenuItemKeyBinding : public MenuItem {
public:
    // `binding` is not owned and must outlive the item.
    MenuItemKeyBinding(const Vector3& position, int32_t* binding, const std::wstring& caption,
                       const std::wstring& helpText);

    void tick(double time, double dt) override;
    // The bound control's name, centred both ways, shrunk to fit the frame.
    void renderExtra(const Vector3& at) override;

    // The name shown: the input service's name of the bound code.
    std::wstring boundName() const;

    int32_t* binding;
    // Written by the prompt: 0 nothing, 1 Escape (keep the binding), else
    // the captured control code.
    int32_t pendingCode = 0;

private:
    Renderable textNode; // places the name; not a child
};
