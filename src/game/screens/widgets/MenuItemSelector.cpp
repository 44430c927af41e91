/*
 * Both constructors make a spinner with step 1. One sets baseTextId and the other the label list,
 * and currentLabel consults them in that order.
 */
#include "game/screens/widgets/MenuItemSelector.h"

#include "game/app/GlobalFunctions.h"

MenuItemSelector::MenuItemSelector(const Vector3& position_, int32_t* value_, int32_t minValue_, int32_t maxValue_,
                                   int baseTextId_, const std::wstring& caption_, const std::wstring& helpText_)
    : MenuItemSpinner(position_, value_, minValue_, maxValue_, 1, caption_, helpText_), baseTextId(baseTextId_)
{
}

MenuItemSelector::MenuItemSelector(const Vector3& position_, int32_t* value_, int32_t minValue_, int32_t maxValue_,
                                   const std::vector<std::wstring>* labels_, const std::wstring& caption_,
                                   const std::wstring& helpText_)
    : MenuItemSpinner(position_, value_, minValue_, maxValue_, 1, caption_, helpText_), labels(labels_)
{
}

std::wstring MenuItemSelector::currentLabel() const
{
    const int32_t v = *value;
    // Negative values show nothing even when minValue allows them.
    if (v < minValue || v > maxValue || v < 0)
        return std::wstring();
    // A non-zero baseTextId wins over any list. Example: base 100 with value 2 shows text 102.
    if (baseTextId != 0)
        return languageText(baseTextId + v);
    if (!labels || static_cast<size_t>(v) >= labels->size())
        return std::wstring();
    return (*labels)[static_cast<size_t>(v)];
}

void MenuItemSelector::renderExtra(const Vector3& at)
{
    const std::wstring label = currentLabel();
    // An empty label draws nothing; any other label is scaled by calcCaptionFitScale to fit.
    if (!label.empty())
        drawCentred(at, label, calcCaptionFitScale(label));
}
