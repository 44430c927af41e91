/*
 * Looks up a font by name through the application's resource manager, yielding null without a
 * manager or for a resource that is not a font.
 */
#include "game/objects/effects/EffectFonts.h"

#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/FontQuad.h"

FontQuad* findEffectFont(const wchar_t* name)
{
    if (!ovx || !ovx->pResourceManager)
        return nullptr;
    return dynamic_cast<FontQuad*>(ovx->pResourceManager->find(false, name));
}
