#pragma once
// What the two orbiters share: an attachment that circles its player's ship
// at a radius and speed, knocks into the enemies of the crash-target list and
// is gone at its first contact. The server corrects the clients' angle every
// 100 network ticks (with the angle of the start of its turn, which every
// machine then advances alike).
#include "game/player/ShipAttachment.h"

class ShipOrbiter : public ShipAttachment {
    OVX_DECLARE_CLASS();

public:
    static constexpr int CORRECTION_TICKS = 100;

    void tick(double time, double dt) override;
    // GameObject's part, then angularSpeed, orbitAngle, phaseOffset and
    // radius as 16-bit floats.
    void netReplicate(Packet& packet) override;
    // Its shapes join the player-shape list: enemies and their shots meet it
    // as they meet a ship.
    void netPostReplicate() override;
    void local_onCrash(CollisionShape* own, CollisionShape* other) override;

    // Every machine: the player, radius, radians per second and phase.
    void equip(OvxBase* player, float newRadius, float newAngularSpeed, float newPhaseOffset);
    virtual void local_equip(OvxBase* player, float newRadius, float newAngularSpeed, float newPhaseOffset);
    // Clients only: the server's angle.
    void correctAngle(float angle);
    void local_correctAngle(float angle) { orbitAngle = angle; }

    float radius = 0.0f;
    float angularSpeed = 0.0f; // radians per second
    float phaseOffset = 0.0f;
    float orbitAngle = 0.0f; // kept in [0, 2 pi)

protected:
    // Rotation about z for the orbit position a: the pan and the strip face
    // differently.
    virtual float facingFor(float a) const = 0;
};
