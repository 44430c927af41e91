#pragma once
// A docked satellite as a gun. The server watches the owning player's
// satellite-fire button while the ship is alive and runs the trigger: a
// spin-up before the first shot of a press, a least gap between the last
// shot and a new burst, a repeat interval while held. Each shot is a remote
// call every machine runs; it spends one of the satellite's shots and counts
// in the wave statistics, and the last one makes the satellite vanish. The
// four weapons fill in the numbers, the projectile and the looks through the
// five bodies.
#include "game/player/satellites/Satellite.h"

#include <memory>

class Texture;

class SatelliteWeapon : public Satellite {
    OVX_DECLARE_CLASS();

public:
    SatelliteWeapon();
    ~SatelliteWeapon() override;

    // Server: the trigger, before the satellite's tick.
    void tick(double time, double dt) override;
    // Satellite's part, then shotsFired.
    void netReplicate(Packet& packet) override;
    // The satellite's, the gauge's and the sheet the gauge's frames come from.
    void appendTextures(std::vector<Texture*>& out) override;

    // Senders, from the server's trigger; every machine runs the bodies.
    // The fire position and angle travel as 16-bit floats, and the server
    // uses them as the clients read them.
    void fire();
    void triggerPressed();
    void triggerReleased();
    void firingStarted();
    void firingStopped();
    // The base part of a shot: one shot spent and counted; on the server the
    // last one vanishes the satellite (its weapon part still runs).
    virtual void local_fire(const Vector3& at, float angle);
    virtual void local_onTriggerPressed() {}
    virtual void local_onTriggerReleased() {}
    virtual void local_onFiringStarted() {}
    virtual void local_onFiringStopped() {}

    // Server sender for a satellite restored from a saved mission: every
    // machine takes the shots it had used (and the counters that follow
    // them). Negative counts are refused.
    void setShotsFired(int used);
    virtual void local_setShotsFired(int used);

    int shotsLeft() const { return ammo - shotsFired; }

    // Timing in seconds.
    double spinUpTime = 0.0;
    double repeatInterval = 1.0;
    double restartGap = 0.1;
    int32_t ammo = 1;
    // The trigger: the server's only.
    double lastFireTime = 0.0;
    double sinceFire = 0.0;
    double heldTime = 0.0;
    bool firing = false;
    int32_t shotsFired = 0;

protected:
    // The gauge of shots used (three of the four weapons), drawn after the
    // satellite; clients.
    void makeGauge(const wchar_t* sheetName);
    void refreshGauge();
    // Clients: the gauge takes the satellite's position and rotation.
    void placeGauge();
    void renderGauge();
    // The body sheet's frame as the satellite's skin (no change when equal).
    void showFrame(const Texture* sheet, int frame);
    // The owning player's shot layer, where the weapons' bullets go.
    static OvxBase* shotLayer();

    Texture* gaugeSprite = nullptr;
    std::unique_ptr<Renderable> gauge;

private:
    bool mayFire() const;
};
