/*
 * Satellite weapon 2, the Bird-Flu Gun: 15 glops with no spin-up. local_fire launches a glop 20
 * units ahead of the given point at GLOP_SPEED and kicks an 8-unit recoil. Where the block does
 * not skip, it also redraws the gauge and plays the shot sound. Firing started and stopped turn
 * `pulsing` and the looping sound on and off, and tick turns pulsePhase into a body frame.
 */
#include "game/player/satellites/SatelliteFluGun.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Ovx.h"
#include "engine/core/RuntimeClass.h"
#include "game/objects/NamedResources.h"
#include "game/objects/ObjectSounds.h"
#include "game/player/PlayerInfo.h"
#include "game/player/hostile/BulletFluGlop.h"
#include "game/player/satellites/SatelliteSupport.h"
#include "game/player/weapons/BulletRules.h"

#include <algorithm>
#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(SatelliteFluGun, SatelliteWeapon, classIdOf(L"SatelliteFluGun"))

SatelliteFluGun::SatelliteFluGun()
{
    type = 2;
    spinUpTime = 0.0;
    restartGap = 0.35;
    repeatInterval = 1.0;
    ammo = 15;
    bodySprite = sheetOrNull(L"satelliteFlugun");
    showFrame(bodySprite, 0);
    makeGauge(L"satelliteFlugunAmmo");
}

SatelliteFluGun::~SatelliteFluGun() = default;

void SatelliteFluGun::local_fire(const Vector3& at, float angle)
{
    SatelliteWeapon::local_fire(at, angle);
    if (OvxBase* layer = shotLayer()) {
        auto* owner = dynamic_cast<PlayerInfo*>(getPlayerOwnerObject());
        // The glop starts 20 units ahead of the given point, along the aim and with no sideways
        // offset.
        const Vector3 muzzle = satellites::offsetPoint(at, angle, 20.0f, 0.0f);
        bullets::fire(new BulletFluGlop, layer,
                      [&](BulletFluGlop& glop) {
            glop.launch(owner, muzzle, angle, GLOP_SPEED);
            // Flown from the next frame on every machine, whenever the
            // server fired in its frame.
            glop.holdFrame = ovx ? ovx->frameNumber : -1;
        });
    }
    // A heavy 8-unit kick that eases back at rate 2, slower than the other guns.
    setRecoil(-8.0f, 2.0f);
    if (ClientOnlyBlock block; !block.bSkip) {
        refreshGauge();
        playNamedSoundAt(L"satelliteFluGunFire", at, -0.25f, 0.25f);
    }
}

void SatelliteFluGun::local_onFiringStarted()
{
    ClientOnlyBlock block;
    if (block.bSkip)
        return;
    satellites::playOn(loopEmitter, L"satelliteFluGunFireLoop", position);
    pulsing = 1;
}

void SatelliteFluGun::local_onFiringStopped()
{
    ClientOnlyBlock block;
    if (block.bSkip)
        return;
    pulsing = 0;
    satellites::fadeOut(loopEmitter, 0.25);
}

void SatelliteFluGun::tick(double time, double dt)
{
    SatelliteWeapon::tick(time, dt);
    ClientOnlyBlock block;
    if (block.bSkip)
        return;
    pulsePhase += static_cast<float>(dt);
    // While pulsing, the phase wraps once a second. When not pulsing it stops at 1, which gives p
    // = 0 and so frame 0, the resting body.
    pulsePhase = pulsing ? std::fmod(pulsePhase, 1.0f) : std::min(pulsePhase, 1.0f);
    const float p = pulsePhase < 0.5f ? pulsePhase : 1.0f - pulsePhase;
    const int n = satellites::frameCount(bodySprite);
    // The frame rises and falls in a triangle. With 8 frames, phase 0.3 gives p = 0.3 and
    // floor(4.8) = frame 4. Phase 0.5 gives floor(8) = 8, which is capped to frame 7.
    if (n > 0)
        showFrame(bodySprite, std::min(static_cast<int>(std::floor(static_cast<float>(n) * 2.0f * p)), n - 1));
    placeGauge();
    loopEmitter.setPan(position);
}

void SatelliteFluGun::render()
{
    Satellite::render();
    renderGauge();
}

void SatelliteFluGun::netPostReplicate()
{
    SatelliteWeapon::netPostReplicate();
    refreshGauge();
}
