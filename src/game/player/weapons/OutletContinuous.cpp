/*
 * Implements the continuous beam emitter and the calls that keep every machine in step with it.
 * Each sender (launch, setTarget, setActive) fills an RPC whose execute runs the matching local_
 * body with the values the message carries. server_onFire does the targeting and the damage on the
 * server, then reports a changed target and the counted shot through those calls. tick turns the
 * outlet with the ship everywhere and, on clients, places the beam, the flares and the loop sound
 * from the shared target, bActive and intensity. netReplicate carries the same settings in the
 * object's replication.
 */
#include "game/player/weapons/OutletContinuous.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyPointer.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "engine/present/EffectSupport.h"
#include "engine/present/ParticleGroup.h"
#include "engine/present/Skin.h"
#include "engine/present/Sound.h"
#include "game/app/GlobalFunctions.h"
#include "engine/present/VertexBuffer.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/DebugLines.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MachineRole.h"
#include "game/objects/NamedResources.h"
#include "game/objects/effects/BeamVisual.h"
#include "game/objects/effects/EffectMath.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/weapons/BulletRules.h"

#include <algorithm>
#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(OutletContinuous, Outlet, 0x6aa02e74u)

namespace {

class ContinuousCall : public RPC {
public:
    ContinuousCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &OutletContinuous::classRecord; }
    // The static_cast depends on getTargetClass, which names OutletContinuous as the class these
    // calls are aimed at.
    OutletContinuous* outlet() const { return static_cast<OutletContinuous*>(target); }
};

// Owner (a player or none), x and y (z arrives as 0), angleOffset, spread
// (16-bit floats), damage (signed varint), intensity (16-bit float).
class ContinuousLaunchCall : public ContinuousCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        // The base fields come first, then the arguments in one fixed order. The same function
        // both writes and reads, so both sides see that order.
        RPC::serialize(p);
        p.doPointer2(owner);
        p.doFloat(x);
        p.doFloat(y);
        p.doFloat(angleOffset);
        p.doFloat(spread);
        p.doInt(damage);
        p.doFloat(intensity);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyPointer(L"", 0, &owner, &PlayerInfo::classRecord));
    }
    bool isAcceptable() const override
    {
        // Rejects an owner that is not a PlayerInfo and any non-finite float before execute runs,
        // so local_launch never gets NaN or infinity. damage is an int and has no such check.
        return RPC::isAcceptable() && (!owner || dynamic_cast<PlayerInfo*>(owner)) && std::isfinite(x) &&
               std::isfinite(y) && std::isfinite(angleOffset) && std::isfinite(spread) && std::isfinite(intensity);
    }
    void execute() override
    {
        // A non-null owner was already checked in isAcceptable, so this cast gives back that
        // player. A null owner stays null.
        outlet()->local_launch(dynamic_cast<PlayerInfo*>(owner), Vector3(x, y, 0.0f), angleOffset, spread, damage,
                               intensity);
    }
    OvxBase* owner = nullptr;
    float x = 0.0f, y = 0.0f, angleOffset = 0.0f, spread = 0.0f;
    int damage = 0;
    float intensity = 0.0f;
};
OVX_DEFINE_CLASS_RAW_ID(ContinuousLaunchCall, RPC, 0xf2a20cdcu)

// The shape the beam holds, or none; any other object refuses the call.
class ContinuousTargetCall : public ContinuousCall {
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
    bool isAcceptable() const override
    {
        // Any object that is not a CollisionShape refuses the call here, so local_setTarget only
        // ever gets a shape or null.
        return RPC::isAcceptable() && (!shape || dynamic_cast<CollisionShape*>(shape));
    }
    void execute() override { outlet()->local_setTarget(dynamic_cast<CollisionShape*>(shape)); }
    OvxBase* shape = nullptr;
};
OVX_DEFINE_CLASS_RAW_ID(ContinuousTargetCall, RPC, 0x80c529dcu)

class ContinuousActiveCall : public ContinuousCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        // Only bit 0 is sent, and execute reads only bit 0.
        p.doBit(bits, 0);
    }
    void execute() override { outlet()->local_setActive((bits & 1) != 0); }
    uint8_t bits = 0;
};
OVX_DEFINE_CLASS_RAW_ID(ContinuousActiveCall, RPC, 0x63f4d522u)

// The server's count of a shot, for the clients' statistics (no arguments).
class ContinuousShotCall : public ContinuousCall {
    OVX_DECLARE_CLASS();

public:
    // Cleared so the body does not run on the server, which has already incremented shotsFired in
    // server_onFire. Without this, the server would count each shot twice.
    ContinuousShotCall() { bOnServer = false; }
    void execute() override { outlet()->local_countShot(); }
};
OVX_DEFINE_CLASS(ContinuousShotCall, RPC)

NetRole* serverRole()
{
    NetRole* role = NetRole::getCurrent();
    // Returns the role only on a server. It is used only by the assertion in server_onFire.
    return role && role->isServer ? role : nullptr;
}

Renderable* makeFlare(Skin* skin)
{
    auto* flare = new Renderable;
    flare->pSkin = skin;
    // Each flare starts hidden; tick shows it while the beam is active or has a target.
    flare->bHidden = true;
    return flare;
}

} // namespace

OutletContinuous::OutletContinuous()
{
    damageKind = 0;
    // This damage holds only until local_launch stores the level's value.
    damage = 1;
}

OutletContinuous::~OutletContinuous()
{
    // REPLACE_FADE lets the loop fade out instead of cutting off when the outlet is destroyed.
    loopSound.stop(SoundEmitter::REPLACE_FADE);
}

void OutletContinuous::setLook(const wchar_t* missKey, const wchar_t* hitKey, BeamVisual* (*makeBeam)(),
                               const wchar_t* flareKey)
{
    // Servers keep null sounds and visuals, so every client-side null check in tick and playLoop
    // passes over them.
    if (!onClient())
        return;
    missSound = resourceOrNull<Sound>(missKey);
    hitSound = resourceOrNull<Sound>(hitKey);
    // A data set without the beam's pictures shows none of the three.
    Skin* flare = resourceOrNull<Skin>(flareKey);
    if (!flare)
        return;
    // The beam visual is made only once the flare skin is found. If makeBeam is null or returns
    // null, both flares also stay null.
    beamVisual = makeBeam ? makeBeam() : nullptr;
    if (!beamVisual)
        return;
    beamVisual->bHidden = true;
    addChild(beamVisual);
    muzzleFlare = makeFlare(flare);
    addChild(muzzleFlare);
    endFlare = makeFlare(flare);
    addChild(endFlare);
}

CollisionShape* OutletContinuous::getTarget() const
{
    return dynamic_cast<CollisionShape*>(target.target);
}

float OutletContinuous::surfaceDistance(const CollisionShape& shape, const Vector3& origin)
{
    const float dx = shape.centre.x - origin.x;
    const float dy = shape.centre.y - origin.y;
    return std::max(0.0f, std::sqrt(dx * dx + dy * dy) - shape.radius);
}

void OutletContinuous::launch(PlayerInfo* owner, const Vector3& offset, float angleOffset_, float spread_, int damage_,
                              float intensity_)
{
    ContinuousLaunchCall m;
    m.owner = owner;
    // Each float is rounded as the packet will round it, so the machine that sends and the
    // machines that receive run local_launch with the same values.
    m.x = Packet::quantizeFloat(offset.x);
    m.y = Packet::quantizeFloat(offset.y);
    m.angleOffset = Packet::quantizeFloat(angleOffset_);
    m.spread = Packet::quantizeFloat(spread_);
    m.damage = damage_;
    m.intensity = Packet::quantizeFloat(intensity_);
    m.call(this);
}

void OutletContinuous::local_launch(PlayerInfo* owner, const Vector3& offset, float angleOffset_, float spread_,
                                    int damage_, float intensity_)
{
    // The owner is attached first. The offset then becomes the outlet's own position, and update()
    // is called before the beam's parameters are stored.
    onLaunch(owner);
    position = offset;
    update();
    angleOffset = angleOffset_;
    spread = spread_;
    damage = damage_;
    intensity = intensity_;
}

CollisionShape* OutletContinuous::nearestInWedge(OvxBase& targets, const Vector3& origin, float aim, float spread)
{
    CollisionShape* best = nullptr;
    // 99999 works as no limit. This distance is not clamped at 0, so a shape over the origin
    // scores below zero and wins. For example, a centre 10 away with radius 15 scores -5.
    float bestDistance = 99999.0f;
    for (BasicLink* e = targets.firstChild; e; e = e->next) {
        CollisionShape* shape = bullets::candidateShape(e);
        // Entries that are not candidate shapes, and shapes outside the wedge, are skipped before
        // any distance is worked out.
        if (!shape || !shape->isInCone(origin, aim, spread, false))
            continue;
        const float dx = shape->centre.x - origin.x;
        const float dy = shape->centre.y - origin.y;
        const float distance = std::sqrt(dx * dx + dy * dy) - shape->radius;
        if (distance < bestDistance) {
            best = shape;
            bestDistance = distance;
        }
    }
    return best;
}

void OutletContinuous::server_onFire(bool bDamage)
{
    OVX_ASSERT_TEXT(serverRole(), L"THEROLE->isServer()");
    GameControllerFace* gc = currentGameController();
    PlayerObject* ship = getShip();
    if (!gc || !ship)
        return;
    const Vector3 origin = worldOrigin();
    // The aim is worked out from the ship's current heading plus angleOffset, not read from the
    // outlet's own heading.
    const float aim = angleOffset + ship->heading;
    CollisionShape* best = nearestInWedge(gc->crashTargets, origin, aim, spread);
    if (best) {
        // The hit point lies on the shape's circle edge, on the line to its centre. For example,
        // an origin at (0,0), a centre at (100,0) and a radius of 20 give angle 0, length 80 and a
        // hit at (80,0).
        const float angle = std::atan2(best->centre.y - origin.y, best->centre.x - origin.x);
        const float length = surfaceDistance(*best, origin);
        const Vector3 hitPoint(origin.x + std::cos(angle) * length, origin.y + std::sin(angle) * length, 0.0f);
        const PlayfieldRect& f = gc->playfield;
        // left and top are inclusive, right and bottom exclusive. A hit point outside the play
        // field drops the target, so nothing is damaged and the beam is drawn to the edge.
        if (f.left <= hitPoint.x && hitPoint.x < f.right && f.bottom < hitPoint.y && hitPoint.y <= f.top) {
            if (bDamage)
                hitAt(best, hitPoint);
        } else {
            best = nullptr;
        }
    }
    // A ContinuousTargetCall goes out only when the target changes, not on every shot.
    if (best != getTarget())
        setTarget(best);
    // A pass without bDamage only retargets: no hit, no shot count, no message about a shot.
    if (!bDamage)
        return;
    ++gc->waveStats.shotsFired;
    ContinuousShotCall counted;
    counted.call(this);
    // If the target's owner is gone or was killed by this hit, one more pass without damage moves
    // the beam to the next candidate at once. That pass stops at the bDamage check, so this
    // recursion goes only one level deep.
    if (best) {
        GameObject* owner = best->getOwner();
        if (!owner || owner->bDead)
            server_onFire(false);
    }
}

void OutletContinuous::local_countShot()
{
    // Nothing is counted where no game controller exists.
    if (GameControllerFace* gc = currentGameController())
        ++gc->waveStats.shotsFired;
}

void OutletContinuous::setTarget(CollisionShape* shape)
{
    ContinuousTargetCall m;
    m.shape = shape;
    m.call(this);
}

void OutletContinuous::local_setTarget(CollisionShape* shape)
{
    target.set(shape);
    // A target call also turns the beam on, even if no setActive call came first.
    bActive = true;
    // The sound runs only on machines where the block is not skipped. A null shape plays the miss
    // loop.
    if (ClientOnlyBlock block; !block.bSkip)
        playLoop(shape ? hitSound : missSound);
}

void OutletContinuous::setActive(bool active)
{
    ContinuousActiveCall m;
    m.bits = active ? 1 : 0;
    m.call(this);
}

void OutletContinuous::local_setActive(bool active)
{
    bActive = active;
    // Turning the beam off also clears the target, so a later activation starts from a miss until
    // the server sends a new target.
    if (!active)
        target.set(nullptr);
    if (ClientOnlyBlock block; !block.bSkip) {
        if (active) {
            playLoop(missSound);
        } else {
            loopSound.stop(SoundEmitter::REPLACE_FADE);
            loopPlaying = nullptr;
        }
    }
}

void OutletContinuous::playLoop(Sound* sound)
{
    // A null sound, for example on a server or when the resource is missing, silences the loop and
    // marks it quiet.
    if (!sound) {
        loopSound.stop(SoundEmitter::REPLACE_FADE);
        loopPlaying = nullptr;
        return;
    }
    PlayerObject* ship = getShip();
    // The third argument is 0.85 + 0.3 × intensity: 0.85 at intensity 0 and 1.15 at intensity 1.
    loopSound.play(sound, ship ? ship->position : worldOrigin(), 0.85f + 0.3f * intensity, 1.0f, 0.0);
    // loopPlaying is set only if a channel was obtained, so the check in tick never treats a sound
    // that failed to start as the hit loop.
    loopPlaying = loopSound.channel ? sound : nullptr;
}

void OutletContinuous::tick(double time, double dt)
{
    PlayerObject* ship = getShip();
    // Every machine turns the outlet, so server targeting and the client drawing both use ship
    // heading plus angleOffset.
    if (ship)
        setHeading(ship->heading + angleOffset);
    if (ClientOnlyBlock block; !block.bSkip) {
        wobble.tick(time, dt);
        const float r = static_cast<float>(effectRandomFraction());
        // Each frame the width is picked at random between 25% and 100% of 3 × intensity ×
        // widthFactor. For example, intensity 1 and widthFactor 2 give a width from 1.5 to 6.
        const float width = 3.0f * intensity * widthFactor * (0.25f + 0.75f * r);
        if (beamVisual)
            beamVisual->bHidden = !bActive;
        if (muzzleFlare)
            muzzleFlare->bHidden = !bActive;
        // The end flare is hidden by default and shown again below only when there is a target.
        if (endFlare)
            endFlare->bHidden = true;
        const Vector3 origin = worldOrigin();
        if (muzzleFlare) {
            muzzleFlare->position = origin;
            muzzleFlare->scale = Vector3(width, width, 1.0f);
            muzzleFlare->update();
        }
        // With thicknessFromIntensity at 0 the beam keeps thickness 1; otherwise its thickness
        // equals the intensity.
        const float thickness = thicknessFromIntensity != 0.0f ? intensity : 1.0f;
        if (CollisionShape* shape = getTarget()) {
            const float length = surfaceDistance(*shape, origin);
            const float angle = std::atan2(shape->centre.y - origin.y, shape->centre.x - origin.x);
            // A new wobble goal is picked only once the last one has been reached. A beam offset
            // to positive y bends only toward negative values, a beam at negative y only toward
            // positive values, and a centred beam anywhere in [-1,1].
            if (wobble.t >= 1.0f) {
                float v = static_cast<float>(effectRandomFraction()) * 2.0f - 1.0f;
                if (position.y > 0.0f)
                    v = -static_cast<float>(effectRandomFraction());
                else if (position.y < 0.0f)
                    v = static_cast<float>(effectRandomFraction());
                wobble.setTarget(v);
            }
            if (beamVisual) {
                beamVisual->position = origin;
                beamVisual->rotation = Vector3(0.0f, 0.0f, angle);
                beamVisual->scale = Vector3(1.0f, thickness, 1.0f);
                beamVisual->setLength(length, wobble.value, true);
            }
            if (endFlare) {
                endFlare->bHidden = false;
                endFlare->scale = Vector3(width, width, 1.0f);
                endFlare->position = origin + Vector3(std::cos(angle), std::sin(angle), 0.0f) * length;
                endFlare->update();
            }
            loopSound.setPan(shape->centre);
        } else {
            // Without a game controller the miss beam has length 0.
            float length = 0.0f;
            if (GameControllerFace* gc = currentGameController()) {
                const PlayfieldRect& f = gc->playfield;
                // With no target, the beam runs along the outlet's heading to the edge of the play
                // field.
                const Vector3 edge = intersectRayWithRect(origin.x, origin.y, 0.0f, heading,
                                                          {f.left, f.top, f.right, f.bottom});
                length = std::hypot(edge.x - origin.x, edge.y - origin.y);
            }
            if (beamVisual) {
                beamVisual->position = origin;
                beamVisual->rotation = Vector3(0.0f, 0.0f, heading);
                beamVisual->scale = Vector3(1.0f, thickness, 1.0f);
                beamVisual->setLength(length, 0.0f, false);
            }
            if (ship)
                loopSound.setPan(ship->position);
            // Once the target is gone, a hit loop still playing is swapped for the miss loop.
            if (loopPlaying && loopPlaying == hitSound)
                playLoop(missSound);
        }
    }
    // The base tick runs last, after the visuals have been placed for this frame.
    GameObject::tick(time, dt);
}

void OutletContinuous::render()
{
    GameObject::render();
    if (!ovx || !(ovx->debugLevel & DEBUG_WEDGE) || !onClient())
        return;
    const Vector3 o = worldOrigin();
    constexpr float REACH = 400.0f;
    // The wedge is centred on the outlet's heading, with half the spread on each side.
    const float a = heading - spread * 0.5f;
    const float b = heading + spread * 0.5f;
    drawDebugLines({{o.x, o.y, 0.0f, 0x2000FFFFu, 0, 0},
                    {o.x + REACH * std::cos(a), o.y + REACH * std::sin(a), 0.0f, 0x40FFFFFFu, 0, 0},
                    {o.x + REACH * std::cos(b), o.y + REACH * std::sin(b), 0.0f, 0x40FFFFFFu, 0, 0}},
                   VertexBuffer::TRIANGLELIST);
}

void OutletContinuous::hitWithGlints(CollisionShape* shape, const Vector3& point, uint32_t colour)
{
    // The base damage always runs. The glints after it only run on clients.
    DamageSource::local_hit(shape, point);
    ClientOnlyBlock block;
    GameControllerFace* gc = currentGameController();
    OvxBase* layer = gc ? gc->getEffectsLayer() : nullptr;
    // No glints without a client, an effects layer, High detail and the glint skin.
    if (block.bSkip || !layer || !effectHighDetail() || !resourceOrNull<Skin>(L"glint:0"))
        return;
    auto* group = new ParticleGroup;
    // Two glints spread over the full circle around the point, in the given colour.
    group->createGlints(2, point, 50.0f, 75.0f, 0.0f, EFFECT_TWO_PI, colour, 1.0 / 2.0);
    layer->addChild(group);
}

void OutletContinuous::netReplicate(Packet& packet)
{
    GameObject::netReplicate(packet);
    // angleOffset and spread go through a local array, so both writing and reading use the same
    // order.
    float values[2] = {angleOffset, spread};
    for (float& v : values)
        packet.doFloat(v);
    uint8_t bits = bActive ? 1 : 0;
    packet.doBit(bits, 0);
    int d = damage;
    packet.doInt(d);
    float i = intensity;
    packet.doFloat(i);
    // A writer is done here. A reader checks the values before storing any of them.
    if (packet.bWriting)
        return;
    // A non-finite float fails the whole packet and leaves every field as it was.
    if (!std::isfinite(values[0]) || !std::isfinite(values[1]) || !std::isfinite(i)) {
        packet.fail();
        return;
    }
    angleOffset = values[0];
    spread = values[1];
    bActive = (bits & 1) != 0;
    damage = d;
    intensity = i;
}
