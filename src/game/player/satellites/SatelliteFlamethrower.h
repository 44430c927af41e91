#pragma once
// Satellite weapon 1, the Barbequer: after a quarter second it pours out 100
// flame puffs about ten a second, the stream weaving by 0.05 cos n radians
// with n the shots it has fired (kept across bursts and joins), the nozzle
// flickering and trailing smoke while it burns.
#include "game/objects/SoundEmitter.h"
#include "game/player/satellites/SatelliteWeapon.h"

class SatelliteFlamethrower : public SatelliteWeapon {
    OVX_DECLARE_CLASS();

public:
    SatelliteFlamethrower();
    ~SatelliteFlamethrower() override;

    void tick(double time, double dt) override;
    void render() override;
    void netReplicate(Packet& packet) override;
    void netPostReplicate() override;
    void local_fire(const Vector3& at, float angle) override;
    // The counter of shots goes with them.
    void local_setShotsFired(int used) override;
    void local_onTriggerPressed() override;
    void local_onFiringStarted() override;
    void local_onFiringStopped() override;

    // Radians added to the flight angle of shot n.
    static float weave(int32_t n);

    Texture* bodySprite = nullptr;
    SoundEmitter loopEmitter;
    double flameTimer = 0.0;
    double flameFrameDelay = 0.025; // seconds per flame frame
    double smokeTimer = 0.0;
    double smokeInterval = 0.05; // seconds between puffs; 0.025 at High detail
    int32_t flameFrame = 0;
    bool burning = false;
    int32_t weaveCounter = 0;
};
