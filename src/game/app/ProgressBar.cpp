/*
 * Builds a bar from two skins of one sheet. The constructor checks the skin indices, takes the
 * frame skin as the bar's own quad, and gives the fill renderable a new quad of its own on the
 * same texture, anchored at the edge the bar grows from. setProgress rebuilds that quad's texture
 * rectangle from the fill skin's full rectangle on every call, so calls never compound. update
 * passes the bar's world matrix to the fill, and render draws the fill after the frame.
 */
#include "game/app/ProgressBar.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/present/Quad.h"
#include "engine/present/Texture.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int ANCHOR_BOTTOM_MIDDLE = 2;
constexpr int ANCHOR_LEFT_MIDDLE = 4;

} // namespace

ProgressBar::ProgressBar(Texture* sheet_, int frameIndex, int fillIndex_, bool bVertical_)
    : sheet(sheet_), fillIndex(fillIndex_), bVertical(bVertical_)
{
    OVX_ASSERT(sheet != nullptr);
    OVX_ASSERT(frameIndex >= -1 && frameIndex < static_cast<int>(sheet->skins.size()));
    OVX_ASSERT(fillIndex >= 0 && static_cast<size_t>(fillIndex) < sheet->skins.size());
    // The fill skin is read here only to check that it is a Quad and to get its size for the
    // fill's starting offset.
    const Quad* fillSprite = dynamic_cast<const Quad*>(sheet->skins[static_cast<size_t>(fillIndex)]);
    OVX_ASSERT(fillSprite != nullptr);
    if (frameIndex >= 0)
        setQuad(sheet->skins[static_cast<size_t>(frameIndex)]);
    bSkipVisibility = true;

    fill.bSkipVisibility = true;
    fill.bOwnsSkin = true;
    // A separate quad rather than the sheet's skin, because setProgress changes this quad's uvRect
    // while it keeps reading the skin's full rectangle.
    auto* quad = new Quad();
    quad->texture = sheet;
    quad->updateGeometry();
    quad->setOrigin(bVertical ? ANCHOR_BOTTOM_MIDDLE : ANCHOR_LEFT_MIDDLE);
    fill.pSkin = quad;
    // The fill starts at the bar's bottom or left edge.
    fill.position = bVertical ? Vector3{0, -fillSprite->skinHeight / 2, 0} : Vector3{-fillSprite->skinWidth / 2, 0, 0};
    fill.update();
    // Progress 0 crops the fill to nothing and, through update, sets the fill's post-matrix before
    // the first frame.
    setProgress(0.0f);
}

ProgressBar::~ProgressBar() = default;

void ProgressBar::setProgress(float p)
{
    // std::clamp passes a NaN through unchanged, so NaN needs its own test.
    progress = std::isnan(p) ? 0.0f : std::clamp(p, 0.0f, 1.0f);
    const Quad::UvRect full = static_cast<const Quad*>(sheet->skins[static_cast<size_t>(fillIndex)])->uvRect;
    auto* quad = static_cast<Quad*>(fill.pSkin);
    if (bVertical) {
        // The top edge moves up from vBottom by the progress: with vTop 0.5, vBottom 1.0 and
        // progress 0.25, it sits at 1.0 - 0.5 x 0.25 = 0.875, which shows the bottom quarter.
        quad->uvRect = {full.uLeft, full.vBottom + (full.vTop - full.vBottom) * progress, full.uRight, full.vBottom};
        quad->updateGeometry();
        quad->setOrigin(ANCHOR_BOTTOM_MIDDLE);
    } else {
        quad->uvRect = {full.uLeft, full.vTop, full.uLeft + (full.uRight - full.uLeft) * progress, full.vBottom};
        quad->updateGeometry();
        quad->setOrigin(ANCHOR_LEFT_MIDDLE);
    }
    fill.update();
    update();
}

void ProgressBar::render()
{
    if (bHidden)
        return;
    Renderable::render();
    // The colour is copied on every draw, so a change to the bar's colour reaches the fill without
    // any other call.
    fill.color = color;
    fill.render();
}

void ProgressBar::update()
{
    Renderable::update();
    fill.setPostMatrix(worldMatrix);
}
