#include "game/app/ProgressBar.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/present/IntRect.h"
#include "engine/present/Texture.h"

#include <algorithm>

ProgressBar::ProgressBar(Texture* sheet, int frameSkin, int fillSkin)
{
    OVX_ASSERT(sheet != nullptr);
    OVX_ASSERT(frameSkin >= 0 && static_cast<size_t>(frameSkin) < sheet->skins.size());
    OVX_ASSERT(fillSkin >= 0 && static_cast<size_t>(fillSkin) < sheet->skins.size());
    setQuad(sheet->skins[static_cast<size_t>(frameSkin)]);
    fullFill = dynamic_cast<Quad*>(sheet->skins[static_cast<size_t>(fillSkin)]);
    OVX_ASSERT(fullFill != nullptr);
    crop.texture = fullFill->texture;
    crop.origin = fullFill->origin;
    setProgress(0.0f);
}

ProgressBar::~ProgressBar()
{
    // `fill` shows a member quad: it must not look at it once it is gone.
    fill.pSkin = nullptr;
}

void ProgressBar::setProgress(float fraction)
{
    progress = std::clamp(fraction, 0.0f, 1.0f);
    IntRect rect = fullFill->pixelRect;
    const int fullWidth = rect.width();
    rect.right = rect.left + static_cast<int>(static_cast<float>(fullWidth) * progress);
    crop.setTextureRect(rect);
    // Quads are centred: the cropped one moves left by half of what it lost.
    fill.pSkin = nullptr;
    fill.setQuad(&crop);
    fill.position = position;
    fill.position.x -= static_cast<float>(fullWidth - rect.width()) / 2.0f;
    fill.update();
}

void ProgressBar::render()
{
    if (bHidden)
        return;
    Renderable::render();
    fill.color = color;
    fill.position = position;
    fill.position.x -= (fullFill->skinWidth - crop.skinWidth) / 2.0f;
    fill.update();
    if (crop.skinWidth > 0.0f)
        fill.render();
}
