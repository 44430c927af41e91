/*
 * Draws the pointer sprite. The constructor looks up the "mousePointer" texture once and shows its
 * first skin. Each tick moves the sprite to the position the scene links report, hides it or sets
 * its alpha by the input mode, and moves pressLevel toward pressed or released before picking the
 * skin that matches it.
 */
#include "game/app/MousePointer.h"

#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/OvxInput.h"
#include "engine/present/Texture.h"

#include <algorithm>

MousePointer::MousePointer()
{
    if (ovx && ovx->pResourceManager)
        sheet = dynamic_cast<Texture*>(ovx->pResourceManager->find(false, L"mousePointer"));
    if (sheet && !sheet->skins.empty())
        setQuad(sheet->skins[0]);
    else
        OVX_LOG(L"The mouse pointer is not drawn: there is no texture 'mousePointer'.");
}

void MousePointer::tick(double time, double dt)
{
    Vector3 p;
    if (sceneLinks.pointerPosition && sceneLinks.pointerPosition(*this, p)) {
        position = {p.x, p.y, 0.0f};
        update();
    }

    const OvxInput* input = ovx ? ovx->pOvxInput : nullptr;
    const bool bTouch = input && input->inputMode == OvxInput::INPUT_TOUCH;
    const bool bDebug = ovx && !ovx->bRelease;
    bHidden = bTouch && !bDebug;
    const uint32_t alpha = bTouch && bDebug ? ALPHA_DEBUG_TOUCH : ALPHA_SHOWN;
    // Only the top byte, the alpha, is replaced; the colour's RGB bits stay as they were.
    color = (alpha << 24) | (color & 0x00FFFFFF);

    const bool bHeld = input && (input->isPointerPressed(0) || input->isPointerPressed(1));
    const float step = static_cast<float>(dt) * PRESS_RATE;
    pressLevel = std::clamp(bHeld ? pressLevel + step : pressLevel - step, 0.0f, 1.0f);

    if (sheet && !sheet->skins.empty()) {
        const size_t last = sheet->skins.size() - 1;
        // The product is truncated, so with four skins (last 3) a pressLevel of 0.5 gives frame 1,
        // and only a pressLevel of exactly 1 reaches skin 3.
        const auto frame = static_cast<size_t>(static_cast<float>(last) * pressLevel);
        setQuad(sheet->skins[std::min(frame, last)]);
    }

    Renderable::tick(time, dt);
}
