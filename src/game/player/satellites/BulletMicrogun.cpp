/*
 * Gives the microgun bullet its damage, kind and source tag. On top of the fast bullet's own hit
 * handling it adds a client-side flare and a spark burst.
 */
#include "game/player/satellites/BulletMicrogun.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/RuntimeClass.h"
#include "engine/present/FlashSprite.h"
#include "engine/present/ParticleGroup.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/NamedResources.h"
#include "game/objects/effects/EffectMath.h"
#include "game/objects/effects/ParticleBursts.h"
#include "game/player/hostile/HostileShot.h"
#include "game/player/satellites/SatelliteSupport.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletMicrogun, BulletFast, classIdOf(L"BulletMicrogun"))

BulletMicrogun::BulletMicrogun()
{
    damageKind = KIND_FORK;
    damage = 300;
    attachSource(L"satelliteMicrogunBullet:0");
}

void BulletMicrogun::local_hit(CollisionShape* shape, const Vector3& point)
{
    // The base hit runs first on every machine; what follows is client decoration only.
    BulletFast::local_hit(shape, point);
    ClientOnlyBlock block;
    GameControllerFace* gc = currentGameController();
    OvxBase* layer = gc ? gc->getEffectsLayer() : nullptr;
    // Effects are skipped on the server, when there is no effects layer, and below High detail.
    // Each sprite also needs its own sheet or skin to exist.
    if (block.bSkip || !layer || !effectHighDetail())
        return;
    if (sheetOrNull(L"flareSmall"))
        layer->addChild(new FlashSprite(point, 0xFFFFFF80u, 8.0, 1.0f));
    if (Skin* spark = skinOrNull(L"sparkB:0")) {
        // Sparks fly from the shape's centre out through the hit point. For example, centre (0,0)
        // and point (10,10) give π/4, spread over a quarter-π cone. With no shape the bullet's own
        // heading is used.
        const float away = shape ? std::atan2(point.y - shape->centre.y, point.x - shape->centre.x) : heading;
        layer->addChild(createSpriteBurst(new ParticleGroup, spark, 4, point, away, EFFECT_PI / 4.0f, 10.0f, 200.0f,
                                          0.5f, 1.0f, 8.0));
    }
}
