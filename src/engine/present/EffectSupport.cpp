/*
 * Helpers for effects: random draws from privateRandomStep, lookups of named resources that fail
 * fatally when the resource has the wrong kind, and checks that fail fatally on an empty sprite
 * sheet or a zero-width sprite, naming the resource in the report.
 */
#include "engine/present/EffectSupport.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/Skin.h"
#include "engine/present/Texture.h"

#include <cmath>
#include <numbers>

namespace {

ResourceManager* resources()
{
    ResourceManager* r = ovx ? ovx->pResourceManager : nullptr;
    OVX_ASSERT_TEXT(r != nullptr, L"ovx->pResourceManager!=NULL");
    return r;
}

OvxBase* findOfKind(const std::wstring& name, const RuntimeClass* kind, const wchar_t* what)
{
    OvxBase* found = resources()->find(true, name);
    if (!found->getClass()->isKindOf(kind))
        OVX_FAIL(format(L"Resource '%s' is not a %s.", name.c_str(), what));
    return found;
}

// The name a resource is registered under, for error texts.
std::wstring nameOf(const OvxBase* resource)
{
    ResourceManager* r = ovx ? ovx->pResourceManager : nullptr;
    const std::wstring name = r && resource ? r->getName(resource) : std::wstring();
    // Gives "(unnamed)" without a manager or resource, or for an empty name.
    return name.empty() ? std::wstring(L"(unnamed)") : name;
}

} // namespace

double effectRandomFraction()
{
    // The step shifted right 16 bits, over 65536: 32768 gives 0.5.
    return static_cast<double>(privateRandomStep() >> 16) / 65536.0;
}

ConeDraw drawIntoCone(float direction, float spread, float minSpeed, float maxSpeed)
{
    ConeDraw out;
    const double t = 2.0 * effectRandomFraction() - 1.0;
    // The angle is direction plus half the spread times t: direction 0, spread 1 and t 0.5 give
    // 0.25.
    out.angle = static_cast<float>(direction + spread * 0.5 * t);
    out.speed = static_cast<float>(minSpeed + effectRandomFraction() * (maxSpeed - minSpeed));
    // Short of a full circle, speed falls with |t| toward the cone's edges: t 0.5 scales it by
    // cos(pi/4), about 0.71.
    if (spread < EFFECT_TWO_PI)
        out.speed *= static_cast<float>(std::cos(t * (std::numbers::pi / 2)));
    return out;
}

Skin* findEffectSkin(const std::wstring& name)
{
    return static_cast<Skin*>(findOfKind(name, &Skin::classRecord, L"sprite"));
}

Texture* findEffectSpriteSheet(const std::wstring& name)
{
    return static_cast<Texture*>(findOfKind(name, &Texture::classRecord, L"sprite sheet"));
}

void checkSpriteSheetHasFrames(const Texture* sheet)
{
    if (!sheet || sheet->skins.empty())
        OVX_FAIL(format(L"Sprite sheet '%s' has no frames.", nameOf(sheet).c_str()));
}

void checkSkinHasWidth(const Skin* skin)
{
    if (!skin || skin->skinWidth == 0.0f)
        OVX_FAIL(format(L"Sprite '%s' has no width.", nameOf(skin).c_str()));
}
