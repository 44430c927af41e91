#pragma once
// The enemies' commonest projectile: laid by chickens, dropped by bombers,
// thrown by bosses. It flies straight at the speed and angle it was
// launched with, hurts the first ship it touches and ends there, cracks
// with a splat at the floor of the play field, and goes when it leaves the
// screen.
#include "game/player/DamageSource.h"

class Texture;

class Egg : public DamageSource {
    OVX_DECLARE_CLASS();

public:
    Egg();

    // The flight on every role; on the server the off-screen rule, the
    // floor (crack) and the ship test, in that order.
    void tick(double time, double dt) override;
    // GameObject's part, then velocity x and y (16-bit floats).
    void netReplicate(Packet& packet) override;

    // Sender; every machine runs local_launch. From the server's own code
    // the numbers are rounded as the clients read them first.
    void launch(const Vector3& at, float angle, float speed, bool bFirst, bool bSecond);
    virtual void local_launch(const Vector3& at, float angle, float speed, bool bFirst, bool bSecond);
    // To the clients only: the splat where the egg is.
    void crack();
    void local_crack();

    // The egg's floor: the pick-ups' floor plus the break offset.
    float floorHeight() const;

    Vector3 velocity;
    float breakOffset = 0.0f; // [-16, 0), private generator
    Texture* sheet = nullptr;
};
