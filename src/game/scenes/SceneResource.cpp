/*
 * Looks up scene resources by name through the global resource manager and narrows each result to
 * the type the caller asked for. findSceneResource is the single lookup, and every typed finder
 * passes through findAs, which turns a missing or wrongly typed result into a failure naming both
 * the resource and the kind.
 */
#include "game/scenes/SceneResource.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/FontQuad.h"
#include "engine/present/Skin.h"
#include "engine/present/Sound.h"
#include "engine/present/SoundStream.h"
#include "engine/present/Texture.h"

namespace {

template <class T>
T* findAs(const std::wstring& name, const wchar_t* kind)
{
    // A dynamic_cast of a null pointer yields null, so a name the manager did not find and a
    // resource of another type both reach the same failure.
    auto* found = dynamic_cast<T*>(findSceneResource(name));
    if (!found)
        OVX_FAIL(format(L"Resource '%s' is not a %s.", name.c_str(), kind));
    return found;
}

} // namespace

OvxBase* findSceneResource(const std::wstring& name)
{
    // Without the global object or its resource manager there is nothing to search, so the lookup
    // fails before dereferencing either.
    if (!ovx || !ovx->pResourceManager)
        OVX_FAIL(format(L"Could not find resource '%s'.", name.c_str()));
    return ovx->pResourceManager->find(true, name);
}

Skin* findSceneSkin(const std::wstring& name)
{
    return findAs<Skin>(name, L"sprite");
}

Sound* findSceneSound(const std::wstring& name)
{
    return findAs<Sound>(name, L"sound");
}

SoundStream* findSceneMusic(const std::wstring& name)
{
    return findAs<SoundStream>(name, L"music stream");
}

FontQuad* findSceneFont(const std::wstring& name)
{
    return findAs<FontQuad>(name, L"font");
}

Texture* findSceneSpriteSheet(const std::wstring& name)
{
    return findAs<Texture>(name, L"sprite sheet");
}
