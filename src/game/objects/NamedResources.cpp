#include "game/objects/NamedResources.h"

#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/Skin.h"
#include "engine/present/Sound.h"
#include "engine/present/SoundGroup.h"
#include "engine/present/Texture.h"

namespace {

OvxBase* resource(const wchar_t* name)
{
    return ovx && ovx->pResourceManager ? ovx->pResourceManager->find(false, name) : nullptr;
}

} // namespace

Texture* sheetOrNull(const wchar_t* name)
{
    return dynamic_cast<Texture*>(resource(name));
}

Skin* skinOrNull(const wchar_t* name)
{
    return dynamic_cast<Skin*>(resource(name));
}

Sound* soundOrNull(const wchar_t* name)
{
    return dynamic_cast<Sound*>(resource(name));
}

Sound* soundFromGroupOrNull(const wchar_t* name)
{
    auto* group = dynamic_cast<SoundGroup*>(resource(name));
    return group && group->sounds.firstChild ? group->pick() : nullptr;
}
