#pragma once
// The Utensil Poker's thrown fork: flies straight at a fixed speed and
// sticks into the first enemy it touches (a point test at its current
// position, not swept). Removed at its hit or once off screen; flown from
// the frame after its launch on every machine.
#include "game/player/DamageSource.h"

class BulletFork : public DamageSource {
    OVX_DECLARE_CLASS();

public:
    static constexpr float HIT_RADIUS = 8.0f; // added to the shape's radius

    BulletFork();

    void tick(double time, double dt) override;
    void netPostReplicate() override;

    // Sender: every machine runs local_launch with the numbers as the
    // message carries them (z is never carried: 0).
    void launch(PlayerInfo* owner, const Vector3& position, float heading);
    void local_launch(PlayerInfo* owner, const Vector3& position, float heading);

    float speed = 512.0f; // units per second, whatever the level
    int launchFrame = -1; // the engine frame of the launch (not flown then)

protected:
    // The fork's picture by key; a missing key draws nothing.
    void useSkin(const wchar_t* key);
};
