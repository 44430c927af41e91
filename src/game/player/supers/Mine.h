#pragma once
// The super mine: laid at the ship, it arms for a second while an energy
// vortex grows around it, then blasts (SuperBlast). It never collides.
#include "game/objects/GameObject.h"

class PlayerInfo;

class Mine : public GameObject {
    OVX_DECLARE_CLASS();

public:
    static constexpr double FUSE = 1.0; // seconds

    // The server counts the fuse down and blasts at 0; then the ordinary tick.
    void tick(double time, double dt) override;
    // Every machine: owner, place, one super used; clients add the vortex
    // and the sound.
    virtual void local_launch(PlayerInfo* owner, const Vector3& position);
    void local_detonate();

    // Remote senders: every machine runs the body (x and y as 16-bit
    // floats; z is 0).
    void launch(PlayerInfo* owner, const Vector3& position);
    void detonate();

    double fuse = FUSE; // seconds until the blast; counted on the server
};
