/*
 * Moves an orbiter round its owner's ship and keeps the clients' orbits in step with the server.
 * equip sends the owner, radius, speed and phase to the orbiter, and local_equip stores them on
 * each machine the call reaches. Each tick advances orbitAngle and places the orbiter at the
 * ship's position plus radius along phaseOffset + orbitAngle. Every CORRECTION_TICKS network ticks
 * the server rounds its angle to packet precision and sends it through correctAngle. Only the
 * server checks crashes and marks the orbiter dead; replication carries the four floats and turns
 * non-finite ones into 0.
 */
#include "game/player/ShipOrbiter.h"

#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/PlayerInfoFace.h"
#include "game/player/PlayerObject.h"

#include <cmath>

OVX_DEFINE_CLASS_NO_FACTORY(ShipOrbiter, ShipAttachment)

namespace {

// Float 2 pi, the bound that orbitAngle is wrapped into.
constexpr float TWO_PI = 6.2831855f;

class OrbiterEquipCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    OrbiterEquipCall() : RPC(true, true, false) {}
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doPointer2(player);
        p.doFloat(radius);
        p.doFloat(speed);
        p.doFloat(phase);
    }
    const RuntimeClass* getTargetClass() const override { return &ShipOrbiter::classRecord; }
    bool isAcceptable() const override
    {
        // A null player passes, and local_setPlayerOwner then gets null; a non-player object or
        // any NaN or infinite float drops the call.
        return RPC::isAcceptable() && (!player || PlayerInfoFace::isPlayer(player)) && std::isfinite(radius) &&
               std::isfinite(speed) && std::isfinite(phase);
    }
    void execute() override { static_cast<ShipOrbiter*>(target)->local_equip(player, radius, speed, phase); }
    OvxBase* player = nullptr;
    float radius = 0.0f;
    float speed = 0.0f;
    float phase = 0.0f;
};
OVX_DEFINE_CLASS(OrbiterEquipCall, RPC)

class OrbiterAngleCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    OrbiterAngleCall() : RPC(false, true, false) {}
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doFloat(angle);
    }
    const RuntimeClass* getTargetClass() const override { return &ShipOrbiter::classRecord; }
    bool isAcceptable() const override { return RPC::isAcceptable() && std::isfinite(angle); }
    void execute() override { static_cast<ShipOrbiter*>(target)->local_correctAngle(angle); }
    float angle = 0.0f;
};
OVX_DEFINE_CLASS(OrbiterAngleCall, RPC)

float finiteOr0(float v)
{
    // Used after reading replicated floats so that NaN or infinity never reaches the orbit math.
    return std::isfinite(v) ? v : 0.0f;
}

} // namespace

void ShipOrbiter::equip(OvxBase* player, float newRadius, float newAngularSpeed, float newPhaseOffset)
{
    OrbiterEquipCall m;
    m.player = player;
    // Every machine computes with what the clients read back.
    m.radius = Packet::quantizeFloat(newRadius);
    m.speed = Packet::quantizeFloat(newAngularSpeed);
    m.phase = Packet::quantizeFloat(newPhaseOffset);
    m.call(this);
}

void ShipOrbiter::local_equip(OvxBase* player, float newRadius, float newAngularSpeed, float newPhaseOffset)
{
    local_setPlayerOwner(player);
    radius = newRadius;
    angularSpeed = newAngularSpeed;
    phaseOffset = newPhaseOffset;
}

void ShipOrbiter::correctAngle(float angle)
{
    OrbiterAngleCall m;
    m.angle = angle;
    // The angle is sent as given; tick rounds orbitAngle to packet precision before calling, so
    // the server goes on from the same value the clients receive.
    m.call(this);
}

void ShipOrbiter::tick(double time, double dt)
{
    ShipAttachment::tick(time, dt);
    NetRole* role = NetRole::getCurrent();
    const bool bServer = role && role->isServer;
    // The correction reaches the clients before their turn, whose advance
    // then moves the angle on: the server sends the angle it advances from
    // in this turn, as the clients read it back, and goes on from that.
    if (bServer && role->bNetTick && role->netTickCount % CORRECTION_TICKS == 0) {
        orbitAngle = Packet::quantizeFloat(orbitAngle);
        correctAngle(orbitAngle);
    }
    orbitAngle += angularSpeed * static_cast<float>(dt);
    // One subtraction or addition wraps a single overshoot: 6.2 plus a speed of 2 over 0.05 s
    // gives 6.3, which becomes about 0.017.
    if (orbitAngle >= TWO_PI)
        orbitAngle -= TWO_PI;
    else if (orbitAngle < 0.0f)
        orbitAngle += TWO_PI;
    // Catches what one wrap cannot mend, such as a step longer than a full turn or a NaN from an
    // infinite speed, by restarting at 0.
    if (!std::isfinite(orbitAngle) || orbitAngle < 0.0f || orbitAngle >= TWO_PI)
        orbitAngle = 0.0f;
    const float a = phaseOffset + orbitAngle;
    // Without a ship the position stays where it was, but the facing and update still follow the
    // angle.
    if (PlayerObject* ship = getShip())
        position = ship->position + Vector3(std::cos(a), std::sin(a), 0.0f) * radius;
    rotation.z = facingFor(a);
    update();
    // Clients never test crashes, and local_onCrash also sets bDead only on the server.
    if (bServer)
        checkCrashCollisions();
}

void ShipOrbiter::local_onCrash(CollisionShape*, CollisionShape*)
{
    NetRole* role = NetRole::getCurrent();
    if (role && role->isServer)
        bDead = true;
}

void ShipOrbiter::netReplicate(Packet& packet)
{
    ShipAttachment::netReplicate(packet);
    // Read and write use this same order, so both ends must list the fields alike.
    for (float* v : {&angularSpeed, &orbitAngle, &phaseOffset, &radius})
        packet.doFloat(*v);
    if (!packet.bWriting)
        for (float* v : {&angularSpeed, &orbitAngle, &phaseOffset, &radius})
            *v = finiteOr0(*v);
}

void ShipOrbiter::netPostReplicate()
{
    ShipAttachment::netPostReplicate();
    // Without a game controller the shapes join no list, and enemies do not meet the orbiter.
    if (GameControllerFace* gc = currentGameController())
        registerShapes(gc->playerShapes);
}
