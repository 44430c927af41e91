#pragma once
// A player's shot that flies straight at its class's speed (a class may
// accelerate it) and hits the first enemy it touches (a point test at its
// current position, not swept): the Ion Blaster's balls, the Neutron Gun's
// bolts and the Utensil Poker's forks. Removed at its hit or once off
// screen; flown from the frame after its launch on every machine.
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

    // Server: the first candidate crash target whose shape the shot touches
    // at its position (radius + hitRadius); null for none.
    CollisionShape* touchedShape();

    float hitRadius = 0.0f;    // added to the shape's radius
    float speed = 512.0f;      // units per second, the class's own
    float acceleration = 0.0f; // units per second squared
    // An off-screen shot is removed before its hit test in that frame
    // (otherwise it is tested first).
    bool bOffScreenFirst = false;
    int launchFrame = -1;      // the engine frame of the launch (not flown then)

protected:
    // The shot's picture by key; a missing key draws nothing.
    void useSkin(const wchar_t* key);
};
