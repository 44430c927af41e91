/*
 * A plasma straight shot that does 175 damage and dies on its first hit. On a client at High
 * detail, each hit also drops one vent-spark particle group onto the game controller's effects
 * layer.
 */
#include "game/player/weapons/BulletNeutron.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/present/EffectSupport.h"
#include "engine/present/ParticleGroup.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/effects/EffectMath.h"
#include "game/objects/effects/ParticleBursts.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletNeutron, StraightShot, classIdOf(L"BulletNeutron"))

BulletNeutron::BulletNeutron()
{
    damageKind = KIND_PLASMA;
    damage = 175;
    bDiesOnHit = true;
    bCountsAsShot = true;
    hitRadius = 3.0f;
    useSkin(L"bulletNeutron:0");
}

void BulletNeutron::local_hit(CollisionShape* shape, const Vector3& point)
{
    // The base hit, with its damage, runs on every machine before the client-only effect is
    // considered.
    DamageSource::local_hit(shape, point);
    ClientOnlyBlock block;
    GameControllerFace* gc = currentGameController();
    OvxBase* layer = gc ? gc->getEffectsLayer() : nullptr;
    // A data set without the vent picture shows no particle.
    if (block.bSkip || !layer || !effectHighDetail() || !ovx || !ovx->pResourceManager ||
        !ovx->pResourceManager->find(false, L"particleVent:0"))
        return;
    // A random start angle for the burst: the random fraction times EFFECT_TWO_PI.
    const float angle = static_cast<float>(effectRandomFraction()) * EFFECT_TWO_PI;
    // The fresh ParticleGroup is built at the hit point and handed to the effects layer as a
    // child.
    layer->addChild(
        createVentBurst(new ParticleGroup, 1, point, 50.0f, 100.0f, angle, EFFECT_TWO_PI, 0xFF80FF00u, 1.0));
}
