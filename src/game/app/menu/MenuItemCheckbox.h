#pragma once
// An on/off item bound to a bool that lives elsewhere (usually a setting): a
// press over it toggles the bool and calls onClick; the check mark shows
// while the bool is true.
#include "game/app/menu/MenuItem.h"

class MenuItemCheckbox : public MenuItem {
public:
    MenuItemCheckbox(const Vector3& position, bool* value, const std::wstring& caption,
                     const std::wstring& helpText);

    void tick(double time, double dt) override;
    void render() override;

    bool* value; // not owned; may be null (then nothing toggles)
};
