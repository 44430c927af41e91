/*
 * Owns three nine-patch frames and rebuilds them from the skins of a style sheet. The destructor
 * and applyStyleSkins both delete the current frames and null their slots.
 */
#include "game/screens/widgets/ThemedWidget.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/NinePatchFrame.h"
#include "engine/present/Quad.h"
#include "engine/present/Texture.h"

ThemedWidget::~ThemedWidget()
{
    for (NinePatchFrame*& f : frames) {
        delete f;
        f = nullptr;
    }
}

void ThemedWidget::applyStyleSkins(OvxBase* sheet)
{
    // A sheet that is not a Texture leaves every skin null and is reported like a short sheet.
    auto* texture = dynamic_cast<Texture*>(sheet);
    Quad* skins[3] = {nullptr, nullptr, nullptr};
    const int order[3] = {1, 0, 2};
    for (int i = 0; i < 3 && texture; ++i)
        if (static_cast<size_t>(order[i]) < texture->skins.size())
            skins[i] = dynamic_cast<Quad*>(texture->skins[static_cast<size_t>(order[i])]);
    if (!skins[0] || !skins[1] || !skins[2]) {
        ResourceManager* resources = ovx ? ovx->pResourceManager : nullptr;
        std::wstring name = resources && sheet ? resources->getName(sheet) : std::wstring();
        if (name.empty())
            name = L"(unnamed)";
        OVX_FAIL(format(L"Style sheet '%s' needs three frames.", name.c_str()));
        // On failure the old frames stay as they were.
        return;
    }
    for (NinePatchFrame*& f : frames) {
        delete f;
        f = nullptr;
    }
    for (int i = 0; i < 3; ++i) {
        frames[i] = new NinePatchFrame(skins[i]);
        // Insets are copied when the frames are built, so later changes to the inset fields need
        // another applyStyleSkins call.
        frames[i]->setInsets(insetLeft, insetTop, insetBottom, insetRight);
    }
}
