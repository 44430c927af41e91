#pragma once
// One barrel of the Laser Cannon: an invisible damage source fixed to the
// ship at an offset (its own position, in the ship's frame: forward, side)
// and pointing along the ship's heading plus angleOffset. Each shot of the
// cannon fires one instant beam on the server that stops at the first enemy
// shape along it within reach and damages it; the clients are told how far
// the beam ran and draw it. The four classes differ in damage, beam width
// and drawing level.
#include "game/player/Outlet.h"

class OutletLaser : public Outlet {
    OVX_DECLARE_CLASS();

public:
    OutletLaser();

    // The ordinary tick, then the heading follows the ship.
    void tick(double time, double dt) override;
    // GameObject's part and angleOffset (16-bit float).
    void netReplicate(Packet& packet) override;

    // Server: one beam; it hits the nearest shape along it, tells the
    // clients and counts one shot.
    virtual void server_onFire();
    // Every machine: the set-up. `position` is the offset in the ship's frame.
    virtual void local_launch(PlayerInfo* owner, const Vector3& position, float angleOffset);
    // Clients: the beam's picture, `length` units along the heading from the
    // origin; the shot counted.
    void local_showBeam(bool bHit, float length, float angle);

    // Remote senders.
    void launch(PlayerInfo* owner, const Vector3& position, float angleOffset);
    void showBeam(bool bHit, float length, float angle);

    // The beam's reach: the logical screen's height times the scroll speed.
    static float reach();

    int32_t level = 0;       // drawing level of the beam
    float halfWidth = 4.0f;  // units, in the hit test
    float angleOffset = 0.0f; // radians
};
