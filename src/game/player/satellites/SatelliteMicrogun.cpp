/*
 * Satellite weapon 0, the Microgun. local_fire picks a barrel place from shotCounter, launches a
 * streak and kicks the recoil, then advances the counter. Where the block does not skip, it also
 * redraws the gauge, lights the muzzle flash and sometimes throws sparks. Trigger press and
 * release, together with firing started and stopped, move `spin` through its states and set where
 * barrelDelay eases to. tick uses barrelDelay to pace the barrel frames and fades the flash.
 * shotCounter is replicated and reset by local_setShotsFired, so each machine fires from the same
 * barrel.
 */
#include "game/player/satellites/SatelliteMicrogun.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Logger.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/SystemUtils.h"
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
#include "game/player/hostile/HostileShot.h"
#include "game/player/satellites/BulletMicrogun.h"
#include "game/player/satellites/SatelliteSupport.h"
#include "game/player/weapons/BulletRules.h"

#include <algorithm>
#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(SatelliteMicrogun, SatelliteWeapon, classIdOf(L"SatelliteMicrogun"))

namespace {
// The per-frame delay the barrels ease toward while spinning up (full speed) and while running
// down.
constexpr double FULL_SPEED_DELAY = 0.025; // seconds per barrel frame
constexpr double RUN_DOWN_DELAY = 0.1;
constexpr float MUZZLE_FORWARD = 10.0f;
constexpr float FLASH_FORWARD = 20.0f;
constexpr float BARREL_SPACING = 4.0f;
} // namespace

SatelliteMicrogun::SatelliteMicrogun()
{
    type = 0;
    spinUpTime = 0.75;
    repeatInterval = 0.095;
    ammo = 125;
    bodySprite = sheetOrNull(L"satelliteMicrogun");
    showFrame(bodySprite, 0);
    makeGauge(L"satelliteMicrogunAmmo");
    muzzleFlash = std::make_unique<Renderable>();
    muzzleFlash->bSkipVisibility = true;
    muzzleFlash->setQuad(skinOrNull(L"satelliteMicrogunMuzzle:0"));
    // Starts settled at full speed (t = 1), so the easing is at rest until a trigger press or a
    // firing stop sets a new target.
    barrelDelay.value = barrelDelay.from = barrelDelay.to = static_cast<float>(FULL_SPEED_DELAY);
    barrelDelay.t = 1.0f;
}

SatelliteMicrogun::~SatelliteMicrogun() = default;

int SatelliteMicrogun::barrelOf(int32_t counter)
{
    static constexpr int BARRELS[4] = {-1, 0, 1, 0};
    // The unsigned cast keeps the index between 0 and 3 even for a negative counter. For example,
    // counter 5 gives 5 % 4 = 1, which is barrel 0.
    return BARRELS[static_cast<uint32_t>(counter) % 4u];
}

void SatelliteMicrogun::local_setShotsFired(int used)
{
    SatelliteWeapon::local_setShotsFired(used);
    shotCounter = used;
}

void SatelliteMicrogun::local_fire(const Vector3& at, float angle)
{
    SatelliteWeapon::local_fire(at, angle);
    const int b = barrelOf(shotCounter);
    // Gives sideways offsets of -4, 0, +4 and 0 units.
    const float side = BARREL_SPACING * static_cast<float>(b);
    if (OvxBase* layer = shotLayer()) {
        auto* owner = dynamic_cast<PlayerInfo*>(getPlayerOwnerObject());
        const Vector3 muzzle = satellites::offsetPoint(at, angle, MUZZLE_FORWARD, side);
        bullets::fire(new BulletMicrogun, layer,
                      [&](BulletMicrogun& bullet) { bullet.launch(owner, muzzle, angle, MUZZLE_SPEED); });
    }
    setRecoil(-8.0f, 4.0f);
    // Increments in unsigned arithmetic and masks to 31 bits, so 0x7FFFFFFF wraps to 0 instead of
    // going negative.
    shotCounter = static_cast<int32_t>((static_cast<uint32_t>(shotCounter) + 1u) & 0x7FFFFFFFu);
    ClientOnlyBlock block;
    if (block.bSkip)
        return;
    refreshGauge();
    // Placed in the satellite's own frame. tick then sets its postMatrix to worldMatrix so the
    // flash follows the body.
    muzzleFlash->position = Vector3(FLASH_FORWARD, side, 0.0f);
    muzzleFlash->update();
    // The strength comes from the private random source, so it can differ from machine to machine.
    // It is cosmetic only: a value from 0.75 to 1.25 that eases to 0.
    const float v = 0.75f + 0.5f * privateRandomFraction();
    flash.value = flash.from = v;
    flash.to = 0.0f;
    flash.t = 0.0f;
    // Sparks appear only at High detail and only when effectDraw() is a multiple of 10.
    if (!effectHighDetail() || effectDraw() % 10 != 0)
        return;
    GameControllerFace* gc = currentGameController();
    OvxBase* back = gc ? gc->getLayer(GameControllerFace::LAYER_BACK) : nullptr;
    if (Skin* spark = skinOrNull(L"sparkB:0"); spark && back)
        back->addChild(createSpriteBurst(new ParticleGroup, spark, 1,
                                         satellites::offsetPoint(at, angle, FLASH_FORWARD, side), angle,
                                         EFFECT_PI / 4.0f, 50.0f, 100.0f, 0.5f, 1.0f, 8.0));
}

void SatelliteMicrogun::local_onTriggerPressed()
{
    ClientOnlyBlock block;
    if (block.bSkip)
        return;
    spin = SPINNING_UP;
    satellites::playOn(spinEmitter, L"satelliteMicrogunSpinUp", position);
    // Easing starts from the current delay, so a gun that is still running down speeds up from
    // where it is instead of jumping to full speed.
    barrelDelay.from = barrelDelay.value;
    barrelDelay.to = static_cast<float>(FULL_SPEED_DELAY);
    barrelDelay.t = 0.0f;
}

void SatelliteMicrogun::local_onTriggerReleased()
{
    ClientOnlyBlock block;
    if (block.bSkip)
        return;
    spin = STILL;
    satellites::fadeOut(spinEmitter, 0.25);
}

void SatelliteMicrogun::local_onFiringStarted()
{
    ClientOnlyBlock block;
    if (block.bSkip)
        return;
    satellites::playOn(loopEmitter, L"satelliteMicrogunFireLoop", position);
    spin = FIRING;
}

void SatelliteMicrogun::local_onFiringStopped()
{
    ClientOnlyBlock block;
    if (block.bSkip)
        return;
    // Eases toward the slower RUN_DOWN_DELAY. tick moves to STILL once that easing is complete.
    spin = SPINNING_DOWN;
    barrelDelay.from = barrelDelay.value;
    barrelDelay.to = static_cast<float>(RUN_DOWN_DELAY);
    barrelDelay.t = 0.0f;
    satellites::fadeOut(loopEmitter, 0.25);
    playNamedSoundAt(L"satelliteMicrogunSpinDown", position, 0.0f, 0.0f);
}

void SatelliteMicrogun::tick(double time, double dt)
{
    SatelliteWeapon::tick(time, dt);
    ClientOnlyBlock block;
    if (block.bSkip)
        return;
    if (spin != STILL) {
        barrelDelay.tick(time, dt);
        barrelTimer += dt;
        // frameDelay starts at 0.001, so the first tick after spinning begins already advances a
        // frame. After that, each frame switch picks up the current eased delay.
        if (barrelTimer >= frameDelay) {
            barrelTimer = 0.0;
            const int n = satellites::frameCount(bodySprite);
            barrelFrame = n > 0 ? (barrelFrame + 1) % n : 0;
            frameDelay = barrelDelay.value;
            // Only checked when a frame switches, so the barrels stop on a frame boundary.
            if (spin == SPINNING_DOWN && barrelDelay.t >= 1.0f)
                spin = STILL;
            showFrame(bodySprite, barrelFrame);
        }
    }
    if (flash.value > 0.0f) {
        const float f = std::clamp(flash.value, 0.0f, 1.0f);
        // Alpha uses the strength clamped to 0–1, while the scale below uses the raw value. A
        // flash of 1.2 is therefore fully opaque and drawn at 1.2 times its size.
        muzzleFlash->color = withAlpha(muzzleFlash->color, static_cast<uint32_t>(255.0f * f));
        muzzleFlash->setScaleUniform(flash.value);
        muzzleFlash->postMatrix = worldMatrix;
        muzzleFlash->update();
        flash.tick(time, dt);
    }
    placeGauge();
    loopEmitter.setPan(position);
}

void SatelliteMicrogun::appendTextures(std::vector<Texture*>& out)
{
    SatelliteWeapon::appendTextures(out);
    // The muzzle flash texture is listed along with the weapon's own textures.
    appendParts(out, {muzzleFlash.get()});
}

void SatelliteMicrogun::render()
{
    // Drawn before the satellite, so the body covers the flash where they overlap.
    if (flash.value > 0.0f && muzzleFlash->pSkin)
        muzzleFlash->render();
    Satellite::render();
    renderGauge();
}

void SatelliteMicrogun::netReplicate(Packet& packet)
{
    SatelliteWeapon::netReplicate(packet);
    // The same local value serves for writing and reading; on a write or a failed read,
    // shotCounter is left as it was.
    int n = shotCounter;
    packet.doInt(n);
    if (packet.bWriting || packet.bError)
        return;
    // The counter only picks a barrel: any value is a place.
    shotCounter = static_cast<int32_t>(static_cast<uint32_t>(n) & 0x7FFFFFFFu);
}

void SatelliteMicrogun::netPostReplicate()
{
    SatelliteWeapon::netPostReplicate();
    // Redraws the gauge after the replicated state arrives, so the ammo shown matches it.
    refreshGauge();
}
