/*
 * Flies the super missile. launch and detonate are remote calls like the mine's, and local_launch
 * aims the missile at the field's origin on every machine. tick then moves it each frame with
 * rising speed until the server finds it inside BLAST_RADIUS and sends detonate. launchFrame makes
 * tick skip the flight step in the frame the missile appears. Speed is replicated, and non-finite
 * values are refused.
 */
#include "game/player/supers/Missile.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "engine/present/Texture.h"
#include "game/objects/MachineRole.h"
#include "game/player/supers/SuperBlast.h"
#include "game/player/supers/SuperCalls.h"
#include "game/player/weapons/Volley.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(Missile, GameObject, 0x2493ce96u)

namespace {

class MissileLaunchCall : public SuperLaunchCall<Missile> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS(MissileLaunchCall, RPC)

class MissileDetonateCall : public SuperDetonateCall<Missile> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS(MissileDetonateCall, RPC)

} // namespace

Missile::Missile()
{
    NetRole* role = NetRole::getCurrent();
    // The exhaust is built only on non-server machines whose data set has the exhaust particle; it
    // starts at the initial speed.
    if (role && !role->isServer && ovx && ovx->pResourceManager &&
        ovx->pResourceManager->find(false, L"particleExhaust:0")) {
        exhaust = std::make_unique<ExhaustEmitter>();
        exhaust->width = 16.0f;
        exhaust->colour = 0xFFFFFFFFu;
        exhaust->speed = speed;
    }
    if (ovx && ovx->pResourceManager)
        animation = dynamic_cast<Texture*>(ovx->pResourceManager->find(false, L"superMissile"));
    if (animation && !animation->skins.empty())
        pSkin = animation->skins[0];
}

Missile::~Missile() = default;

void Missile::launch(PlayerInfo* owner, const Vector3& at)
{
    MissileLaunchCall m;
    m.owner = owner;
    m.x = Packet::quantizeFloat(at.x);
    m.y = Packet::quantizeFloat(at.y);
    m.call(this);
}

void Missile::local_launch(PlayerInfo* owner, const Vector3& at)
{
    GameObject::local_setPlayerOwner(owner);
    position = at;
    update();
    // Straight at the centre of the play field.
    setHeading(std::atan2(0.0f - at.y, 0.0f - at.x));
    rotation.z = heading;
    update();
    if (exhaust)
        exhaust->position = at;
    superblast::countUse();
    // Recorded so that tick does not move the missile in the frame it was launched.
    launchFrame = ovx ? ovx->frameNumber : -1;
}

void Missile::netPostReplicate()
{
    GameObject::netPostReplicate();
    // A copy holds its state as of the end of the sender's frame.
    launchFrame = frameHeldByCopy();
}

void Missile::tick(double time, double dt)
{
    if (ovx && ovx->frameNumber == launchFrame) {
        GameObject::tick(time, dt);
        return;
    }
    // Example: starting at 25 units per second with acceleration 150, speed is 175 after one
    // second. The move uses the updated speed.
    speed += acceleration * static_cast<float>(dt);
    position = position + headingVector * (speed * static_cast<float>(dt));
    update();
    if (onServer() && !bDead &&
        position.x * position.x + position.y * position.y + position.z * position.z < BLAST_RADIUS * BLAST_RADIUS) {
        detonate();
        bDead = true;
    }
    if (ClientOnlyBlock block; !block.bSkip) {
        // The animation runs three cycles a second. The frame is (n-1)·phase truncated, so 8
        // frames at phase 0.5 show frame 3.
        animationPhase = static_cast<float>(std::fmod(animationPhase + 3.0 * dt, 1.0));
        if (animation && !animation->skins.empty()) {
            const size_t n = animation->skins.size();
            const auto frame = static_cast<size_t>(static_cast<float>(n - 1) * animationPhase);
            if (animation->skins[frame] != pSkin)
                setQuad(animation->skins[frame]);
        }
        if (exhaust) {
            // The exhaust follows the missile through volley::muzzlePoint with a forward offset of
            // -13, and it points opposite the heading.
            exhaust->position = volley::muzzlePoint(position, heading, -13.0f, 0.0f);
            exhaust->heading = heading + 3.14159265f;
            exhaust->speed = speed;
            exhaust->tick(time, dt);
        }
    }
    GameObject::tick(time, dt);
}

void Missile::render()
{
    if (exhaust)
        exhaust->render();
    GameObject::render();
}

void Missile::detonate()
{
    MissileDetonateCall m;
    m.call(this);
}

void Missile::local_detonate()
{
    superblast::detonate(*this, superblast::MISSILE_RING, true);
}

void Missile::netReplicate(Packet& packet)
{
    GameObject::netReplicate(packet);
    float s = speed;
    packet.doFloat(s);
    if (packet.bWriting)
        return;
    if (!std::isfinite(s)) {
        packet.fail();
        // A non-finite speed fails the packet and keeps the old speed.
        return;
    }
    speed = s;
}
