#pragma once
// Satellite weapon 0, the Microgun: a rotary gun that spins up for 0.75 s,
// then fires 125 heavy streaks about ten a second from three barrel places
// (-4, 0, +4, 0 to the side), with a muzzle flash, sparks at High detail, an
// 8-unit recoil per shot and the barrels running down when it stops.
#include "engine/present/InterpolatedValue.h"
#include "game/objects/SoundEmitter.h"
#include "game/player/satellites/SatelliteWeapon.h"

class SatelliteMicrogun : public SatelliteWeapon {
    OVX_DECLARE_CLASS();

public:
    enum Spin { STILL = 0, SPINNING_UP = 1, FIRING = 2, SPINNING_DOWN = 3 };
    static constexpr float MUZZLE_SPEED = 3000.0f; // units per second

    SatelliteMicrogun();
    ~SatelliteMicrogun() override;

    void tick(double time, double dt) override;
    void render() override;
    void appendTextures(std::vector<Texture*>& out) override;
    void netReplicate(Packet& packet) override;
    void netPostReplicate() override;
    void local_fire(const Vector3& at, float angle) override;
    // The counter of shots goes with them.
    void local_setShotsFired(int used) override;
    void local_onTriggerPressed() override;
    void local_onTriggerReleased() override;
    void local_onFiringStarted() override;
    void local_onFiringStopped() override;

    // -1, 0, +1, 0 by the shot count.
    static int barrelOf(int32_t counter);

    Texture* bodySprite = nullptr;
    SoundEmitter loopEmitter;
    SoundEmitter spinEmitter;
    std::unique_ptr<Renderable> muzzleFlash;
    InterpolatedValue barrelDelay{1.0f, 0, true, false}; // seconds per barrel frame
    InterpolatedValue flash{10.0f, 1, true, false};      // muzzle-flash strength
    double barrelTimer = 0.0;
    double frameDelay = 0.001;
    int32_t barrelFrame = 0;
    int32_t spin = STILL;
    int32_t shotCounter = 0;
};
