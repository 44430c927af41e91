/*
 * launch rounds its values into a call, and every machine runs that call's local_launch, which
 * records the launch frame. In that frame tick runs only the base step. After that the rocket
 * moves, the server tests hits and off-screen removal, and clients animate it and drive the
 * exhaust. A hit clears the bullet layer and, for a player's rocket, spawns the shockwave on the
 * server. Clients also show rings, shake and sound. netReplicate and netPostReplicate give a copy
 * the same speed and launch-frame rule.
 */
#include "game/player/satellites/BulletRocket.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyPointer.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/present/Quad.h"
#include "engine/present/Texture.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/HigherClass.h"
#include "game/objects/MachineRole.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/ExhaustEmitter.h"
#include "game/objects/effects/ExpandingRing.h"
#include "game/player/PlayerInfo.h"
#include "game/player/hostile/HostileShot.h"
#include "game/player/hostile/ShockwaveEntry.h"
#include "game/player/satellites/SatelliteSupport.h"
#include "game/player/weapons/BulletRules.h"

#include <algorithm>
#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletRocket, DamageSource, classIdOf(L"BulletRocket"))

namespace {

// Owner, x, y, heading, speed as 16-bit floats; z arrives as 0.
class BulletRocketLaunchCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    BulletRocketLaunchCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &BulletRocket::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doPointer(owner);
        for (float* v : {&x, &y, &heading, &speed})
            p.doFloat(*v);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(
            new PropertyPointer(L"", 0, reinterpret_cast<OvxBase**>(&owner), &PlayerInfo::classRecord));
    }
    bool isAcceptable() const override
    {
        // A received call with any non-finite coordinate, heading or speed is refused before
        // execute can place the rocket.
        return RPC::isAcceptable() && std::isfinite(x) && std::isfinite(y) && std::isfinite(heading) &&
               std::isfinite(speed);
    }
    void execute() override
    {
        static_cast<BulletRocket*>(target)->local_launch(owner, Vector3(x, y, 0.0f), heading, speed);
    }
    PlayerInfo* owner = nullptr;
    float x = 0.0f, y = 0.0f, heading = 0.0f, speed = 0.0f;
};
OVX_DEFINE_CLASS_RAW_ID(BulletRocketLaunchCall, RPC, classIdOf(L"BulletRocketLaunchCall"))

constexpr uint32_t SHOCKWAVE_ID = classIdOf(L"Shockwave");

struct RingSpec {
    uint32_t colour;
    double rate; // life per second
};
// Each entry makes one ring, added in this order. A smaller rate spends its life more slowly, so
// the last ring lasts longest.
constexpr RingSpec RINGS[] = {{0xFFFFFF00u, 0.5}, {0xFFFF8000u, 0.375}, {0xFFFF0000u, 0.25}};

} // namespace

BulletRocket::BulletRocket()
{
    damage = 5000;
    damageKind = KIND_LASER;
    bDiesOnHit = true;
    bCountsAsShot = true;
    animation = sheetOrNull(L"satelliteRocket");
    if (Skin* first = satellites::frameOf(animation, 0))
        setQuad(first);
    // A random start phase keeps rockets fired together from animating in step.
    animationPhase = hostile::randomPhase();
}

BulletRocket::~BulletRocket() = default;

int BulletRocket::frameOf(float phase, int frames)
{
    if (frames <= 0)
        return 0;
    // Scales the phase into a frame index. Phase 0.6 with 4 frames gives 2. A phase of exactly 1
    // would give 4 and is clamped to 3. No frames gives 0.
    return std::clamp(static_cast<int>(static_cast<float>(frames) * phase), 0, frames - 1);
}

void BulletRocket::launch(PlayerInfo* owner, const Vector3& at, float heading_, float speed_)
{
    BulletRocketLaunchCall m;
    m.owner = owner;
    // The values are rounded to 16-bit floats here so the firer runs local_launch with the same
    // numbers the other machines receive.
    m.x = Packet::quantizeFloat(at.x);
    m.y = Packet::quantizeFloat(at.y);
    m.heading = Packet::quantizeFloat(heading_);
    m.speed = Packet::quantizeFloat(speed_);
    m.call(this);
}

void BulletRocket::local_launch(PlayerInfo* owner, const Vector3& at, float heading_, float speed_)
{
    onLaunch(owner);
    // Without an engine the frame is -1, which tick never matches, so the rocket moves from its
    // first tick.
    launchFrame = ovx ? ovx->frameNumber : -1;
    position = at;
    update();
    // setHeading fixes heading and the heading vector. The sprite is then turned to match and
    // updated again.
    setHeading(heading_);
    rotation.z = heading;
    update();
    speed = speed_;
}

void BulletRocket::tick(double time, double dt)
{
    // In the launch frame only the base tick runs. There is no move, hit test or animation, on any
    // machine.
    if (ovx && ovx->frameNumber == launchFrame) {
        DamageSource::tick(time, dt);
        return;
    }
    position = position + headingVector * static_cast<float>(speed * dt);
    update();
    // Checking bDead stops a rocket that already hit or was removed from hitting again.
    if (onServer() && !bDead) {
        GameControllerFace* gc = currentGameController();
        if (CollisionShape* shape = gc ? bullets::touchingShape(gc->crashTargets, position, RADIUS) : nullptr) {
            hit(shape);
            // Server code after the every-machine hit: the clients learn of
            // the wave by its spawn.
            if (getPlayerOwnerObject())
                leaveShockwave();
        }
        // When the server removes the rocket off screen, the method returns at once and skips the
        // client work and the base tick.
        if (!bHidden && !bDead && bullets::removeOffScreen(*this))
            return;
    }
    if (ClientOnlyBlock block; !block.bSkip) {
        // Wraps the phase into [0, 1). For example, 0.9 plus 4 × 0.05 gives 1.1, which becomes
        // 0.1. A jump to 2.4 is still 1.4 after one subtraction, so like NaN it falls to 0.
        animationPhase += static_cast<float>(ANIMATION_RATE * dt);
        if (animationPhase >= 1.0f)
            animationPhase -= 1.0f;
        if (animationPhase < 0.0f)
            animationPhase += 1.0f;
        if (!(animationPhase >= 0.0f && animationPhase < 1.0f))
            animationPhase = 0.0f;
        const int n = satellites::frameCount(animation);
        // The quad is swapped only when the frame index changes, which saves an update on most
        // ticks.
        if (Skin* skin = satellites::frameOf(animation, frameOf(animationPhase, n)); skin && skin != pSkin) {
            setQuad(skin);
            update();
        }
        // The exhaust exists only on clients that have ticked the rocket; render checks for it
        // before drawing.
        if (!exhaust) {
            exhaust = std::make_unique<ExhaustEmitter>();
            exhaust->width = 16.0f;
            exhaust->speed = 256.0f;
            exhaust->colour = 0xFFFF4000u;
        }
        // The exhaust sits 20 units behind the rocket's position and points backward, at heading
        // plus π.
        exhaust->position = satellites::offsetPoint(position, heading, -20.0f, 0.0f);
        exhaust->heading = heading + 3.1415927f;
        exhaust->tick(time, dt);
    }
    DamageSource::tick(time, dt);
}

void BulletRocket::appendTextures(std::vector<Texture*>& out)
{
    DamageSource::appendTextures(out);
    appendSheets(out, {animation});
    ExhaustEmitter::appendTextures(out); // the exhaust comes in its first tick
}

void BulletRocket::render()
{
    if (exhaust)
        exhaust->render();
    DamageSource::render();
}

void BulletRocket::local_hit(CollisionShape* shape, const Vector3& point)
{
    // The bullet layer's children are deleted right after the base hit on every machine, before
    // the client-only check.
    DamageSource::local_hit(shape, point);
    GameControllerFace* gc = currentGameController();
    if (OvxBase* shots = gc ? gc->getLayer(GameControllerFace::LAYER_BULLET) : nullptr)
        shots->netDeleteChildren();
    ClientOnlyBlock block;
    // Everything that follows needs the controller, for the shake, so without one nothing is
    // shown.
    if (block.bSkip || !gc)
        return;
    if (OvxBase* layer = gc->getEffectsLayer())
        if (auto* ring = dynamic_cast<Quad*>(satellites::frameOf(sheetOrNull(L"ringC"), 0)))
            for (const RingSpec& r : RINGS)
                layer->addChild(new ExpandingRing(ring, position, r.colour, WAVE_RADIUS, 0.5, r.rate));
    gc->shakeBackground(0.1f, 3.0f);
    playNamedSoundAt(L"explosionMissile", position, 0.0f, 0.25f);
}

void BulletRocket::leaveShockwave()
{
    GameControllerFace* gc = currentGameController();
    OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_PLAYER_SHOT) : nullptr;
    if (!layer)
        return;
    // If no entry is made, no wave exists and nothing gets registered.
    auto made = createHigher<ShockwaveEntry>(SHOCKWAVE_ID, nullptr);
    if (!made.entry)
        return;
    // The wave is registered first, then built with the owner, the rocket's position and the wave
    // constants, and only then handed to the player-shot layer.
    bullets::registerBullet(made.object);
    made.entry->construct(getPlayerOwnerObject(), position, WAVE_RADIUS, WAVE_START_DAMAGE, WAVE_END_DAMAGE,
                          KIND_LASER, WAVE_RATE);
    bullets::finishFiring(made.object, layer);
}

void BulletRocket::netPostReplicate()
{
    DamageSource::netPostReplicate();
    // A copy takes the frame it holds as its launch frame, so it skips moving in that frame as the
    // original did.
    launchFrame = frameHeldByCopy();
}

void BulletRocket::netReplicate(Packet& packet)
{
    DamageSource::netReplicate(packet);
    // The speed follows the base part, and both directions of the packet must keep this order.
    hostile::replicateSpeed(packet, speed);
}
