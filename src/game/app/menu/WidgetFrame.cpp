/*
 * Builds and resizes the skins of framed widgets: a nine-patch cut from a sheet quad when the
 * resource manager has it, or a bare Skin that only carries a size.
 */
#include "game/app/menu/WidgetFrame.h"

#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/NinePatchFrame.h"
#include "engine/present/Quad.h"

Skin* makeWidgetFrame(bool bAlternate, float width, float height)
{
    Quad* source = nullptr;
    // A resource that is missing, or that is not a Quad, both lead to the bare frame.
    if (ovx && ovx->pResourceManager)
        source = dynamic_cast<Quad*>(
            ovx->pResourceManager->find(false, bAlternate ? L"gui-game-button:2" : L"gui-game-button:0"));
    if (!source) {
        auto* bare = new Skin();
        bare->skinWidth = width;
        bare->skinHeight = height;
        return bare;
    }
    auto* frame = new NinePatchFrame(source);
    // These are the same 25/20/20/25 insets that the button style uses.
    frame->setInsets(25, 20, 20, 25);
    frame->setSize(width, height);
    return frame;
}

void resizeWidgetFrame(Skin* frame, float width, float height)
{
    // The nine-patch must recompute its pieces through setSize, while a bare skin only needs its
    // two size fields; a null frame is ignored.
    if (auto* nine = dynamic_cast<NinePatchFrame*>(frame)) {
        nine->setSize(width, height);
    } else if (frame) {
        frame->skinWidth = width;
        frame->skinHeight = height;
    }
}
