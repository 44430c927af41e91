/*
 * A free satellite drifts and bounces off the play field's edges through server-sent motion calls.
 * Its lifetime counts down on the server, it glows on clients, and it vanishes with a client ring,
 * flash and beep. A docked satellite follows an approach from where it was caught to its dock,
 * offset along the ship's heading by recoil. Each change of place, dock, recoil or vanishing goes
 * through a call carrying rounded values, and its local_ body runs on every machine. motionFrame,
 * set by spawn and setMotion, keeps the frame in which a motion arrives from moving it again.
 * netReplicate sends state, dock, approach and drift, and checks them before storing.
 */
#include "game/player/satellites/Satellite.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Ovx.h"
#include "engine/core/Logger.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/Packet.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyPointer.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "engine/present/FlashSprite.h"
#include "engine/present/Quad.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MachineRole.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/EffectMath.h"
#include "game/objects/effects/ExpandingRing.h"
#include "game/objects/glow/CoronaGlow.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/satellites/Dock.h"
#include "game/player/satellites/SatelliteFlamethrower.h"
#include "game/player/satellites/SatelliteFluGun.h"
#include "game/player/satellites/SatelliteMicrogun.h"
#include "game/player/satellites/SatelliteRocket.h"
#include "game/player/satellites/SatelliteSupport.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(Satellite, GameObject, classIdOf(L"Satellite"))

namespace {

constexpr float TWO_PI = 6.2831855f;
constexpr float GLOW_SCALE = 0.4f;
constexpr double GLOW_PULSE = 2.0;
constexpr float VANISH_RING_RADIUS = 100.0f;

class SatelliteCall : public RPC {
public:
    SatelliteCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Satellite::classRecord; }
    Satellite* satellite() const { return static_cast<Satellite*>(target); }
};

// x, y as 16-bit floats; z arrives as 0.
class SatelliteSpawnCall : public SatelliteCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doFloat(x);
        p.doFloat(y);
    }
    bool isAcceptable() const override { return RPC::isAcceptable() && std::isfinite(x) && std::isfinite(y); }
    void execute() override { satellite()->local_spawn(Vector3(x, y, 0.0f)); }
    float x = 0.0f;
    float y = 0.0f;
};
OVX_DEFINE_CLASS_RAW_ID(SatelliteSpawnCall, RPC, classIdOf(L"SatelliteSpawnCall"))

// The dock, null allowed.
class SatelliteInstallCall : public SatelliteCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doPointer(dock);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyPointer(L"", 0, reinterpret_cast<OvxBase**>(&dock), &Dock::classRecord));
    }
    void execute() override { satellite()->local_install(dock); }
    Dock* dock = nullptr;
};
OVX_DEFINE_CLASS_RAW_ID(SatelliteInstallCall, RPC, classIdOf(L"SatelliteInstallCall"))

// Position x, y and drift x, y as 16-bit floats; both z arrive as 0.
class SatelliteMotionCall : public SatelliteCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        for (float* v : {&x, &y, &vx, &vy})
            p.doFloat(*v);
    }
    bool isAcceptable() const override
    {
        return RPC::isAcceptable() && std::isfinite(x) && std::isfinite(y) && std::isfinite(vx) && std::isfinite(vy);
    }
    void execute() override { satellite()->local_setMotion(Vector3(x, y, 0.0f), Vector3(vx, vy, 0.0f)); }
    float x = 0.0f, y = 0.0f, vx = 0.0f, vy = 0.0f;
};
OVX_DEFINE_CLASS_RAW_ID(SatelliteMotionCall, RPC, classIdOf(L"SatelliteMotionCall"))

class SatelliteRecoilCall : public SatelliteCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doFloat(value);
        p.doFloat(rate);
    }
    bool isAcceptable() const override
    {
        return RPC::isAcceptable() && std::isfinite(value) && std::isfinite(rate);
    }
    void execute() override { satellite()->local_setRecoil(value, rate); }
    float value = 0.0f;
    float rate = 0.0f;
};
OVX_DEFINE_CLASS_RAW_ID(SatelliteRecoilCall, RPC, classIdOf(L"SatelliteRecoilCall"))

class SatelliteVanishCall : public SatelliteCall {
    OVX_DECLARE_CLASS();

public:
    void execute() override { satellite()->local_vanish(); }
};
OVX_DEFINE_CLASS_RAW_ID(SatelliteVanishCall, RPC, classIdOf(L"SatelliteVanishCall"))

} // namespace

Satellite::Satellite()
{
    // Recoil starts at rest; the approach is set only when a dock is installed.
    recoil.value = recoil.from = recoil.to = 0.0f;
}

Satellite::~Satellite() = default;

Satellite* Satellite::createByType(int type)
{
    switch (type) {
    // Types 0 to 3 map to the four weapons; any other type fails.
    case 0: return new SatelliteMicrogun;
    case 1: return new SatelliteFlamethrower;
    case 2: return new SatelliteFluGun;
    case 3: return new SatelliteRocket;
    default: break;
    }
    OVX_FAIL(L"Unknown Satellite type.");
}

Satellite* Satellite::drop(int type, const Vector3& at)
{
    GameControllerFace* gc = currentGameController();
    OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_SATELLITE) : nullptr;
    NetRole* role = NetRole::getCurrent();
    // Without a satellite layer or a network role nothing is made, and null is returned.
    if (!layer || !role)
        return nullptr;
    Satellite* s = createByType(type);
    // The satellite is registered before spawn's call names it. Post-replicate and post-spawn then
    // run before it joins the layer.
    role->registerObject(s, 0);
    s->spawn(at);
    s->netPostReplicateAll();
    s->netPostSpawnAll();
    layer->netAddChild(s);
    return s;
}

Dock* Satellite::getDock() const
{
    return static_cast<Dock*>(dock.target);
}

PlayerObject* Satellite::ownerShip() const
{
    auto* player = dynamic_cast<PlayerInfo*>(getPlayerOwnerObject());
    return player ? player->getShip() : nullptr;
}

void Satellite::spawn(const Vector3& at)
{
    SatelliteSpawnCall m;
    m.x = Packet::quantizeFloat(at.x);
    m.y = Packet::quantizeFloat(at.y);
    m.call(this);
}

void Satellite::local_spawn(const Vector3& at)
{
    position = at;
    update();
    // Marks this frame so that floatOn does not also move the satellite in it.
    motionFrame = ovx ? ovx->frameNumber : -1;
    // The shared net generator yields the same draws everywhere only if each machine draws in the
    // same order, so the angle is drawn before the speed.
    NetRandom& random = NetRole::getCurrent()->netRandom;
    // Direction first, then speed, on every machine alike.
    const float a = random.getF(TWO_PI);
    // Speed is MIN_SPEED plus a draw scaled by SPEED_RANGE, and the velocity points along angle a.
    const float s = random.getF(SPEED_RANGE) + MIN_SPEED;
    velocity = Vector3(s * std::cos(a), s * std::sin(a), 0.0f);
}

void Satellite::install(Dock* d)
{
    SatelliteInstallCall m;
    m.dock = d;
    m.call(this);
}

void Satellite::local_install(Dock* d)
{
    dock.set(d);
    if (!d) {
        // On undocking, only the server picks the new drift, using its private generator, and
        // spreads it to every machine through setMotion.
        if (ServerOnlyBlock block; !block.bSkip) {
            PlayerObject* ship = ownerShip();
            const Vector3 from = ship ? ship->position : position;
            const float r1 = privateRandomFraction();
            const float r2 = privateRandomFraction();
            // The drift points away from the ship, turned by r1 × π/8 − π/16. An r1 of 0 gives
            // −π/16, 0.5 gives no turn, and 1 gives +π/16. Without a ship, from equals position,
            // so atan2(0, 0) is 0 and the base direction is +x.
            const float angle = std::atan2(position.y - from.y, position.x - from.x) + r1 * 3.1415927f / 8.0f -
                                3.1415927f / 16.0f;
            const float speed = r2 * SPEED_RANGE + MIN_SPEED;
            setMotion(position, Vector3(speed * std::cos(angle), speed * std::sin(angle), 0.0f));
        }
        // Every machine restarts the lifetime and clears the owner.
        lifetime = LIFETIME;
        local_setPlayerOwner(nullptr);
        return;
    }
    // A docked satellite takes the dock's player as its owner. The approach starts where it
    // floated, and rideDock fills in its end each tick.
    local_setPlayerOwner(d->getPlayer());
    dockApproach.value = dockApproach.from = position;
    dockApproach.to = Vector3();
    dockApproach.t = 0.0f;
    playNamedSoundAt(L"satelliteInstall", position, 0.0f, 0.0f);
}

void Satellite::setMotion(const Vector3& at, const Vector3& drift)
{
    SatelliteMotionCall m;
    m.x = Packet::quantizeFloat(at.x);
    m.y = Packet::quantizeFloat(at.y);
    m.vx = Packet::quantizeFloat(drift.x);
    m.vy = Packet::quantizeFloat(drift.y);
    m.call(this);
}

void Satellite::local_setMotion(const Vector3& at, const Vector3& drift)
{
    position = Vector3(at.x, at.y, 0.0f);
    update();
    velocity = Vector3(drift.x, drift.y, 0.0f);
    // As in local_spawn, this keeps floatOn from adding this tick's drift to the position just
    // set.
    motionFrame = ovx ? ovx->frameNumber : -1;
}

void Satellite::setRecoil(float value, float rate)
{
    SatelliteRecoilCall m;
    m.value = Packet::quantizeFloat(value);
    m.rate = Packet::quantizeFloat(rate);
    m.call(this);
}

void Satellite::local_setRecoil(float value, float rate)
{
    // Recoil restarts from the given value and runs toward 0 at the given rate.
    recoil.rate = rate;
    recoil.value = recoil.from = value;
    recoil.to = 0.0f;
    recoil.t = 0.0f;
}

void Satellite::vanish()
{
    SatelliteVanishCall m;
    m.call(this);
}

void Satellite::local_vanish()
{
    // Client-only: the server returns at once.
    ClientOnlyBlock block;
    if (block.bSkip)
        return;
    GameControllerFace* gc = currentGameController();
    if (OvxBase* layer = gc ? gc->getEffectsLayer() : nullptr) {
        // The ring appears only at High detail, and the flash needs the flareSmall sheet; the beep
        // plays on every client.
        if (effectHighDetail())
            if (auto* ring = dynamic_cast<Quad*>(satellites::frameOf(sheetOrNull(L"ringC"), 0)))
                layer->addChild(new ExpandingRing(ring, position, COLOUR, VANISH_RING_RADIUS, 0.5, 2.0));
        if (sheetOrNull(L"flareSmall"))
            layer->addChild(new FlashSprite(position, COLOUR, 2.0, 2.0f));
    }
    playNamedSoundAt(L"negativeBeep", position, 0.0f, 0.0f);
}

void Satellite::tick(double time, double dt)
{
    GameObject::tick(time, dt);
    // Heading follows the scroll direction when there is a controller, otherwise it keeps its last
    // value, and the sprite turns with it.
    if (GameControllerFace* gc = currentGameController())
        setHeading(gc->scrollDirection);
    rotation.z = heading;
    update();
    // Whether a dock is set decides which single mode runs this tick.
    if (dock.target)
        rideDock(time, dt);
    else
        floatOn(time, dt);
}

void Satellite::floatOn(double time, double dt)
{
    // There is no move in the frame a motion was set. Without an engine the satellite always
    // moves.
    if (!ovx || ovx->frameNumber != motionFrame) {
        position = position + velocity * static_cast<float>(dt);
        update();
    }
    GameControllerFace* gc = currentGameController();
    if (onServer() && !bDead) {
        if (gc) {
            const PlayfieldRect& f = gc->playfield;
            Vector3 v = velocity;
            // Velocity flips only when the satellite is past an edge and still heading outward.
            // For example, x below left with v.x −30 becomes 30; a satellite already turning back
            // is left alone.
            if (position.x < f.left && v.x < 0.0f)
                v.x = std::fabs(v.x);
            if (position.x > f.right && v.x > 0.0f)
                v.x = -std::fabs(v.x);
            if (position.y > f.top && v.y > 0.0f)
                v.y = -std::fabs(v.y);
            if (position.y < f.bottom && v.y < 0.0f)
                v.y = std::fabs(v.y);
            // A call goes out only when a component flipped, not on every tick.
            if (v.x != velocity.x || v.y != velocity.y)
                setMotion(position, v);
        }
        // Only the server counts down. vanish's call goes out before bDead so that clients still
        // show the effects.
        lifetime -= dt;
        if (lifetime < 0.0) {
            vanish();
            bDead = true;
        }
    }
    if (ClientOnlyBlock block; !block.bSkip) {
        // The glow is made on the first client tick if its sheet exists; otherwise it stays null.
        if (!glow)
            if (auto* source = dynamic_cast<Quad*>(satellites::frameOf(sheetOrNull(L"godcorona1"), 0))) {
                glow = std::make_unique<CoronaGlow>(source, GLOW_PULSE, 0.0f);
                glow->color = COLOUR;
                glow->setScaleUniform(GLOW_SCALE);
            }
        if (glow)
            glow->tick(time, dt);
    }
}

void Satellite::rideDock(double time, double dt)
{
    recoil.tick(time, dt);
    Dock* d = getDock();
    // The approach's end follows the dock each tick, so it chases a dock that moves with the ship.
    dockApproach.to = d->position;
    dockApproach.tick(time, dt);
    PlayerObject* ship = ownerShip();
    const Vector3 along = ship ? ship->headingVector : headingVector;
    // Recoil offsets along the ship's heading, or along the satellite's own heading without a
    // ship. For example, a value of −5 with heading (1, 0) places it 5 units behind the approach
    // point.
    position = dockApproach.value + along * recoil.value;
    update();
}

void Satellite::appendTextures(std::vector<Texture*>& out)
{
    GameObject::appendTextures(out);
    // The glow's, made in its first tick.
    appendSheets(out, {sheetOrNull(L"godcorona1")});
    appendParts(out, {glow.get()});
}

void Satellite::render()
{
    // The glow is drawn only while floating, and it is moved to the satellite's position first.
    if (glow && !dock.target) {
        glow->position = position;
        glow->update();
        glow->render();
    }
    GameObject::render();
}

void Satellite::netReplicate(Packet& packet)
{
    GameObject::netReplicate(packet);
    int s = state;
    packet.doInt(s);
    // timeInState travels as a float.
    float inState = static_cast<float>(timeInState);
    packet.doFloat(inState);
    Dock* d = getDock();
    packet.doPointer(d);
    // Only the approach's from, to and t are sent; its current value is not.
    float approach[5] = {dockApproach.from.x, dockApproach.from.y, dockApproach.to.x, dockApproach.to.y,
                         dockApproach.t};
    for (float& v : approach)
        packet.doFloat(v);
    float vx = velocity.x;
    float vy = velocity.y;
    packet.doFloat(vx);
    packet.doFloat(vy);
    // Writing, or a read that has already failed, leaves the satellite unchanged.
    if (packet.bWriting || packet.bError)
        return;
    // Non-finite time or drift, or an approach that acceptReplicated refuses, fails the packet
    // before anything is stored.
    if (!std::isfinite(inState) || !std::isfinite(vx) || !std::isfinite(vy) ||
        !dockApproach.acceptReplicated(approach[0], approach[1], approach[2], approach[3], approach[4])) {
        packet.fail();
        return;
    }
    // State, dock and drift are stored only after every check has passed.
    state = s;
    timeInState = inState;
    dock.set(d);
    velocity = Vector3(vx, vy, 0.0f);
}
