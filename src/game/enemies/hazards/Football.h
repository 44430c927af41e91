#pragma once
// A ball a wave passes round a ring of its enemies: it rests at one, is
// kicked to the next, flies there spinning, rests, and so on. Players must
// dodge it: it has no health, so shots hit it and do nothing. It counts in
// no statistic (it can never be killed) but holds the wave open until it
// pops, which it does once the one it rests at or flies to is gone or its
// ring holds fewer than two entries (a dead target's entry stays until the
// next kick drops it).
//
// Timed states: 1 placed at the first target, 2 the kick to the next, 3 the
// landing, 4 the rest.
#include "engine/present/Math3D.h"
#include "game/objects/Enemy.h"
#include "game/objects/effects/ObjectRefList.h"

#include <cmath>

class Football : public Enemy {
    OVX_DECLARE_CLASS();

public:
    enum { STATE_PLACED = 1, STATE_KICK = 2, STATE_LANDED = 3, STATE_RESTING = 4 };
    static constexpr float RADIUS = 15.0f;      // units
    static constexpr float SPIN_FACTOR = -8.0f; // radians per second at a kick straight along +x

    Football();

    // On the server the pop when the ring has run out (a popped ball ticks
    // no further), then Enemy's tick (the timed states), then the flight
    // program and the spin.
    void tick(double time, double dt) override;
    // Enemy's part, state (varint), time in state, the targets, the three
    // times, offset x and y (16-bit floats). A target that is no enemy, a
    // state outside 0 to 4 or a value that is not finite fails the packet.
    void netReplicate(Packet& packet) override;
    void local_onStateChange() override;
    // Clients: a puff of smoke and "pop".
    void local_vanish() override;

    // Sender; every machine runs local_construct.
    void construct(const Vector3& newOffset, double newFirstDelay, double newRestTime, double newFlightTime);
    virtual void local_construct(const Vector3& newOffset, double newFirstDelay, double newRestTime,
                                 double newFlightTime);
    // Sender; every machine appends `object` to the ring (an enemy with a
    // flight program; anything else is refused). The first target starts
    // the ball at once.
    void addTarget(Enemy* object);
    void local_addTarget(Enemy* object);
    // Sender; every machine sends the ball flying to `target`'s offset point.
    void kick(Enemy* target);
    void local_kick(Enemy* target);

    // Entries of the ring, a dead target's entry included until the next
    // kick drops it.
    int countTargets() const;
    // The enemy the ball rests at or flies to; null when it is gone.
    Enemy* currentTarget() const;
    // Whether `object` may be a target: an enemy with a flight program.
    static bool isTarget(const OvxBase* object);
    // Whether `object`'s class may be a target: an enemy.
    static bool isTargetClass(const OvxBase* object);
    // The spin of a kick from `from` toward `to`: fastest along x (clockwise
    // flying right), none straight up or down.
    static float kickSpin(const Vector3& from, const Vector3& to)
    {
        return std::cos(std::atan2(to.y - from.y, to.x - from.x)) * SPIN_FACTOR;
    }

    ObjectRefList targets; // the first entry is the current holder
    double firstDelay = 0.0; // seconds
    double restTime = 0.0;   // seconds
    double flightTime = 0.0; // seconds
    Vector3 offset;          // from a target's centre, in its frame
    float spin = 0.0f;       // radians per second; clients only

private:
    // Entries whose target is gone leave the ring.
    void dropGoneTargets();
    // The kick's step on every machine, on a ring that is not empty: the
    // holder moves to the back and the new first is kicked to. False when
    // none was kicked.
    bool passOn();
};
