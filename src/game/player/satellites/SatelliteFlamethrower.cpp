/*
 * Satellite weapon 1, the Barbequer. local_fire launches a flame puff at the aim angle plus
 * weave(weaveCounter), kicks the recoil and then advances the counter. The counter is replicated
 * and is reset by local_setShotsFired, so each machine picks the same weave for the same shot.
 * Firing started and stopped switch `burning` and the looping sound. While `burning` is set, tick
 * steps the nozzle frames and drops smoke; it places the gauge on every tick.
 */
#include "game/player/satellites/SatelliteFlamethrower.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "engine/present/ParticleGroup.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/EffectMath.h"
#include "game/objects/effects/ParticleBursts.h"
#include "game/player/PlayerInfo.h"
#include "game/player/hostile/BulletFlamethrower.h"
#include "game/player/satellites/SatelliteSupport.h"
#include "game/player/weapons/BulletRules.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(SatelliteFlamethrower, SatelliteWeapon, classIdOf(L"SatelliteFlamethrower"))

SatelliteFlamethrower::SatelliteFlamethrower()
{
    type = 1;
    spinUpTime = 0.25;
    repeatInterval = 0.095;
    ammo = 100;
    bodySprite = sheetOrNull(L"satelliteFlamethrower");
    showFrame(bodySprite, 0);
    makeGauge(L"satelliteFlamethrowerAmmo");
    // Chosen once, at construction, so a later change of detail level does not affect a satellite
    // that already exists.
    smokeInterval = effectHighDetail() ? 0.025 : 0.05;
}

SatelliteFlamethrower::~SatelliteFlamethrower() = default;

float SatelliteFlamethrower::weave(int32_t n)
{
    // For example, shot 0 turns by 0.05 rad and shot 3 by 0.05·cos 3 ≈ -0.0495 rad, so the stream
    // swings to either side of the aim.
    return 0.05f * std::cos(static_cast<float>(n));
}

void SatelliteFlamethrower::local_setShotsFired(int used)
{
    SatelliteWeapon::local_setShotsFired(used);
    // Continuing from the used count keeps the weave sequence in step with the shots fired,
    // including after a join.
    weaveCounter = used;
}

void SatelliteFlamethrower::local_fire(const Vector3& at, float angle)
{
    SatelliteWeapon::local_fire(at, angle);
    if (OvxBase* layer = shotLayer()) {
        auto* owner = dynamic_cast<PlayerInfo*>(getPlayerOwnerObject());
        // Read before the counter advances below, so a shot uses the counter value it was fired
        // with.
        const float flight = angle + weave(weaveCounter);
        bullets::fire(new BulletFlamethrower, layer,
                      [&](BulletFlamethrower& puff) {
            puff.launch(owner, at, flight);
            // Flown from the next frame on every machine, whenever the
            // server fired in its frame.
            puff.holdFrame = ovx ? ovx->frameNumber : -1;
        });
    }
    // A light kick of 2 units per puff.
    setRecoil(-2.0f, 4.0f);
    // Increments in unsigned arithmetic and masks to 31 bits, so the counter stays non-negative;
    // 0x7FFFFFFF wraps to 0, not to a negative value.
    weaveCounter = static_cast<int32_t>((static_cast<uint32_t>(weaveCounter) + 1u) & 0x7FFFFFFFu);
    if (ClientOnlyBlock block; !block.bSkip)
        refreshGauge();
}

void SatelliteFlamethrower::local_onTriggerPressed()
{
    // This call is not wrapped in a ClientOnlyBlock, unlike the other firing hooks.
    playNamedSoundAt(L"satelliteFlamethrowerFire", position, -0.1f, 0.1f);
}

void SatelliteFlamethrower::local_onFiringStarted()
{
    ClientOnlyBlock block;
    if (block.bSkip)
        return;
    satellites::playOn(loopEmitter, L"satelliteFlamethrowerFireLoop", position);
    burning = true;
}

void SatelliteFlamethrower::local_onFiringStopped()
{
    ClientOnlyBlock block;
    if (block.bSkip)
        return;
    burning = false;
    satellites::fadeOut(loopEmitter, 0.5);
}

void SatelliteFlamethrower::tick(double time, double dt)
{
    SatelliteWeapon::tick(time, dt);
    ClientOnlyBlock block;
    if (block.bSkip)
        return;
    if (burning) {
        flameTimer += dt;
        // The timer resets to 0 rather than subtracting the delay, so leftover time is dropped. At
        // 60 ticks a second (dt ≈ 0.0167) the frame changes on every second tick.
        if (flameTimer >= flameFrameDelay) {
            flameTimer = 0.0;
            const int n = satellites::frameCount(bodySprite);
            // A sheet with no frames stays on frame 0, which also avoids a modulo by zero.
            flameFrame = n > 0 ? (flameFrame + 1) % n : 0;
            showFrame(bodySprite, flameFrame);
        }
        smokeTimer += dt;
        if (smokeTimer >= smokeInterval) {
            smokeTimer = 0.0;
            GameControllerFace* gc = currentGameController();
            OvxBase* back = gc ? gc->getLayer(GameControllerFace::LAYER_BACK) : nullptr;
            // Smoke needs both a back layer and the smoke sheet. It starts 20 units ahead along
            // the heading and follows the weave of the next shot.
            if (back && sheetOrNull(L"smoke"))
                back->addChild(createSmoke(new ParticleGroup, satellites::offsetPoint(position, heading, 20.0f, 0.0f),
                                           300.0f, 350.0f, heading + weave(weaveCounter), EFFECT_PI / 32.0f, 0.75f,
                                           1.25f, 1.0, 1.5));
        }
    }
    // Runs even when not burning, so the gauge and the sound pan follow a satellite that is
    // moving.
    placeGauge();
    loopEmitter.setPan(position);
}

void SatelliteFlamethrower::render()
{
    Satellite::render();
    renderGauge();
}

void SatelliteFlamethrower::netReplicate(Packet& packet)
{
    SatelliteWeapon::netReplicate(packet);
    int n = weaveCounter;
    // The same local value serves for writing and reading.
    packet.doInt(n);
    // On a write, or on a failed read, weaveCounter is left as it was.
    if (packet.bWriting || packet.bError)
        return;
    weaveCounter = static_cast<int32_t>(static_cast<uint32_t>(n) & 0x7FFFFFFFu);
}

void SatelliteFlamethrower::netPostReplicate()
{
    SatelliteWeapon::netPostReplicate();
    // Redraws the gauge after the replicated state arrives, so the ammo shown matches it.
    refreshGauge();
}
