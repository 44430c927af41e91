/*
 * Shows a step-1 spinner's value as one stroke per unit and applies the game settings after each
 * click.
 */
#include "game/screens/widgets/MenuItemVolumeBar.h"

#include "game/app/GlobalGame.h"
#include "game/app/menu/ContextMenu.h"

MenuItemVolumeBar::MenuItemVolumeBar(const Vector3& position_, int32_t* value_, int32_t minValue_,
                                     int32_t maxValue_, const std::wstring& caption_, const std::wstring& helpText_)
    : MenuItemSpinner(position_, value_, minValue_, maxValue_, 1, caption_, helpText_)
{
}

float MenuItemVolumeBar::strokeX(int i, bool bRightToLeft)
{
    // Stroke 0 sits at -84, stroke 12 at 0 and stroke 24 at 84; right to left mirrors each one.
    const float x = -84.0f + 7.0f * static_cast<float>(i);
    return bRightToLeft ? -x : x;
}

void MenuItemVolumeBar::renderExtra(const Vector3&)
{
    const bool bRightToLeft = ContextMenu::readingSign < 0.0f;
    // A value of 0 or less draws no stroke.
    for (int i = 0; i < *value; ++i)
        drawCentred(local2world(Vector3(strokeX(i, bRightToLeft), 0.0f, 0.0f)), L"|", 1.0f);
}

void MenuItemVolumeBar::onClick()
{
    MenuItemSpinner::onClick();
    if (GlobalGame* app = getGlobalGame())
        app->applySettings(-1, -1);
}
