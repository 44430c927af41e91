#include "game/player/DamageSource.h"

#include "engine/core/Packet.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyPointer.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MachineRole.h"
#include "game/objects/ShapePointArgs.h"
#include "game/player/PlayerInfo.h"

#include <algorithm>
#include <climits>
#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(DamageSource, GameObject, 0xa276be48u)

namespace {

class SourceCall : public RPC {
public:
    SourceCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &DamageSource::classRecord; }
    DamageSource* source() const { return static_cast<DamageSource*>(target); }
    // The shape argument arrives as any object: only a shape is taken.
    CollisionShape* shapeArg() const { return dynamic_cast<CollisionShape*>(shape); }
    bool shapeIsShape() const { return shape && shapeArg(); }
    OvxBase* shape = nullptr;
};

// A hit at each machine's own position of the source. Nothing sends it any
// more (a client's source lags a frame behind the server's); recordings
// may still carry it.
class SourceHitCall : public SourceCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doPointer2(shape);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyPointer(L"", 0, &shape, &CollisionShape::classRecord));
    }
    bool isAcceptable() const override { return RPC::isAcceptable() && shapeIsShape(); }
    void execute() override { source()->hitAt(shapeArg(), source()->position); }
};
OVX_DEFINE_CLASS_RAW_ID(SourceHitCall, RPC, 0x2c7607a4u)

// The hit at a point: x and y as 16-bit floats, z arrives as 0.
class SourcePointHitCall : public SourceCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        serializeShapePoint(p, shape, x, y);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyPointer(L"", 0, &shape, &CollisionShape::classRecord));
    }
    bool isAcceptable() const override
    {
        return RPC::isAcceptable() && shapeIsShape() && isFinitePoint(x, y);
    }
    void execute() override { source()->local_hit(shapeArg(), Vector3(x, y, 0.0f)); }
    float x = 0.0f;
    float y = 0.0f;
};
OVX_DEFINE_CLASS_RAW_ID(SourcePointHitCall, RPC, 0x22168979u)

// Registered with the others; launches call onLaunch directly.
class SourceLaunchCall : public SourceCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doPointer2(owner);
    }
    bool isAcceptable() const override
    {
        return RPC::isAcceptable() && (!owner || dynamic_cast<PlayerInfo*>(owner));
    }
    void execute() override { source()->onLaunch(dynamic_cast<PlayerInfo*>(owner)); }
    OvxBase* owner = nullptr;
};
OVX_DEFINE_CLASS_RAW_ID(SourceLaunchCall, RPC, 0x9ad3a8b0u)

} // namespace

DamageSource::DamageSource() = default;

void DamageSource::onLaunch(PlayerInfo* owner)
{
    setPlayerOwner(owner);
    if (bCountsAsShot && owner)
        if (GameControllerFace* gc = currentGameController())
            ++gc->waveStats.shotsFired;
}

void DamageSource::hit(CollisionShape* shape)
{
    // The point hit, not the message that hits at each machine's own
    // position (which stays registered for recordings that carry it).
    hitAt(shape, position);
}

void DamageSource::hitAt(CollisionShape* shape, const Vector3& point)
{
    SourcePointHitCall m;
    m.shape = shape;
    m.x = Packet::quantizeFloat(point.x);
    m.y = Packet::quantizeFloat(point.y);
    m.call(this);
}

void DamageSource::local_hit(CollisionShape* shape, const Vector3& point)
{
    GameObject* victim = shape ? shape->getOwner() : nullptr;
    const int dealt = victim ? victim->takeDamage(this, damage, damageKind, point, shape) : 0;
    if (bDiesOnHit && onServer())
        bDead = true;
    if (auto* owner = dynamic_cast<PlayerInfo*>(getPlayerOwnerObject())) {
        if (GameControllerFace* gc = currentGameController())
            ++gc->waveStats.shotsImpacted;
        const int64_t sum = static_cast<int64_t>(owner->damageDealt) + dealt;
        owner->damageDealt = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    }
}
