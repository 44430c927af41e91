/*
 * Lookups over the global ovx's resource manager: findResource yields null when there is no ovx or
 * no manager, each typed helper narrows the result with dynamic_cast, and soundFromGroupOrNull
 * picks only from a group whose sounds list has a first child.
 */
#include "game/objects/NamedResources.h"

#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/Skin.h"
#include "engine/present/Sound.h"
#include "engine/present/SoundGroup.h"
#include "engine/present/Texture.h"

OvxBase* findResource(const wchar_t* name)
{
    return ovx && ovx->pResourceManager ? ovx->pResourceManager->find(false, name) : nullptr;
}

bool hasResource(const wchar_t* name)
{
    return findResource(name) != nullptr;
}

Texture* sheetOrNull(const wchar_t* name)
{
    return dynamic_cast<Texture*>(findResource(name));
}

Skin* skinOrNull(const wchar_t* name)
{
    return dynamic_cast<Skin*>(findResource(name));
}

Sound* soundOrNull(const wchar_t* name)
{
    return dynamic_cast<Sound*>(findResource(name));
}

Sound* soundFromGroupOrNull(const wchar_t* name)
{
    auto* group = dynamic_cast<SoundGroup*>(findResource(name));
    return group && group->sounds.firstChild ? group->pick() : nullptr;
}
