#pragma once
// Satellite weapon 2, the Bird-Flu Gun: one flu glop a second while held
// (15 in all), at once when 0.35 s have passed since the last one; its body
// pulses while it fires.
#include "game/objects/SoundEmitter.h"
#include "game/player/satellites/SatelliteWeapon.h"

class SatelliteFluGun : public SatelliteWeapon {
    OVX_DECLARE_CLASS();

public:
    static constexpr float GLOP_SPEED = 256.0f; // units per second

    SatelliteFluGun();
    ~SatelliteFluGun() override;

    void tick(double time, double dt) override;
    void render() override;
    void netPostReplicate() override;
    void local_fire(const Vector3& at, float angle) override;
    void local_onFiringStarted() override;
    void local_onFiringStopped() override;

    Texture* bodySprite = nullptr;
    SoundEmitter loopEmitter;
    float pulsePhase = 0.25f; // 0 to 1 through a pulse
    int32_t pulsing = 0;
};
