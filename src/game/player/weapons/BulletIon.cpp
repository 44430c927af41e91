#include "game/player/weapons/BulletIon.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyPointer.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "engine/present/EffectSupport.h"
#include "engine/present/Skin.h"
#include "engine/present/SparkBurst.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/effects/EffectMath.h"
#include "game/player/PlayerInfo.h"
#include "game/player/weapons/BulletRules.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletIon, DamageSource, classIdOf(L"BulletIon"))

namespace {

// Owner, x, y, heading; z arrives as 0. The owner is a player or none.
class BulletIonLaunchCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    BulletIonLaunchCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &BulletIon::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doPointer2(owner);
        p.doFloat(x);
        p.doFloat(y);
        p.doFloat(heading);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyPointer(L"", 0, &owner, &PlayerInfo::classRecord));
    }
    bool isAcceptable() const override
    {
        return RPC::isAcceptable() && (!owner || dynamic_cast<PlayerInfo*>(owner)) && std::isfinite(x) &&
               std::isfinite(y) && std::isfinite(heading);
    }
    void execute() override
    {
        static_cast<BulletIon*>(target)->local_launch(dynamic_cast<PlayerInfo*>(owner), Vector3(x, y, 0.0f),
                                                       heading);
    }
    OvxBase* owner = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    float heading = 0.0f;
};
OVX_DEFINE_CLASS_RAW_ID(BulletIonLaunchCall, RPC, classIdOf(L"BulletIonLaunchCall"))

bool onServer()
{
    NetRole* role = NetRole::getCurrent();
    return role && role->isServer;
}

} // namespace

BulletIon::BulletIon()
{
    damageKind = KIND_LASER;
    damage = 100;
    bDiesOnHit = true;
    bCountsAsShot = true;
    useSkin(L"bulletIon:0");
}

void BulletIon::useSkin(const wchar_t* key)
{
    Skin* skin = ovx && ovx->pResourceManager ? dynamic_cast<Skin*>(ovx->pResourceManager->find(false, key))
                                              : nullptr;
    setQuad(skin);
}

void BulletIon::launch(PlayerInfo* owner, const Vector3& at, float heading_)
{
    BulletIonLaunchCall m;
    m.owner = owner;
    m.x = Packet::quantizeFloat(at.x);
    m.y = Packet::quantizeFloat(at.y);
    m.heading = Packet::quantizeFloat(heading_);
    m.call(this);
}

void BulletIon::local_launch(PlayerInfo* owner, const Vector3& at, float heading_)
{
    onLaunch(owner);
    launchFrame = ovx ? ovx->frameNumber : -1;
    position = at;
    setHeading(heading_);
    rotation.z = heading;
    update();
}

void BulletIon::netPostReplicate()
{
    DamageSource::netPostReplicate();
    // A copy holds its state as of the end of the sender's frame.
    launchFrame = ovx ? ovx->frameNumber : -1;
}

void BulletIon::tick(double time, double dt)
{
    // Made inside a server frame after its layer was walked, and on a client
    // at the start of its frame: flown from the next frame on everywhere.
    if (ovx && ovx->frameNumber == launchFrame) {
        DamageSource::tick(time, dt);
        return;
    }
    speed = static_cast<float>(speed + acceleration * dt);
    position = position + headingVector * static_cast<float>(speed * dt);
    update();
    // An off-screen ball is removed without a test in that frame.
    if (onServer() && !(!bHidden && bullets::removeOffScreen(*this)))
        if (CollisionShape* shape = touchedShape())
            hit(shape);
    DamageSource::tick(time, dt);
}

CollisionShape* BulletIon::touchedShape()
{
    GameControllerFace* gc = currentGameController();
    return gc ? bullets::touchingShape(gc->crashTargets, position, hitRadius) : nullptr;
}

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

void BulletIon::netReplicate(Packet& packet)
{
    DamageSource::netReplicate(packet);
    float value = speed;
    packet.doRawFloat(value);
    // (A non-finite number fails the packet.)
    if (!packet.bWriting && !packet.bError)
        speed = value;
}
