/*
 * Thin lookups over the effect resource service for the scene props: a single-frame quad, a frame
 * set with bounds-checked frame access, and one index draw from the private generator. Frame
 * access accepts a null set, so a prop can still tick without its sprite.
 */
#include "game/scenes/props/PropSprites.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/EffectSupport.h"
#include "engine/present/Quad.h"
#include "engine/present/Texture.h"

Quad* findPropQuad(const std::wstring& key)
{
    // A skin that is not a Quad, such as a multi-frame set, fails here; so does a missing one,
    // because a dynamic_cast of null yields null.
    auto* quad = dynamic_cast<Quad*>(findEffectSkin(key));
    if (!quad)
        OVX_FAIL(format(L"Sprite '%s' is not a single frame.", key.c_str()));
    return quad;
}

Texture* findPropFrames(const std::wstring& key)
{
    return findEffectSpriteSheet(key);
}

Skin* propFrame(const Texture* frames, int index)
{
    if (!frames || index < 0 || index >= propFrameCount(frames))
        return nullptr;
    return frames->skins[static_cast<size_t>(index)];
}

int propFrameCount(const Texture* frames)
{
    return frames ? static_cast<int>(frames->skins.size()) : 0;
}

uint32_t propIndexDraw(uint32_t n)
{
    return (privateRandomStep() >> 16) % n;
}
