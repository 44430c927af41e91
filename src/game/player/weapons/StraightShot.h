#pragma once
// A player's shot that flies straight at its class's speed and hits the
// first enemy it touches (a point test at its current position, not swept):
// the Neutron Gun's bolts and the Utensil Poker's forks. Removed at its hit
// or once off screen; flown from the frame after its launch on every
// machine.
#include "game/player/DamageSource.h"

class StraightShot : public DamageSource {
    OVX_DECLARE_CLASS();

public:
    void tick(double time, double dt) override;
    void netPostReplicate() override;

    // Sender: every machine runs local_launch with the numbers as the
    // message carries them (z is never carried: 0).
    void launch(PlayerInfo* owner, const Vector3& position, float heading);
    void local_launch(PlayerInfo* owner, const Vector3& position, float heading);

    float hitRadius = 0.0f; // added to the shape's radius
    float speed = 512.0f;   // units per second, the class's own
    int launchFrame = -1;   // the engine frame of the launch (not flown then)

protected:
    // The shot's picture by key; a missing key draws nothing.
    void useSkin(const wchar_t* key);
};
