/*
 * Sets up the ion ball: a slow launch speed with acceleration, a spark burst where it hits at High
 * detail, and its current speed replicated as a raw float.
 */
#include "game/player/weapons/BulletIon.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/present/EffectSupport.h"
#include "engine/present/SparkBurst.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/effects/EffectMath.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletIon, StraightShot, classIdOf(L"BulletIon"))

BulletIon::BulletIon()
{
    damageKind = KIND_LASER;
    damage = 100;
    bDiesOnHit = true;
    bCountsAsShot = true;
    hitRadius = 6.0f;
    speed = LAUNCH_SPEED;
    acceleration = 384.0f;
    bOffScreenFirst = true;
    useSkin(L"bulletIon:0");
}

// The hit goes straight to DamageSource's handler. The burst needs a client, an effects layer and
// High detail, and then spawns three sparks over a full circle.
void BulletIon::local_hit(CollisionShape* shape, const Vector3& point)
{
    DamageSource::local_hit(shape, point);
    ClientOnlyBlock block;
    GameControllerFace* gc = currentGameController();
    OvxBase* layer = gc ? gc->getEffectsLayer() : nullptr;
    // A data set without the burst's pictures shows no sparks.
    if (block.bSkip || !layer || !effectHighDetail() || !ovx || !ovx->pResourceManager ||
        !ovx->pResourceManager->find(false, L"spark:1") || !ovx->pResourceManager->find(false, L"flareBig:0"))
        return;
    layer->addChild(new SparkBurst(3, point, 50.0f, 100.0f, 0.0f, EFFECT_TWO_PI, 0, 0.4f, 2.0));
}

// On write the current speed is sent. On read it is applied only when the packet has no error;
// otherwise the old speed stays.
void BulletIon::netReplicate(Packet& packet)
{
    StraightShot::netReplicate(packet);
    float value = speed;
    packet.doRawFloat(value);
    // (A non-finite number fails the packet.)
    if (!packet.bWriting && !packet.bError)
        speed = value;
}
