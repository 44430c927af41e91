#pragma once
// A spinner with step 1 that shows a label for its value: the language text
// baseTextId + value, or entry `value` of a list the screen keeps. A value
// outside [minValue, maxValue], or past the end of the list, shows nothing:
// other code may have put it there, and the item never reads past its list
// or asks for a text past its range.
#include "game/screens/widgets/MenuItemSpinner.h"

#include <string>
#include <vector>

class MenuItemSelector : public MenuItemSpinner {
public:
    MenuItemSelector(const Vector3& position, int32_t* value, int32_t minValue, int32_t maxValue, int baseTextId,
                     const std::wstring& caption, const std::wstring& helpText);
    // `labels` is not owned and must outlive the item.
    MenuItemSelector(const Vector3& position, int32_t* value, int32_t minValue, int32_t maxValue,
                     const std::vector<std::wstring>* labels, const std::wstring& caption,
                     const std::wstring& helpText);

    // The label of the current value; empty when the value is out of range.
    std::wstring currentLabel() const;
    void renderExtra(const Vector3& at) override;

    int baseTextId = 0;
    const std::vector<std::wstring>* labels = nullptr;
};
