/*
 * Draws one language flag from the "languageFlags" sheet with its highlight child. Each tick it
 * tests the nearest Context's pointer against the flag's skin to set the highlight's alpha. Any
 * pointer press while the flag is hovered stores the language and finishes the stack's top screen.
 */
#include "game/screens/language/LanguageFlag.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/Context.h"
#include "engine/present/OvxInput.h"
#include "engine/present/Texture.h"
#include "game/app/ContextManager.h"
#include "game/app/menu/ContextMenu.h"

LanguageFlag::LanguageFlag(int32_t languageIndex_, int skinIndex) : languageIndex(languageIndex_)
{
    bHasInvXform = true;
    Texture* sheet = nullptr;
    if (ovx && ovx->pResourceManager)
        sheet = dynamic_cast<Texture*>(ovx->pResourceManager->find(true, L"languageFlags"));
    OVX_ASSERT(sheet);
    OVX_ASSERT(skinIndex >= 0);
    // Each flag needs two skins: skinIndex 3 uses skins 6 and 7, so the sheet must hold at least
    // 8.
    OVX_ASSERT(2 * static_cast<size_t>(skinIndex) + 1 < sheet->skins.size());
    pSkin = sheet->skins[2 * static_cast<size_t>(skinIndex)];
    highlight = new Renderable();
    highlight->pSkin = sheet->skins[2 * static_cast<size_t>(skinIndex) + 1];
    addChild(highlight);
}

void LanguageFlag::tick(double time_, double dt_)
{
    Renderable::tick(time_, dt_);
    update();
    const Context* s = static_cast<Context*>(findAncestorOfKind(&Context::classRecord));
    bHovered = s && isPointInsideSkin(s->pointer) ? 1 : 0;
    // The alpha goes into the colour's top byte over white: 128 gives 0x80FFFFFF.
    highlight->color = ((bHovered ? HOVER_ALPHA : IDLE_ALPHA) << 24) | 0xFFFFFFu;

    OvxInput* in = ovx ? ovx->pOvxInput : nullptr;
    if (bHovered && in && in->anyPointerDown()) {
        ovx->defaultLanguage = languageIndex;
        // The screen that finishes is the stack's top one, found through the flag's ContextManager
        // ancestor.
        if (auto* stack = static_cast<ContextManager*>(findAncestorOfKind(&ContextManager::classRecord)))
            if (Context* top = stack->getTop())
                top->bFinished = 1;
    }
}

void LanguageFlag::render()
{
    if (bHidden)
        return;
    Renderable::render();
    OvxBase::render();
}

void LanguageFlag::getNavigationPoint(Vector3& out, int i)
{
    // A flag offers one point, at index 0, and none while navigable is cleared.
    if (i != 0 || !navigable) {
        out = endMarker();
        return;
    }
    const auto* s = static_cast<Context*>(findAncestorOfKind(&Context::classRecord));
    out = s ? ContextMenu::worldToPointer(*s, position) : position;
}
