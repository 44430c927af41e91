/*
 * Moves a flu glop straight at its speed every frame. On the server it hits the first crash target
 * within RADIUS, leaves a shockwave when a player owns it, and is removed off screen unless
 * hidden. local_hit runs the base hit, then adds a ring and a sound on clients only. launch sends
 * a call so that each machine runs local_launch.
 */
#include "game/player/hostile/BulletFluGlop.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyPointer.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "engine/present/Quad.h"
#include "engine/present/Texture.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/HigherClass.h"
#include "game/objects/MachineRole.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/ExpandingRing.h"
#include "game/player/PlayerInfo.h"
#include "game/player/hostile/HostileShot.h"
#include "game/player/hostile/ShockwaveEntry.h"
#include "game/player/weapons/BulletRules.h"
#include "game/player/weapons/OwnedLaunchCall.h"
#include "game/player/weapons/Volley.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletFluGlop, DamageSource, classIdOf(L"BulletFluGlop"))

namespace {

// Owner, x, y, heading, speed; z arrives as 0.
class BulletFluGlopLaunchCall : public OwnedLaunchCall<BulletFluGlop, true> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(BulletFluGlopLaunchCall, RPC, classIdOf(L"BulletFluGlopLaunchCall"))

constexpr uint32_t SHOCKWAVE_ID = classIdOf(L"Shockwave");

} // namespace

BulletFluGlop::BulletFluGlop()
{
    damageKind = KIND_GLOP;
    damage = 1000;
    bDiesOnHit = true;
    bCountsAsShot = true;
    animation = hostile::sheetNamed(L"bulletFluGlop");
    // The quad is set only when the sheet has at least one skin; otherwise it stays unset.
    if (hostile::skinCount(animation) > 0)
        setQuad(animation->skins[0]);
    animationPhase = hostile::randomPhase();
}

void BulletFluGlop::launch(PlayerInfo* owner, const Vector3& at, float heading_, float speed_)
{
    BulletFluGlopLaunchCall m;
    m.fill(owner, at, heading_, speed_);
    m.call(this);
}

void BulletFluGlop::local_launch(PlayerInfo* owner, const Vector3& at, float heading_, float speed_)
{
    onLaunch(owner);
    // The position is set and updated first, then the heading. rotation.z copies the heading so
    // the picture faces its flight.
    position = at;
    update();
    setHeading(heading_);
    rotation.z = heading;
    update();
    speed = speed_;
}

void BulletFluGlop::tick(double time, double dt)
{
    // In the hold frame the glop neither moves nor tests for a hit.
    if (ovx && ovx->frameNumber == holdFrame) {
        DamageSource::tick(time, dt);
        return;
    }
    // At speed 300 with dt 0.02, the glop moves 6 units along its heading.
    position = position + headingVector * static_cast<float>(speed * dt);
    update();
    if (onServer()) {
        GameControllerFace* gc = currentGameController();
        // Without a game controller no touch test runs.
        if (CollisionShape* shape = gc ? bullets::touchingShape(gc->crashTargets, position, RADIUS) : nullptr) {
            hit(shape);
            // Server code, after the every-machine hit has run: the clients
            // learn of the wave by its spawn.
            if (getPlayerOwnerObject())
                leaveShockwave();
        }
        // Hidden glops are not removed for being off screen.
        if (!bHidden)
            bullets::removeOffScreen(*this);
    }
    if (ClientOnlyBlock block; !block.bSkip)
        hostile::animateSheet(*this, animation, animationPhase, 1.0, dt, true);
    DamageSource::tick(time, dt);
}

void BulletFluGlop::local_hit(CollisionShape* shape, const Vector3& point)
{
    DamageSource::local_hit(shape, point);
    if (ClientOnlyBlock block; !block.bSkip) {
        GameControllerFace* gc = currentGameController();
        OvxBase* layer = gc ? gc->getEffectsLayer() : nullptr;
        // The ring is made only when both the skin and the effects layer exist. It uses
        // WAVE_RADIUS, the same radius the shockwave is given.
        if (auto* ring = dynamic_cast<Quad*>(skinOrNull(L"ringC:0")); ring && layer)
            layer->addChild(new ExpandingRing(ring, position, 0xFF80FF00u, WAVE_RADIUS, 0.5, 1.0));
        playNamedSoundAt(L"bulletFluGlopSound", position, -0.1f, 0.1f);
    }
}

void BulletFluGlop::leaveShockwave()
{
    GameControllerFace* gc = currentGameController();
    OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_PLAYER_SHOT) : nullptr;
    if (!layer)
        return;
    // If the shockwave cannot be made, the glop leaves none and nothing else changes.
    auto made = createHigher<ShockwaveEntry>(SHOCKWAVE_ID, nullptr);
    if (!made.entry)
        return;
    // The wave is registered and constructed before finishFiring puts it in the player-shot layer.
    bullets::registerBullet(made.object);
    // The wave is centred where the glop hit, uses the glop's owner and kind, and its damage runs
    // from 700 to 100 at rate 1.
    made.entry->construct(getPlayerOwnerObject(), position, WAVE_RADIUS, WAVE_START_DAMAGE, WAVE_END_DAMAGE,
                          KIND_GLOP, WAVE_RATE);
    bullets::finishFiring(made.object, layer);
}

void BulletFluGlop::netReplicate(Packet& packet)
{
    DamageSource::netReplicate(packet);
    hostile::replicateSpeed(packet, speed);
}
