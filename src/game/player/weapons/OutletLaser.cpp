/*
 * Implements the laser emitter, which fires a single instant beam on each shot. launch sends a
 * message that runs local_launch everywhere, to attach the outlet at its offset and set its angle.
 * tick keeps the heading at ship heading plus angleOffset. On the server, server_onFire finds the
 * nearest shape the beam crosses within reach, damages it, counts the shot and sends
 * LaserShowBeamCall. Clients then count the same shot and add a LaserBeam effect. netReplicate
 * carries angleOffset after the base part.
 */
#include "game/player/weapons/OutletLaser.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyPointer.h"
#include "engine/core/RPC.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "engine/present/Texture.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/LogicalScreen.h"
#include "engine/core/ObjectRefHolder.h"
#include "game/objects/MachineRole.h"
#include "game/objects/effects/LaserBeam.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(OutletLaser, Outlet, 0xe7801554u)

namespace {

class LaserCall : public RPC {
public:
    LaserCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &OutletLaser::classRecord; }
    OutletLaser* outlet() const { return static_cast<OutletLaser*>(target); }
};

// Owner (a player or none), x and y (z arrives as 0), angleOffset (16-bit
// floats).
class LaserLaunchCall : public LaserCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doPointer2(owner);
        p.doFloat(x);
        p.doFloat(y);
        p.doFloat(angleOffset);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyPointer(L"", 0, &owner, &PlayerInfo::classRecord));
    }
    bool isAcceptable() const override
    {
        return RPC::isAcceptable() && (!owner || dynamic_cast<PlayerInfo*>(owner)) && std::isfinite(x) &&
               std::isfinite(y) && std::isfinite(angleOffset);
    }
    void execute() override
    {
        outlet()->local_launch(dynamic_cast<PlayerInfo*>(owner), Vector3(x, y, 0.0f), angleOffset);
    }
    OvxBase* owner = nullptr;
    float x = 0.0f, y = 0.0f, angleOffset = 0.0f;
};
OVX_DEFINE_CLASS_RAW_ID(LaserLaunchCall, RPC, 0x86539d3cu)

// Clients only: bHit (one bit), length, angle (16-bit floats).
class LaserShowBeamCall : public LaserCall {
    OVX_DECLARE_CLASS();

public:
    // Cleared so the body does not run on the server, which counted the shot itself in
    // server_onFire.
    LaserShowBeamCall() { bOnServer = false; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doBit(bits, 0);
        p.doFloat(length);
        p.doFloat(angle);
    }
    bool isAcceptable() const override
    {
        // A non-finite length or angle refuses the call before local_showBeam runs.
        return RPC::isAcceptable() && std::isfinite(length) && std::isfinite(angle);
    }
    void execute() override { outlet()->local_showBeam((bits & 1) != 0, length, angle); }
    uint8_t bits = 0;
    float length = 0.0f;
    float angle = 0.0f;
};
OVX_DEFINE_CLASS_RAW_ID(LaserShowBeamCall, RPC, 0xd568b42fu)

} // namespace

OutletLaser::OutletLaser()
{
    damageKind = KIND_LASER;
    // Every shot does this fixed damage; the launch call carries no damage.
    damage = 100;
}

float OutletLaser::reach()
{
    GameControllerFace* gc = currentGameController();
    // The reach is the logical screen height times the controller's viewFactor, or times 1 without
    // a controller.
    return static_cast<float>(LOGICAL_HEIGHT) * (gc ? gc->viewFactor : 1.0f);
}

void OutletLaser::launch(PlayerInfo* owner, const Vector3& offset, float angleOffset_)
{
    LaserLaunchCall m;
    m.owner = owner;
    // The floats are rounded as the packet will round them, so the sender and the receivers get
    // the same values.
    m.x = Packet::quantizeFloat(offset.x);
    m.y = Packet::quantizeFloat(offset.y);
    m.angleOffset = Packet::quantizeFloat(angleOffset_);
    m.call(this);
}

void OutletLaser::local_launch(PlayerInfo* owner, const Vector3& offset, float angleOffset_)
{
    onLaunch(owner);
    position = offset;
    update();
    angleOffset = angleOffset_;
    // The heading is set at once, so a shot fired before the next tick already aims correctly.
    if (PlayerObject* ship = getShip())
        setHeading(ship->heading + angleOffset);
}

void OutletLaser::tick(double time, double dt)
{
    // Here the base tick runs before the heading is updated.
    GameObject::tick(time, dt);
    if (PlayerObject* ship = getShip())
        setHeading(ship->heading + angleOffset);
}

void OutletLaser::server_onFire()
{
    OVX_ASSERT_TEXT(onServer(), L"THEROLE->isServer()");
    GameControllerFace* gc = currentGameController();
    if (!gc)
        return;
    const float range = reach();
    CollisionShape* best = nullptr;
    // bestLength starts at the reach and shrinks to each nearer hit. Each later shape is tested
    // only up to the nearest hit found so far.
    float bestLength = range;
    float normal = 0.0f;
    const Vector3 origin = worldOrigin();
    const float angle = heading;
    for (BasicLink* e = gc->crashTargets.firstChild; e; e = e->next) {
        auto* entry = static_cast<OvxBase*>(e);
        // Dead or inactive entries are skipped before any cast. A live entry must hold a reference
        // to a collision shape.
        auto* holder = entry->bDead || entry->bInactive ? nullptr : dynamic_cast<ObjectRefHolder*>(entry);
        auto* shape = holder ? dynamic_cast<CollisionShape*>(holder->ref.target) : nullptr;
        if (!shape || shape->bDead || !shape->bActive || !shape->bOnScreen)
            continue;
        // A dead owner still stops the beam: it is gone by the next frame.
        GameObject* owner = shape->getOwner();
        // Shapes whose owner is missing or intangible let the beam pass through.
        if (!owner || owner->bIntangible)
            continue;
        float distance = 0.0f;
        float surfaceAngle = 0.0f;
        // The strict less-than keeps the first of two shapes hit at equal distance.
        if (shape->intersectsBeam(origin, angle, bestLength, halfWidth, false, &distance, &surfaceAngle) &&
            distance < bestLength) {
            best = shape;
            bestLength = distance;
            normal = surfaceAngle;
        }
    }
    if (best) {
        // The hit point lies along the outlet's heading at bestLength, not on the line to the
        // shape's centre.
        const Vector3 hitPoint(origin.x + std::cos(angle) * bestLength, origin.y + std::sin(angle) * bestLength, 0.0f);
        hitAt(best, hitPoint);
        showBeam(true, bestLength, normal);
    } else {
        // A miss shows a beam of full reach; the angle sent is the heading plus pi.
        showBeam(false, range, angle + 3.14159265f);
    }
    // The server counts here, and each client counts in local_showBeam.
    ++gc->waveStats.shotsFired;
}

void OutletLaser::showBeam(bool bHit, float length, float angle)
{
    LaserShowBeamCall m;
    m.bits = bHit ? 1 : 0;
    m.length = length;
    m.angle = angle;
    m.call(this);
}

void OutletLaser::local_showBeam(bool, float length, float)
{
    // The server counted this shot where it fired it.
    GameControllerFace* gc = currentGameController();
    if (gc)
        ++gc->waveStats.shotsFired;
    ClientOnlyBlock block;
    OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_PARTICLE) : nullptr;
    // No effect without a client, a particle layer and a resource manager.
    if (block.bSkip || !layer || !ovx || !ovx->pResourceManager)
        return;
    // A data set without the level's frame draws no beam.
    auto* sheet = dynamic_cast<Texture*>(ovx->pResourceManager->find(false, L"laser"));
    // level has to index an existing frame of the laser sheet, and the small flare has to exist;
    // otherwise nothing is drawn.
    if (!sheet || level < 0 || static_cast<size_t>(level) >= sheet->skins.size() ||
        !ovx->pResourceManager->find(false, L"flareSmall:2"))
        return;
    // The effect is drawn from the outlet's own origin and heading with the length sent by the
    // server. It goes into the particle layer.
    layer->addChild(new LaserBeam(worldOrigin(), level, length, heading));
}

void OutletLaser::netReplicate(Packet& packet)
{
    GameObject::netReplicate(packet);
    // angleOffset goes through a local, so a non-finite value read from the packet fails the
    // packet and leaves the field unchanged.
    float a = angleOffset;
    packet.doFloat(a);
    if (packet.bWriting)
        return;
    if (!std::isfinite(a)) {
        packet.fail();
        return;
    }
    angleOffset = a;
}
