/*
 * Builds its owned frame once through makeWidgetFrame. render draws the frame, then the caption,
 * unless the label is hidden, the caption is empty or fontMedium is not found.
 */
#include "game/app/menu/FramedLabel.h"

#include "engine/present/FontQuad.h"
#include "engine/present/Skin.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/menu/WidgetFrame.h"

FramedLabel::FramedLabel(const Vector3& position_, bool bAlternate, const std::wstring& caption_, float width,
                         float height)
    : caption(caption_)
{
    position = position_;
    bOwnsSkin = true;
    setQuad(makeWidgetFrame(bAlternate, width, height));
}

void FramedLabel::render()
{
    Renderable::render();
    if (bHidden || caption.empty())
        return;
    if (FontQuad* medium = findFont(L"fontMedium"))
        medium->drawTextAt(position.x, position.y + 0.5f * pSkin->skinHeight - 30.0f, position.z, CAPTION_COLOUR,
                           FontQuad::FLAG_CENTER, caption);
}
