/*
 * Releases waiting members one by one on a timer. init sends the three delays, rounded as they
 * travel, and local_init sets them on every machine. On each tick the server counts timeToRelease
 * down by dt. When it reaches zero, the server lets in the oldest waiting member and draws the
 * next interval uniformly between minInterval and maxInterval. The base group tick follows.
 */
#include "game/objects/EnemyGroupTimedRelease.h"

#include "engine/core/Packet.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyDouble.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "game/objects/IntangibleCall.h"
#include "game/objects/QueuedMemberCall.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(EnemyGroupTimedRelease, EnemyGroup, 0xa78b27bcu)

namespace {

class TimedReleaseInitCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    TimedReleaseInitCall() : RPC(true, true, false) {}
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        // Each delay travels as a reduced-precision float, in the order first delay, minimum,
        // maximum.
        packet.doDoubleAsFloat(firstDelay);
        packet.doDoubleAsFloat(minimum);
        packet.doDoubleAsFloat(maximum);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyDouble(L"", 0, &firstDelay));
        container->addChild(new PropertyDouble(L"", 0, &minimum));
        container->addChild(new PropertyDouble(L"", 0, &maximum));
    }
    const RuntimeClass* getTargetClass() const override { return &EnemyGroupTimedRelease::classRecord; }
    void execute() override
    {
        static_cast<EnemyGroupTimedRelease*>(target)->local_init(firstDelay, minimum, maximum);
    }

    double firstDelay = 0.0;
    double minimum = 0.0;
    double maximum = 0.0;
};
OVX_DEFINE_CLASS_RAW_ID(TimedReleaseInitCall, RPC, 0xf4410524u)

class TimedReleaseAddMemberCall : public QueuedMemberCall {
    OVX_DECLARE_CLASS();

public:
    const RuntimeClass* getTargetClass() const override { return &EnemyGroupTimedRelease::classRecord; }
};
OVX_DEFINE_CLASS_RAW_ID(TimedReleaseAddMemberCall, RPC, 0x3d31c16du)

// Registered with the others; GameObject's own message does the work.
class TimedReleaseIntangibleCall : public IntangibleCall {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(TimedReleaseIntangibleCall, RPC, 0x8c19f080u)

double quantized(double v)
{
    // Rounds a value through the packet's float encoding. The sender then holds exactly what
    // receivers will read.
    return static_cast<double>(Packet::quantizeFloat(static_cast<float>(v)));
}

} // namespace

void EnemyGroupTimedRelease::tick(double time, double dt)
{
    countWaiting();
    if (ServerOnlyBlock block; !block.bSkip && queue.target) {
        // While nobody waits, the countdown keeps falling below zero. The next member to be queued
        // is then let in on the very next server tick.
        timeToRelease -= dt;
        // After each release the timer is replaced, not added to, so any overshoot is dropped. A
        // second release in the same tick happens only if the drawn interval is not positive.
        while (timeToRelease <= 0.0 && queue.target->firstChild) {
            releaseFirst();
            const float u = static_cast<float>(static_cast<double>(privateRandomStep() >> 16) / 65536.0);
            const float lo = static_cast<float>(minInterval);
            const float hi = static_cast<float>(maxInterval);
            // For example, with minimum 1, maximum 3 and u = 0.25, the next release comes 1.5
            // seconds later.
            timeToRelease = static_cast<double>(u * (hi - lo) + lo);
        }
    }
    EnemyGroup::tick(time, dt);
}

void EnemyGroupTimedRelease::init(double firstDelay, double minimum, double maximum)
{
    TimedReleaseInitCall m;
    m.firstDelay = quantized(firstDelay);
    m.minimum = quantized(minimum);
    m.maximum = quantized(maximum);
    m.call(this);
}

void EnemyGroupTimedRelease::addMember(Enemy* member)
{
    TimedReleaseAddMemberCall m;
    m.member = member;
    m.call(this);
}

void EnemyGroupTimedRelease::local_init(double firstDelay, double minimum, double maximum)
{
    Enemy::local_init();
    // The first delay starts the countdown. The random intervals apply only from the second
    // release on.
    timeToRelease = firstDelay;
    minInterval = minimum;
    maxInterval = maximum;
    initQueue();
}
