/*
 * Sets up the chaingun's lightest streak, shown whole from launch at half width, and adds a
 * client-side flare to its hits.
 */
#include "game/player/weapons/BulletGatling0.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/present/FlashSprite.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/effects/EffectMath.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletGatling0, BulletFast, classIdOf(L"BulletGatling0"))

BulletGatling0::BulletGatling0()
{
    damageKind = KIND_LASER;
    damage = 70;
    widthFactor = 0.5f;
    bGrowFromMuzzle = false;
    attachSource(L"bulletGatling:0");
}

// The base hit runs first on every machine. The flare is added only on a client that has an
// effects layer, High detail and a flareSmall resource, as a white FlashSprite at the hit point.
// Any missing piece skips the effect but not the hit.
void BulletGatling0::local_hit(CollisionShape* shape, const Vector3& point)
{
    BulletFast::local_hit(shape, point);
    ClientOnlyBlock block;
    GameControllerFace* gc = currentGameController();
    OvxBase* layer = gc ? gc->getEffectsLayer() : nullptr;
    if (block.bSkip || !layer || !effectHighDetail() || !ovx || !ovx->pResourceManager ||
        !ovx->pResourceManager->find(false, L"flareSmall"))
        return;
    layer->addChild(new FlashSprite(point, 0xFFFFFFFFu, 6.0, 1.0f));
}
