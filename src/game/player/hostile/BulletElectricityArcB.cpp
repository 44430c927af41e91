/*
 * Adds a turning heading to the electricity arc. launchSweep sends a call whose execute runs
 * local_launchSweep on each machine. That launches the arc at the start heading and sets the sweep
 * from the start to the end heading. Every tick after the launch frame advances the sweep and
 * turns the arc to the sweep's value. The shared arc step then runs along that new heading.
 */
#include "game/player/hostile/BulletElectricityArcB.h"

#include "engine/core/Logger.h"
#include "engine/core/Packet.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/RuntimeClass.h"
#include "game/player/hostile/BeamEnvelope.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletElectricityArcB, BulletElectricityArc, classIdOf(L"BulletElectricityArcB"))

namespace {

// Anchor, x, y, start heading, end heading, rate, edge fraction.
class BulletElectricityArcBLaunchCall : public hostile::BeamLaunchCall<BulletElectricityArcB, 4> {
    OVX_DECLARE_CLASS();

public:
    void execute() override
    {
        beam()->local_launchSweep(anchor, Vector3(x, y, 0.0f), values[0], values[1], values[2], values[3]);
    }
};
OVX_DEFINE_CLASS_RAW_ID(BulletElectricityArcBLaunchCall, RPC, classIdOf(L"BulletElectricityArcBLaunchCall"))

} // namespace

BulletElectricityArcB::BulletElectricityArcB() = default;

void BulletElectricityArcB::launchSweep(OvxBase* anchor_, const Vector3& at, float startHeading, float endHeading,
                                        double rate_, double edgeFraction_)
{
    BulletElectricityArcBLaunchCall m;
    m.fill(anchor_, at, {startHeading, endHeading, static_cast<float>(rate_), static_cast<float>(edgeFraction_)});
    m.call(this);
}

void BulletElectricityArcB::local_launchSweep(OvxBase* anchor_, const Vector3& at, float startHeading,
                                              float endHeading, double rate_, double edgeFraction_)
{
    local_launch(anchor_, at, startHeading, rate_, edgeFraction_);
    // The sweep is given the arc's own rate, so both are driven by the same number.
    sweep.rate = static_cast<float>(rate_);
    const float start = InterpolatedValue::wrapAngle(startHeading);
    float end = InterpolatedValue::wrapAngle(endHeading);
    // This picks the short way round. With start 3.0 and end −3.0 the difference is −6.0, which is
    // below −π, so end becomes about 3.28: a turn of about 0.28 radians instead of 6.
    if (end - start > InterpolatedValue::PI)
        end -= InterpolatedValue::TWO_PI;
    else if (end - start < -InterpolatedValue::PI)
        end += InterpolatedValue::TWO_PI;
    // from is set to the wrapped start heading and t to 0, so the sweep begins exactly at the
    // launch heading.
    sweep.value = sweep.from = start;
    sweep.t = 0.0f;
    sweep.to = end;
}

void BulletElectricityArcB::tick(double time, double dt)
{
    // In the launch frame the sweep is not advanced, so the heading stays where local_launchSweep
    // left it.
    if (inLaunchFrame()) {
        tickArc(time, dt);
        return;
    }
    sweep.tick(time, dt);
    setHeading(sweep.value);
    // The picture's rotation follows the heading, and update runs before tickArc so the beam test
    // uses this frame's heading.
    rotation.z = heading;
    update();
    tickArc(time, dt);
}

void BulletElectricityArcB::netReplicate(Packet& packet)
{
    BulletElectricityArc::netReplicate(packet);
    float values[4] = {sweep.rate, sweep.from, sweep.to, sweep.t};
    for (float& v : values)
        packet.doFloat(v);
    if (packet.bWriting || packet.bError)
        return;
    // A sweep that acceptReplicated refuses fails the whole packet rather than being applied.
    if (!sweep.acceptReplicated(values[0], values[1], values[2], values[3])) {
        OVX_LOG(L"Refused an electricity arc's sweep.");
        packet.fail();
    }
}
