#pragma once
// A spinner with step 1 shown as a row of upright strokes, one per unit,
// 7 units apart from x = -84 (from x = 84 leftwards right to left). Every
// click applies the settings at once, so the new volume is heard while it
// changes.
#include "game/screens/widgets/MenuItemSpinner.h"

class MenuItemVolumeBar : public MenuItemSpinner {
public:
    MenuItemVolumeBar(const Vector3& position, int32_t* value, int32_t minValue, int32_t maxValue,
                      const std::wstring& caption, const std::wstring& helpText);

    // The item-local x of stroke i.
    static float strokeX(int i, bool bRightToLeft);

    void renderExtra(const Vector3& at) override;
    void onClick() override;
};
