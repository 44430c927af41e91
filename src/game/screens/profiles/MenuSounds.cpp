/*
 * Looks the name up in the resource manager and plays it at the ratio; silent without an engine, a
 * resource manager or a Sound of that name.
 */
#include "game/screens/profiles/MenuSounds.h"

#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/Sound.h"

void playMenuSound(const wchar_t* name, float ratio)
{
    if (!ovx || !ovx->pResourceManager)
        return;
    if (auto* s = dynamic_cast<Sound*>(ovx->pResourceManager->find(false, name)))
        s->playAtPitch(ratio);
}
