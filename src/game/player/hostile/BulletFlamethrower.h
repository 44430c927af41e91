#pragma once
// One puff of the flamethrower satellite's flame: an undrawn ball of fire
// that rushes 400 units forward in half a second, its radius growing from 16
// to 32. Every 0.045 s the server burns every enemy shape it overlaps with a
// damage falling from 700 to 100 as it ages; the puff ends at its first burn
// (the satellite's stream of puffs burns several times a second) or at the
// end of its flight. In every frame it wipes the enemy shots it overlaps.
#include "game/player/DamageSource.h"

#include <cstdint>
#include <memory>

class InterpolatedVector;

class BulletFlamethrower : public DamageSource {
    OVX_DECLARE_CLASS();

public:
    static constexpr float REACH = 400.0f;     // units
    static constexpr float FLIGHT_RATE = 2.0f; // flights per second

    BulletFlamethrower();
    ~BulletFlamethrower() override;

    void tick(double time, double dt) override;
    // GameObject's part, then the flight's start and end x and y and its
    // progress, as 16-bit floats.
    void netReplicate(Packet& packet) override;

    // Sender: every machine runs local_launch (z is not carried: 0).
    void launch(PlayerInfo* owner, const Vector3& position, float heading);
    virtual void local_launch(PlayerInfo* owner, const Vector3& position, float heading);
    // Server sender: the damage of the next hit, on every machine.
    void setDamage(int32_t value);
    void local_setDamage(int32_t value);

    // The flight's progress in [0, 1] and the burning radius there.
    float progress() const;
    float burnRadius() const { return 16.0f + 16.0f * progress(); }
    // The burn damage at the current progress.
    int32_t burnDamage() const;

    std::unique_ptr<InterpolatedVector> motion;
    double burnTimer = 0.0;
    double burnInterval = 0.045; // seconds
    // An engine frame in which the shot does not move (-1: none). A firer
    // that ticks after the shots' layer on the server sets it to the launch
    // frame on every machine, so the clients, which make the shot at the
    // start of that frame, do not fly it a frame ahead.
    int32_t holdFrame = -1;

private:
    void burn();
    void wipeEnemyShots();
};
