#include "game/player/weapons/BulletNeutron.h"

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
#include "engine/present/ParticleGroup.h"
#include "engine/present/Skin.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/effects/EffectMath.h"
#include "game/objects/effects/ParticleBursts.h"
#include "game/player/PlayerInfo.h"
#include "game/player/weapons/BulletRules.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletNeutron, DamageSource, classIdOf(L"BulletNeutron"))

namespace {

// Owner, x, y, heading; z arrives as 0. The owner is a player or none. One
// message for all three strengths.
class BulletNeutronLaunchCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    BulletNeutronLaunchCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &BulletNeutron::classRecord; }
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
        static_cast<BulletNeutron*>(target)->local_launch(dynamic_cast<PlayerInfo*>(owner), Vector3(x, y, 0.0f),
                                                           heading);
    }
    OvxBase* owner = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    float heading = 0.0f;
};
OVX_DEFINE_CLASS_RAW_ID(BulletNeutronLaunchCall, RPC, classIdOf(L"BulletNeutronLaunchCall"))

bool onServer()
{
    NetRole* role = NetRole::getCurrent();
    return role && role->isServer;
}

} // namespace

BulletNeutron::BulletNeutron()
{
    damageKind = KIND_PLASMA;
    damage = 175;
    bDiesOnHit = true;
    bCountsAsShot = true;
    useSkin(L"bulletNeutron:0");
}

void BulletNeutron::useSkin(const wchar_t* key)
{
    Skin* skin = ovx && ovx->pResourceManager ? dynamic_cast<Skin*>(ovx->pResourceManager->find(false, key))
                                              : nullptr;
    setQuad(skin);
}

void BulletNeutron::launch(PlayerInfo* owner, const Vector3& at, float heading_)
{
    BulletNeutronLaunchCall m;
    m.owner = owner;
    m.x = Packet::quantizeFloat(at.x);
    m.y = Packet::quantizeFloat(at.y);
    m.heading = Packet::quantizeFloat(heading_);
    m.call(this);
}

void BulletNeutron::local_launch(PlayerInfo* owner, const Vector3& at, float heading_)
{
    onLaunch(owner);
    launchFrame = ovx ? ovx->frameNumber : -1;
    position = at;
    update();
    setHeading(heading_);
    rotation.z = heading;
    update();
}

void BulletNeutron::netPostReplicate()
{
    DamageSource::netPostReplicate();
    // A copy holds its state as of the end of the sender's frame.
    launchFrame = ovx ? ovx->frameNumber : -1;
}

void BulletNeutron::tick(double time, double dt)
{
    if (ovx && ovx->frameNumber == launchFrame) {
        DamageSource::tick(time, dt);
        return;
    }
    position = position + headingVector * static_cast<float>(speed * dt);
    update();
    if (onServer()) {
        // The hit test comes first, then the off-screen removal.
        if (GameControllerFace* gc = currentGameController())
            if (CollisionShape* shape = bullets::touchingShape(gc->crashTargets, position, hitRadius))
                hit(shape);
        if (!bHidden)
            bullets::removeOffScreen(*this);
    }
    DamageSource::tick(time, dt);
}

void BulletNeutron::local_hit(CollisionShape* shape, const Vector3& point)
{
    DamageSource::local_hit(shape, point);
    ClientOnlyBlock block;
    GameControllerFace* gc = currentGameController();
    OvxBase* layer = gc ? gc->getEffectsLayer() : nullptr;
    // A data set without the vent picture shows no particle.
    if (block.bSkip || !layer || !effectHighDetail() || !ovx || !ovx->pResourceManager ||
        !ovx->pResourceManager->find(false, L"particleVent:0"))
        return;
    const float angle = static_cast<float>(effectRandomFraction()) * EFFECT_TWO_PI;
    layer->addChild(
        createVentBurst(new ParticleGroup, 1, point, 50.0f, 100.0f, angle, EFFECT_TWO_PI, 0xFF80FF00u, 1.0));
}
