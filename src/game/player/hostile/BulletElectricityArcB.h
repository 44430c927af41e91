#pragma once
// An electricity arc that sweeps from a start heading to an end heading over
// its life, the short way round, easing in and out. The base of the sweeping
// kinds; without a picture of its own a copy of it draws and hits nothing.
#include "engine/present/InterpolatedValue.h"
#include "game/player/hostile/BulletElectricityArc.h"

class BulletElectricityArcB : public BulletElectricityArc {
    OVX_DECLARE_CLASS();

public:
    BulletElectricityArcB();

    // The sweep first, then the arc's tick along the new heading.
    void tick(double time, double dt) override;
    // The arc's part, then the sweep's rate, from, to and progress as 16-bit
    // floats; a sweep that is not a number is refused.
    void netReplicate(Packet& packet) override;

    // Sender: every machine runs local_launchSweep with the numbers as the
    // message carries them (z is never carried: 0).
    void launchSweep(OvxBase* anchor, const Vector3& position, float startHeading, float endHeading, double rate,
                     double edgeFraction);
    virtual void local_launchSweep(OvxBase* anchor, const Vector3& position, float startHeading, float endHeading,
                                   double rate, double edgeFraction);

    // Sine in-out, progress held within [0, 1], angles wrapped.
    InterpolatedValue sweep{0.0f, 5, true, true};
};
