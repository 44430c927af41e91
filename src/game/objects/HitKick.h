#pragma once
// An enemy's kick away from a hit (a flinch, a recoil) that eases back to
// nothing, alike on every machine. The server lands a hit after the enemy's
// turn in that frame (the shots have their turn later), a client before it
// (the call arrives before its objects' turns). So the kick starts where
// the enemy's turn of the hit's frame ends, on every machine: at once when
// the enemy has had its turn in this frame, else at the end of that turn
// (where the enemy calls tick). Its direction is taken then, from where the
// enemy stands. A copy does not carry it: a client that joins mid-kick
// shows the enemy unpushed until its next hit.
#include "engine/present/InterpolatedVector.h"
#include "engine/present/Math3D.h"

class HitKick {
public:
    explicit HitKick(float rate) : tween(2, rate) {}

    // From local_onHit on every machine: true when the kick starts now
    // (the caller then calls start); false when it waits for the turn.
    bool land(const Vector3& hitPoint);
    // In the enemy's turn, once it has placed itself: eases the kick on, or
    // returns true with the waiting hit's point when its kick starts now.
    bool tick(double time, double dt, Vector3& hitPoint);
    // The kick, eased back to nothing from here.
    void start(const Vector3& kick);
    const Vector3& value() const { return tween.value; }
    // The latest kick, as it started.
    const Vector3& kick() const { return tween.from; }

private:
    InterpolatedVector tween;
    Vector3 waitingHit;
    bool bWaiting = false;
    int turnFrame = -1; // the engine frame of the enemy's latest turn
};
