#pragma once
// The Ion Blaster's ball: leaves the muzzle slowly and accelerates, hits the
// first enemy it touches (a point test at its current position, not swept)
// and bursts into a few sparks at High detail. Removed at its hit or once
// off screen. The bullet is flown from the frame after its launch on every
// machine, as the fast bullets are.
#include "game/player/DamageSource.h"

class BulletIon : public DamageSource {
    OVX_DECLARE_CLASS();

public:
    static constexpr float LAUNCH_SPEED = 128.0f; // units per second

    BulletIon();

    void tick(double time, double dt) override;
    // GameObject's part, then the speed as a raw float: a joining copy goes
    // on at the exact speed.
    void netReplicate(Packet& packet) override;
    void netPostReplicate() override;
    void local_hit(CollisionShape* shape, const Vector3& point) override;

    // Sender: every machine runs local_launch with the numbers as the
    // message carries them (z is never carried: 0).
    void launch(PlayerInfo* owner, const Vector3& position, float heading);
    void local_launch(PlayerInfo* owner, const Vector3& position, float heading);

    float hitRadius = 6.0f;        // added to the shape's radius
    float acceleration = 384.0f;   // units per second squared
    float speed = LAUNCH_SPEED;    // units per second
    int launchFrame = -1;          // the engine frame of the launch (not flown then)

    // Server: the first candidate crash target whose shape the ball
    // touches at its position (radius + hitRadius); null for none.
    CollisionShape* touchedShape();

protected:
    // The ball's picture by key; a missing key draws nothing.
    void useSkin(const wchar_t* key);
};
