/*
 * The base of the railgun streaks. It keeps the picture keys of both looks and attaches the
 * classic one at construction. After replication it swaps to the alternative picture when that
 * look is on, and it adds a flare to hits.
 */
#include "game/player/weapons/BulletMachineGun.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/present/FlashSprite.h"
#include "engine/present/Skin.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/effects/EffectMath.h"
#include "game/player/weapons/Volley.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletMachineGun, BulletFast, classIdOf(L"BulletMachineGun"))

BulletMachineGun::BulletMachineGun()
{
    damageKind = KIND_FORK;
    damage = 1;
    flareScale = 1.0f;
}

void BulletMachineGun::setSources(const wchar_t* key, const wchar_t* altKey)
{
    sourceKey = key;
    altSourceKey = altKey;
    attachSource(key);
}

// Runs after the base, so the launch frame is set first; with no alternative key, or in the
// classic look, the classic picture stays.
void BulletMachineGun::netPostReplicate()
{
    BulletFast::netPostReplicate();
    if (altSourceKey && volley::alternativeShipLook())
        attachSource(altSourceKey);
}

void BulletMachineGun::local_hit(CollisionShape* shape, const Vector3& point)
{
    BulletFast::local_hit(shape, point);
    ClientOnlyBlock block;
    GameControllerFace* gc = currentGameController();
    OvxBase* layer = gc ? gc->getEffectsLayer() : nullptr;
    if (block.bSkip || !layer || !effectHighDetail() || !ovx || !ovx->pResourceManager)
        return;
    // The flare needs a Skin found under flareMy:0. The look and bSwapFlareColours act as an
    // exclusive or: either one alone gives orange, both or neither give yellow-white.
    if (auto* skin = dynamic_cast<Skin*>(ovx->pResourceManager->find(false, L"flareMy:0"))) {
        const uint32_t colour = volley::alternativeShipLook() != bSwapFlareColours ? 0xFFFF4000u : 0xFFFFFF80u;
        layer->addChild(new FlashSprite(skin, point, colour, flareScale, 8.0));
    }
}
