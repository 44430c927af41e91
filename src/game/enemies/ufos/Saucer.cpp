/*
 * Runs the falling empty saucer. The server creates it with a construct call that every machine
 * turns into the same position, heading and velocity through local_construct, and netReplicate
 * adds only the velocity to Enemy's part. Each tick applies gravity and spin everywhere and lets
 * the server remove the saucer once unseen. On clients each tick also animates the sheet and drops
 * smoke puffs.
 */
#include "game/enemies/ufos/Saucer.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Packet.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/present/ParticleGroup.h"
#include "game/enemies/pickups/PickupRules.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MachineRole.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/EffectMath.h"
#include "game/objects/effects/ParticleBursts.h"

#include <algorithm>
#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_ID(Saucer, Enemy, classIdOf(L"Saucer"))

namespace {

constexpr float TWO_PI = 6.2831855f;
constexpr float ANIMATION_RATE = 8.0f; // cycles per second
constexpr uint32_t TRAIL_COLOUR = 0x80404040u;
constexpr uint32_t DEATH_SMOKE_COLOUR = 0xff00ff00u;

// x, y, rotation, velocity x, y: 16-bit floats (z is not carried).
class SaucerConstructCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    SaucerConstructCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Saucer::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doFloat(x);
        p.doFloat(y);
        p.doFloat(angle);
        p.doFloat(vx);
        p.doFloat(vy);
    }
    bool isAcceptable() const override
    {
        return RPC::isAcceptable() && std::isfinite(x) && std::isfinite(y) && std::isfinite(angle) &&
               std::isfinite(vx) && std::isfinite(vy);
    }
    void execute() override
    {
        static_cast<Saucer*>(target)->local_construct(Vector3(x, y, 0.0f), angle, Vector3(vx, vy, 0.0f));
    }
    float x = 0.0f, y = 0.0f, angle = 0.0f, vx = 0.0f, vy = 0.0f;
};
OVX_DEFINE_CLASS(SaucerConstructCall, RPC)

} // namespace

// Scores its health constant in points. The animation phase starts at a point from the private
// generator, not the replicated one.
Saucer::Saucer()
{
    basePoints = HEALTH;
    saucerSheet = sheetOrNull(L"ufoSaucer");
    animPhase = privateRandomFraction();
    if (Skin* first = pickups::frameOf(saucerSheet, 0))
        setQuad(first);
}

// Each float is kept as the message carries it, so the server builds the same saucer as the
// clients.
void Saucer::construct(const Vector3& at, float newRotation, const Vector3& newVelocity)
{
    SaucerConstructCall m;
    m.x = wireFloat(m, at.x);
    m.y = wireFloat(m, at.y);
    m.angle = wireFloat(m, newRotation);
    m.vx = wireFloat(m, newVelocity.x);
    m.vy = wireFloat(m, newVelocity.y);
    m.call(this);
}

void Saucer::local_construct(const Vector3& at, float newRotation, const Vector3& newVelocity)
{
    Enemy::local_init();
    position = at;
    setHeading(newRotation);
    rotation = Vector3(0.0f, 0.0f, newRotation);
    update();
    velocity = newVelocity;
    setHealth(HEALTH, -1);
    // Two circles of radius 18, fifteen units left and right of the centre.
    addShape(Vector3(-15.0f, 0.0f, 0.0f), 18.0f);
    addShape(Vector3(15.0f, 0.0f, 0.0f), 18.0f);
}

void Saucer::netReplicate(Packet& packet)
{
    Enemy::netReplicate(packet);
    pickups::replicateXY(packet, velocity);
}

void Saucer::tick(double time, double dt)
{
    const float step = static_cast<float>(dt);
    // After 0.5 seconds, a saucer thrown upward at 100 moves at 100 - 128 = -28.
    velocity.y -= GRAVITY * step;
    position = position + velocity * step;
    // Turns further the way it already leans: a positive rotation grows at 6 rad/s, while zero or
    // negative shrinks.
    rotation.z += rotation.z > 0.0f ? SPIN * step : -SPIN * step;
    update();
    if (ServerOnlyBlock block; !block.bSkip) {
        refreshVisibility();
        // The server removes the saucer in the first tick it is not visible and skips Enemy's
        // tick.
        if (!bVisible) {
            bDead = true;
            return;
        }
    }
    if (ClientOnlyBlock block; !block.bSkip) {
        animPhase += step * ANIMATION_RATE;
        // Keeps the phase in 0 to 1; at 8 cycles per second and dt 0.05 it advances 0.4.
        animPhase -= std::floor(animPhase);
        if (const int n = pickups::frameCount(saucerSheet); n > 0) {
            // Phase times frame count, clamped to the last frame: with 4 frames, phase 0.99 gives
            // frame 3.
            const int f = std::min(static_cast<int>(animPhase * static_cast<float>(n)), n - 1);
            if (Skin* frame = pickups::frameOf(saucerSheet, f); frame && pSkin != frame)
                setQuad(frame);
        }
        GameControllerFace* gc = currentGameController();
        OvxBase* back = gc ? gc->getLayer(GameControllerFace::LAYER_BACK) : nullptr;
        Texture* smoke = sheetOrNull(L"smoke");
        if (effectHighDetail() && back && pickups::frameCount(smoke) > 0) {
            smokeTimer += dt;
            if (smokeTimer >= smokeInterval) {
                // Reset to zero rather than reduced by the interval, so there is at most one puff
                // per tick and never less than 0.05 seconds between puffs.
                smokeTimer = 0.0;
                back->addChild(new ParticleGroup(1, position, 10.0f, 0.0f, 0.0f, TWO_PI, 1.0f, 2.0f, TRAIL_COLOUR,
                                                 smoke, 1.0 / 2.0, 1.0 / 1.0));
            }
        }
    }
    Enemy::tick(time, dt);
}

void Saucer::local_onHit(GameObject* source, const Vector3& hitPosition, bool bKilled)
{
    Enemy::local_onHit(source, hitPosition, bKilled);
    // Non-killing hits ricochet on clients.
    if (ClientOnlyBlock block; !block.bSkip && !bKilled)
        playGroupSoundAt(L"ricochets", hitPosition, -0.25f, 0.25f);
}

void Saucer::local_onKilled(GameObject* killer)
{
    Enemy::local_onKilled(killer);
    ClientOnlyBlock block;
    if (block.bSkip)
        return;
    GameControllerFace* gc = currentGameController();
    OvxBase* layer = gc ? gc->getLayer(GameControllerFace::LAYER_EFFECT) : nullptr;
    const float s = scale.x;
    // Sparks and smoke need high detail and an effect layer; the explosion sound plays on clients
    // regardless.
    if (layer && effectHighDetail()) {
        if (Skin* spark = skinOrNull(L"sparkB:2"))
            layer->addChild(createSpriteBurst(new ParticleGroup, spark, 5, position, 0.0f, TWO_PI, 50.0f * s,
                                              300.0f * s, 0.5f, 1.0f, 4.0));
        if (Texture* smoke = sheetOrNull(L"smoke"); pickups::frameCount(smoke) > 0)
            layer->addChild(new ParticleGroup(8, position, 10.0f * s, 75.0f * s, 0.0f, TWO_PI, 0.75f * s, 1.5f * s,
                                              DEATH_SMOKE_COLOUR, smoke, 1.0 / 2.0, 1.0 / 1.5));
    }
    playNamedSoundAt(L"explosionMedium", position, 0.0f, 0.0f);
}
