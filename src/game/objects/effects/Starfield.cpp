/*
 * Scrolls a tiled star sprite. tick eases speed and direction, moves scroll along direction and
 * wraps it into one tile. render takes the camera's view rectangle at z = 0 and draws the sprite
 * once per tile by moving its own position. Tiling starts at the tile at or below the lower-left
 * corner, shifted back by scroll, so the tiles cover the whole view. setStyle picks the sprite,
 * and a hyperspace field always uses its own sprite.
 */
#include "game/objects/effects/Starfield.h"

#include "engine/core/Ovx.h"
#include "engine/present/Camera.h"
#include "engine/present/EffectSupport.h"
#include "engine/present/OvxGraphics.h"
#include "engine/present/OvxInput.h"
#include "engine/present/RectDrawing.h"
#include "engine/present/Skin.h"
#include "game/objects/effects/EffectMath.h"

#include <cmath>

namespace {

// The engine's key for a screenshot with coverage (TGA): Right Shift + F9.
constexpr int KEY_RSHIFT = 0x36;
constexpr int KEY_F9 = 0x43;
// More tiles than this in one view is a sprite or zoom gone wrong.
constexpr double MAX_TILES = 65536.0;

// `v` brought into [0, size); 0 for a size that is not positive or a value
// that is not finite.
float wrapInto(float v, float size)
{
    // Writing !(size > 0) also rejects NaN sizes.
    if (!(size > 0.0f) || !std::isfinite(v) || !std::isfinite(size))
        return 0.0f;
    float r = std::fmod(v, size);
    if (r < 0.0f)
        r += size;
    // A tiny negative value plus size can round up to exactly size (for example -1e-8 + 256 gives
    // 256). Mapping that case to 0 keeps the range half-open.
    return r >= size ? 0.0f : r;
}

} // namespace

Starfield::Starfield(bool bHyperspace_) : bHyperspace(bHyperspace_)
{
    // Starts pointing at π/2, so scroll grows in y.
    direction.value = direction.from = direction.to = EFFECT_HALF_PI;
    bSkipVisibility = true;
    setStyle(0);
}

Starfield::~Starfield() = default;

void Starfield::setStyle(int32_t style_)
{
    style = style_;
    const wchar_t* name = nullptr;
    if (bHyperspace)
        name = L"starfieldHyperspace:0";
    else if (style == 0)
        name = L"starfield:0";
    else if (style == 1)
        name = L"starfieldRed:0";
    else if (style == 2)
        name = L"starfieldGreen:0";
    else if (style == 3)
        name = L"starfieldCyan:0";
    if (name)
        setQuad(findEffectSkin(name));
}

int Starfield::firstTile(float edge, float tile)
{
    const float q = edge / tile;
    int i = static_cast<int>(q);
    // Edge -300 with tile 256 gives q -1.17, truncated to -1, then -2; that tile starts at -512,
    // which is below the edge. A positive edge of 300 gives tile 1 at 256.
    if (edge < 0.0f)
        --i;
    return i;
}

void Starfield::tick(double time, double dt)
{
    speed.tick(time, dt);
    direction.tick(time, dt);
    const float a = direction.value;
    // The distance moved this tick is speed x dt, split into x and y by the angle.
    const float d = static_cast<float>(speed.value * dt);
    scroll.x += std::cos(a) * d;
    scroll.y += std::sin(a) * d;
    const float w = pSkin ? pSkin->skinWidth : 0.0f, h = pSkin ? pSkin->skinHeight : 0.0f;
    scroll.x = wrapInto(scroll.x, w);
    scroll.y = wrapInto(scroll.y, h);
}

void Starfield::render()
{
    OvxGraphics* g = ovx ? ovx->pOvxGraphics : nullptr;
    // Nothing is drawn during alpha capture, for hyperspace below High detail, at zero alpha, or
    // with no sprite.
    if ((g && g->bAlphaCapture) || (bHyperspace && !effectHighDetail()) || (color >> 24) == 0 || !pSkin)
        return;
    Camera* camera = sceneLinks.currentCamera ? sceneLinks.currentCamera() : nullptr;
    if (!camera)
        return;
    // The view spans ±d horizontally and ±fovFactor·d vertically around the camera target, where d
    // is the camera's distance from z = 0.
    const float d = -camera->position.z;
    const float k = camera->fovFactor;
    const float left = camera->target.x - d, right = camera->target.x + d;
    const float bottom = camera->target.y - k * d, top = camera->target.y + k * d;
    OvxInput* input = ovx ? ovx->pOvxInput : nullptr;
    // While the screenshot keys are down, the view is filled with opaque black instead of stars.
    if (input && input->isHeld(KEY_RSHIFT) && input->isPressed(KEY_F9)) {
        drawFilledRect(left, bottom, right, top, 0xFF000000);
        return;
    }
    const float tw = pSkin->skinWidth * scale.x, th = pSkin->skinHeight * scale.y;
    if (!(tw > 0.0f) || !(th > 0.0f) || !std::isfinite(left + right + top + bottom))
        return; // no tiles to lay
    const int i0 = firstTile(left, tw), j0 = firstTile(bottom, th);
    // i0·tw is at or left of the view edge and scroll is never negative, so x0 is at or left of
    // the edge too; the same holds for y0.
    const float x0 = static_cast<float>(i0) * tw - scroll.x, y0 = static_cast<float>(j0) * th - scroll.y;
    // Counted, so a tile too small to move the float along still ends.
    const double columns = std::ceil((static_cast<double>(right) - x0) / tw);
    const double rows = std::ceil((static_cast<double>(top) - y0) / th);
    // The negated comparison also skips the draw when the count is NaN.
    if (!(columns * rows <= MAX_TILES))
        return;
    for (int row = 0; row < static_cast<int>(rows); ++row)
        for (int column = 0; column < static_cast<int>(columns); ++column) {
            // The skin's own position is overwritten for each tile and is left at the last tile's
            // position.
            position = {x0 + static_cast<float>(column) * tw, y0 + static_cast<float>(row) * th, 0};
            update();
            Renderable::render();
        }
}
