/*
 * Runs a launch tentacle's throw cycle as a small state machine driven by delayed setState calls.
 * startAttack sends the attack message, and local_startAttack stores the speed, launches and
 * cargo, then schedules the release. local_onStateChange alternates release (swing back, spend one
 * launch) and throw (load the tip, pick a target, throw pose), one step of 1 / poseSpeed seconds
 * apart, and rests when no launches remain. The poses come from each kind's applyPose;
 * netReplicate carries the cycle's state and counters.
 */
#include "game/bosses/crab/CrabTentacleLaunch.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Logger.h"
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "game/bosses/crab/CrabCalls.h"
#include "game/bosses/crab/CrabSegmentLaunch.h"
#include "game/bosses/crab/CrabTentacleSegments.h"
#include "game/flow/MyRootObject.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MachineRole.h"
#include "game/objects/ObjectSounds.h"
#include "game/player/PlayerInfo.h"

#include <algorithm>
#include <cmath>

// Abstract in its poses: only its kinds are made.
OVX_CLASS_RECORD_(CrabTentacleLaunch, CrabTentacle, classIdOf(L"CrabTentacleLaunch"),
                  hashedClassName(classIdOf(L"CrabTentacleLaunch")), nullptr, OVX_LOCAL_)

namespace {

constexpr float TIP_CHAIN_AFTER_TWO = 0.75f;
constexpr float TIP_CHAIN_OTHERWISE = 0.5625f;

class CrabTentacleLaunchConstruct : public CrabTentacleConstructCall<CrabTentacleLaunch> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS(CrabTentacleLaunchConstruct, RPC)

// speed (16-bit float), delay (32-bit float), launches, cargo type.
class CrabStartAttackCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    CrabStartAttackCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &CrabTentacleLaunch::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doFloat(speed);
        p.doDoubleAsFloat(delay);
        p.doInt(launches);
        p.doInt(cargo);
    }
    bool isAcceptable() const override
    {
        // Rejects a message whose speed is not finite or not above 0, or whose delay is not
        // finite, before local_startAttack ever sees it.
        return RPC::isAcceptable() && std::isfinite(speed) && speed > 0.0f && std::isfinite(delay);
    }
    void execute() override
    {
        static_cast<CrabTentacleLaunch*>(target)->local_startAttack(speed, delay, launches, cargo);
    }
    float speed = 1.0f;
    double delay = 0.0;
    int launches = 0;
    int cargo = 0;
};
OVX_DEFINE_CLASS(CrabStartAttackCall, RPC)

} // namespace

void CrabTentacleLaunch::construct(const Vector3& at, float angle, int type)
{
    sendTentacleConstruct<CrabTentacleLaunchConstruct>(*this, at, angle, type);
}

void CrabTentacleLaunch::local_construct(const Vector3& at, float angle, int type)
{
    CrabTentacle::local_construct(at, angle, type);
    // The length of the limb decides the tip's chain scale: exactly two members give 0.75, and any
    // other count gives 0.5625.
    const float chain = countMembers() == 2 ? TIP_CHAIN_AFTER_TWO : TIP_CHAIN_OTHERWISE;
    addSegment<CrabSegmentLaunch>(Vector3(TIP_X, 0.0f, 0.0f), 1.0f, chain, at.x < 0.0f);
    setState(STATE_REST, 0.0);
}

void CrabTentacleLaunch::applyPose(int) {}

void CrabTentacleLaunch::applyPoseRow(const float (&poses)[3][3], int kind)
{
    // Pose numbers outside 1..3 are ignored. Otherwise row kind - 1 is used, so kind 2 (swing)
    // reads poses[1], with a3 = 0 and the current poseSpeed.
    if (kind < POSE_REST || kind > POSE_THROW)
        return;
    const float(&row)[3] = poses[kind - 1];
    setPose(row[0], row[1], row[2], 0.0f, poseSpeed);
}

CrabSegmentLaunch* CrabTentacleLaunch::getLaunchSegment() const
{
    return dynamic_cast<CrabSegmentLaunch*>(lastMember());
}

float CrabTentacleLaunch::swishPitch(float speed)
{
    // The pitch rises linearly between those ends. For example, speed 0.75 gives 1 + (0.25 × 2) =
    // 1.5.
    return 1.0f + std::clamp((speed - 0.5f) * 2.0f, 0.0f, 1.0f);
}

void CrabTentacleLaunch::startAttack(float speed, double delay, int launches, int cargo)
{
    CrabStartAttackCall m;
    m.speed = wireFloat(m, speed);
    // The copy's 32-bit float, whether or not the call travels.
    m.delay = static_cast<float>(delay);
    m.launches = launches;
    m.cargo = cargo;
    m.call(this);
}

void CrabTentacleLaunch::local_startAttack(float speed, double delay, int launches, int cargo)
{
    if (!std::isfinite(speed) || !(speed > 0.0f))
        return;
    // As a copy carries it.
    poseSpeed = Packet::quantizeFloat(speed);
    launchesLeft = launches;
    if (!CrabSegmentLaunch::isCargoType(cargo))
        OVX_LOG(L"CrabTentacleLaunch::startAttack: refused cargo type %d; nothing is loaded.", cargo);
    cargoType = CrabSegmentLaunch::isCargoType(cargo) ? cargo : 0;
    // An attack arriving mid-throw restarts the cycle, also when it asks
    // for the release at once.
    if (delay <= 0.0 && state == STATE_RELEASE)
        setState(0, 0.0);
    setState(STATE_RELEASE, delay);
}

void CrabTentacleLaunch::local_onStateChange()
{
    CrabTentacle::local_onStateChange();
    CrabSegmentLaunch* tip = getLaunchSegment();
    if (!tip && state >= STATE_REST && state <= STATE_THROW)
        OVX_LOG(L"CrabTentacleLaunch::local_onStateChange: no launcher tip.");
    // poseSpeed stays above 0 because local_startAttack and netReplicate both check it, so the
    // step is finite. For example, poseSpeed 2 gives 0.5 s between each release and the following
    // throw.
    const double step = 1.0 / static_cast<double>(poseSpeed);
    switch (state) {
    case STATE_REST: applyPose(POSE_REST); break;
    case STATE_RELEASE:
        if (tip)
            tip->setFireNow(true);
        // Trace with launches 2: release (2 to 1, swing), throw, release (1 to 0, swing), throw,
        // then a release that finds 0 and rests. That makes two throws, and setFireNow runs on all
        // three releases.
        if (launchesLeft <= 0) {
            setState(STATE_REST, 0.0);
            break;
        }
        --launchesLeft;
        applyPose(POSE_SWING);
        setState(STATE_THROW, step);
        break;
    case STATE_THROW: {
        // Drawn on every machine alike, tip or not.
        auto* root = dynamic_cast<MyRootObject*>(currentGameRoot());
        // With no game root or no player, the target is null, but the tip is still loaded.
        PlayerInfo* player = root ? root->findRandomPlayerInfo() : nullptr;
        if (tip) {
            tip->setCargoType(cargoType);
            tip->setTarget(player);
        }
        applyPose(POSE_THROW);
        // Only clients play the swish. Its value t runs from 0 to 1 as the pose speed rises from
        // 0.5 to 1.
        if (ClientOnlyBlock block; !block.bSkip) {
            const float t = swishPitch(poseSpeed) - 1.0f;
            playNamedSoundAt(L"swish", centre, t, t);
        }
        setState(STATE_RELEASE, step);
        break;
    }
    default: break;
    }
}

void CrabTentacleLaunch::netReplicate(Packet& packet)
{
    CrabTentacle::netReplicate(packet);
    // The fields go through locals, so a read that fails validation leaves the tentacle as it was.
    int s = state;
    double inState = timeInState;
    float speed = poseSpeed;
    int left = launchesLeft, cargo = cargoType;
    packet.doInt(s);
    packet.doDoubleAsFloat(inState);
    packet.doFloat(speed);
    packet.doInt(left);
    packet.doInt(cargo);
    if (packet.bWriting || packet.bError)
        return;
    // State 0 passes, which local_startAttack also uses to restart a cycle. The speed must be
    // finite and above 0, which keeps the step in local_onStateChange finite.
    if (s < 0 || s > STATE_THROW || !std::isfinite(inState) || !std::isfinite(speed) || !(speed > 0.0f)) {
        packet.fail();
        return;
    }
    state = s;
    timeInState = inState;
    poseSpeed = speed;
    launchesLeft = left;
    // An unknown cargo type does not fail the copy; it is logged and nothing is loaded.
    if (!CrabSegmentLaunch::isCargoType(cargo))
        OVX_LOG(L"CrabTentacleLaunch::netReplicate: refused cargo type %d; nothing is loaded.", cargo);
    cargoType = CrabSegmentLaunch::isCargoType(cargo) ? cargo : 0;
}
