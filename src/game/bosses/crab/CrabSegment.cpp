/*
 * Runs one joint of a tentacle. Construction and turn requests go out as messages, and their
 * local_ bodies apply them. Each tick counts down the pending turn's delay, then starts the eased
 * turn to targetAngle. It writes the current value as rotation about z and passes the fresh world
 * matrix to the next live sibling as its post-matrix, so transforms compose from root to tip.
 * netReplicate carries the whole turn state, including the interpolator's endpoints and progress,
 * so a copy resumes mid-turn.
 */
#include "game/bosses/crab/CrabSegment.h"

#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "game/bosses/crab/CrabCalls.h"
#include "game/objects/MachineRole.h"

#include <algorithm>
#include <cmath>

// Only its kinds are ever made.
OVX_CLASS_RECORD_(CrabSegment, Enemy, classIdOf(L"CrabSegment"), hashedClassName(classIdOf(L"CrabSegment")), nullptr,
                  OVX_LOCAL_)

namespace {

constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 6.2831855f;

class CrabSegmentConstruct : public CrabSegmentConstructCall<CrabSegment> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS(CrabSegmentConstruct, RPC)

// angle, delay, rate (16-bit floats).
class CrabSegmentTurnCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    CrabSegmentTurnCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &CrabSegment::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doFloat(angle);
        p.doFloat(delay);
        p.doFloat(rate);
    }
    bool isAcceptable() const override
    {
        // Non-finite values and a rate not above 0 are refused here, so the body never sees them.
        return RPC::isAcceptable() && std::isfinite(angle) && std::isfinite(delay) && std::isfinite(rate) &&
               rate > 0.0f;
    }
    void execute() override { static_cast<CrabSegment*>(target)->local_setTargetAngle(angle, delay, rate); }
    // With the default rate of 1, a message whose fields are never set still passes isAcceptable.
    float angle = 0.0f, delay = 0.0f, rate = 1.0f;
};
OVX_DEFINE_CLASS(CrabSegmentTurnCall, RPC)

} // namespace

CrabSegment::CrabSegment() = default;

// Example: a = 3pi/2 gives fmod(5pi/2, 2pi) = pi/2, then pi/2 - pi = -pi/2. A non-finite input
// gives 0.
float CrabSegment::normalizeAngle(float a)
{
    if (!std::isfinite(a))
        return 0.0f;
    // fmod keeps the sign of its first argument, so a negative remainder is lifted by one whole
    // turn. For example, a = -3pi/2 gives -pi/2 + 2pi, then minus pi, which is pi/2.
    float r = std::fmod(a + PI, TWO_PI);
    if (r < 0.0f)
        r += TWO_PI;
    r -= PI;
    // A value a hair below pi may round up to it.
    return r >= PI ? -PI : r;
}

// The first live sibling decides the result: if it is not a Renderable, the cast gives null and
// later siblings are not tried.
Renderable* CrabSegment::nextMember() const
{
    for (BasicLink* c = next; c; c = c->next)
        if (!c->bDead)
            return dynamic_cast<Renderable*>(static_cast<OvxBase*>(c));
    return nullptr;
}

// Each kind overrides this with its own message type, so the copies create the right class.
void CrabSegment::construct(const Vector3& at, float newScale, float newChainScale, bool bNewMirrored)
{
    sendSegmentConstruct<CrabSegmentConstruct>(*this, at, newScale, newChainScale, bNewMirrored);
}

void CrabSegment::local_construct(const Vector3& at, float newScale, float newChainScale, bool bNewMirrored)
{
    Enemy::local_init();
    // The given z is dropped: the segment lies in the plane of the member it hangs from.
    position = Vector3(at.x, at.y, 0.0f);
    update();
    setScaleUniform(newScale);
    chainScale = newChainScale;
    bMirrored = bNewMirrored;
}

// Each value goes through wireFloat for this message before the call, so the body works on the
// form the message carries.
void CrabSegment::setTargetAngle(float angle, float delay, float rate)
{
    CrabSegmentTurnCall m;
    m.angle = wireFloat(m, angle);
    m.delay = wireFloat(m, delay);
    m.rate = wireFloat(m, rate);
    m.call(this);
}

void CrabSegment::local_setTargetAngle(float angle, float delay, float rate)
{
    // A missing or bad rate keeps the previous one.
    if (std::isfinite(rate) && rate > 0.0f)
        turnAngle.rate = rate;
    // Negating on the mirrored side lets one set of pose angles give mirror-image poses on the two
    // sides.
    if (bMirrored)
        angle = -angle;
    // Kept as a copy carries it, so that a late copy turns to the same angle.
    targetAngle = Packet::quantizeFloat(normalizeAngle(angle));
    // A delay of 0 starts the turn on the next tick, because 0 passes the >= 0 test and falls
    // below it after dt is subtracted.
    turnDelay = delay;
}

void CrabSegment::tick(double time, double dt)
{
    // The turn starts only once: after setTarget, turnDelay is negative and this block is skipped.
    // Example: a delay of 0.25 with dt 0.1 becomes 0.15, then 0.05, then -0.05, so the turn starts
    // on the third tick.
    if (turnDelay >= 0.0) {
        turnDelay -= dt;
        if (turnDelay < 0.0)
            turnAngle.setTarget(targetAngle);
    }
    turnAngle.tick(time, dt);
    rotation.z = turnAngle.value;
    // update() comes before the hand-off, so the next member gets a matrix that already includes
    // this tick's angle.
    update();
    if (Renderable* following = nextMember())
        following->setPostMatrix(worldMatrix);
    Enemy::tick(time, dt);
}

void CrabSegment::netReplicate(Packet& packet)
{
    Enemy::netReplicate(packet);
    // Locals serve both directions: on a write they are read out, and on a read the members change
    // only after every check passes.
    double delay = turnDelay;
    float target = targetAngle, chain = chainScale;
    float rate = turnAngle.rate, from = turnAngle.from, to = turnAngle.to, t = turnAngle.t;
    bool bMirror = bMirrored;
    packet.doDoubleAsFloat(delay);
    packet.doFloat(target);
    packet.doFloat(chain);
    packet.doRawFloat(rate);
    packet.doRawFloat(from);
    packet.doRawFloat(to);
    packet.doRawFloat(t);
    packet.doBool(bMirror);
    if (packet.bWriting || packet.bError)
        return;
    // rate, from, to and t go through the interpolator's own acceptReplicated check; any refusal
    // fails the whole packet and leaves the segment as it was.
    if (!std::isfinite(delay) || !std::isfinite(target) || !std::isfinite(chain) || !(chain > 0.0f) ||
        !turnAngle.acceptReplicated(rate, from, to, t)) {
        packet.fail();
        return;
    }
    turnDelay = delay;
    targetAngle = target;
    chainScale = chain;
    bMirrored = bMirror;
    // The shown angle is rebuilt at once from from, to and the progress (clamped to 0..1), so a
    // fresh copy is posed correctly before its first tick.
    turnAngle.value = InterpolatedValue::interpolate(turnAngle.type, turnAngle.from, turnAngle.to,
                                                     std::clamp(turnAngle.t, 0.0f, 1.0f));
}
