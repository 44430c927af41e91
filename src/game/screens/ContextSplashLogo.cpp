/*
 * Builds the start-up splash on black: one or two fading pictures, each the first frame of a named
 * resource sheet. When the second sheet exists, the two pictures are moved 150 units to either
 * side. Otherwise the maker's picture stays centred.
 */
#include "game/screens/ContextSplashLogo.h"

#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/FadingSprite.h"
#include "engine/present/Texture.h"

FadingSprite* makeSplashPicture(OvxBase* sheet, double life)
{
    auto* sprite = new FadingSprite();
    // A missing sheet, a resource that is not a Texture, or an empty one leaves the sprite without
    // a quad, and the splash still runs.
    if (auto* texture = dynamic_cast<Texture*>(sheet); texture && !texture->skins.empty())
        sprite->setQuad(texture->skins[0]);
    sprite->life = life;
    sprite->fadeIn = 0.25;
    sprite->fadeOut = 0.5;
    return sprite;
}

ContextSplashLogo::ContextSplashLogo()
{
    duration = 3.5;
    backgroundColor = 0xFF000000;
    bDeleteOnClose = 1;
    bAnyKeyCloses = 1;
    bShowPointer = 0;
    ResourceManager* resources = ovx ? ovx->pResourceManager : nullptr;
    makerLogo = makeSplashPicture(resources ? resources->find(false, L"quillmere") : nullptr, 2.5);
    makerLogo->scaleMode = 1;
    makerLogo->update();
    addChild(makerLogo);
    if (OvxBase* channel = resources ? resources->find(false, L"channelLogo") : nullptr) {
        makerLogo->position = Vector3(-150.0f, 0.0f, 0.0f);
        makerLogo->update();
        channelLogo = makeSplashPicture(channel, 2.5);
        channelLogo->position = Vector3(150.0f, 0.0f, 0.0f);
        channelLogo->update();
        addChild(channelLogo);
    }
}
