/*
 * Implements the leg base class: a position and angle kept in an optional target enemy's frame, a
 * blend-in weight that rises toward 1, and an elapsed time checked against a duration. Each public
 * sender packs its arguments into one of the RPC subclasses below and calls it on this leg, and
 * that call's execute runs the matching local_ method, which is where the state is set. tick runs
 * the kind's step, refreshes the target snapshot and advances weight and elapsed. The world
 * getters then read the target, else that snapshot, else the raw values.
 */
#include "game/objects/Mover.h"

#include "engine/core/Packet.h"
#include "engine/core/PropertyAdders.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyFloat.h"
#include "engine/core/PropertyInt.h"
#include "engine/core/PropertyPointer.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "game/objects/Enemy.h"
#include "game/objects/MoverController.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(Mover, OvxBase, 0x75138ce4u)

namespace {

class MoverCall : public RPC {
public:
    MoverCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Mover::classRecord; }
    Mover* mover() const { return static_cast<Mover*>(target); }
};

class StartCall : public MoverCall {
    OVX_DECLARE_CLASS();

public:
    // The same method writes and reads: each doFloat or doPointer either writes the field or fills
    // it from the packet, after RPC's own part, so the field order here is the order on the wire.
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doFloat(x);
        packet.doFloat(y);
        packet.doFloat(angle);
        packet.doPointer(frame);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyFloat(L"", 0, &x));
        container->addChild(new PropertyFloat(L"", 0, &y));
        container->addChild(new PropertyFloat(L"", 0, &angle));
        container->addChild(new PropertyPointer(L"", 0, &frame, &Enemy::classRecord));
    }
    void execute() override { mover()->local_start({x, y, 0.0f}, angle, frame); }

    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f;
    Enemy* frame = nullptr;
};
OVX_DEFINE_CLASS_RAW_ID(StartCall, RPC, 0xf0b53558u)

class SetControllerCall : public MoverCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doPointer(controller);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyPointer(L"", 0, &controller, &MoverController::classRecord));
    }
    void execute() override { mover()->local_setController(controller); }

    MoverController* controller = nullptr;
};
OVX_DEFINE_CLASS_RAW_ID(SetControllerCall, RPC, 0xe9e22dbeu)

class SetTargetCall : public MoverCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doPointer(enemy);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyPointer(L"", 0, &enemy, &Enemy::classRecord));
    }
    void execute() override { mover()->local_setTarget(enemy); }

    Enemy* enemy = nullptr;
};
OVX_DEFINE_CLASS_RAW_ID(SetTargetCall, RPC, 0x4204fe2bu)

class SetDurationCall : public MoverCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        // The double travels as a float: it is narrowed into f, passed through doFloat and copied
        // back, so a read stores the received value and a write leaves seconds at its
        // float-narrowed value.
        float f = static_cast<float>(seconds);
        packet.doFloat(f);
        seconds = f;
    }
    void addPropertiesTo(PropertyContainer* container) override { addDoubleProperty(container, L"", &seconds); }
    void execute() override { mover()->local_setDuration(seconds); }

    double seconds = 0.0;
};
OVX_DEFINE_CLASS_RAW_ID(SetDurationCall, RPC, 0x1b87fdd9u)

class RestartCall : public MoverCall {
    OVX_DECLARE_CLASS();

public:
    void execute() override { mover()->local_restart(); }
};
OVX_DEFINE_CLASS_RAW_ID(RestartCall, RPC, 0x6d8ce2e9u)

class SetBlendInCall : public MoverCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doInt(type);
        packet.doFloat(rate);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        addIntProperty(container, L"", &type);
        container->addChild(new PropertyFloat(L"", 0, &rate));
    }
    bool isAcceptable() const override
    {
        // A type outside 0 to MAX_BLEND_TYPE, such as 10 or -1, or a rate that is NaN or infinite
        // makes the call unacceptable.
        return RPC::isAcceptable() && type >= 0 && type <= Mover::MAX_BLEND_TYPE && std::isfinite(rate);
    }
    void execute() override { mover()->local_setBlendIn(type, rate); }

    int type = 0;
    float rate = 0.0f;
};
OVX_DEFINE_CLASS_RAW_ID(SetBlendInCall, RPC, 0xf1124d25u)

} // namespace

Mover::Mover() = default;

Mover::~Mover()
{
    target.set(nullptr);
    controller.set(nullptr);
}

Enemy* Mover::getTarget() const
{
    return static_cast<Enemy*>(target.target);
}

MoverController* Mover::getController() const
{
    return static_cast<MoverController*>(controller.target);
}

void Mover::takeSnapshot(const Enemy& enemy)
{
    bHasSnapshot = true;
    snapshotMatrix = enemy.worldMatrix;
    snapshotRotation = enemy.getMoverRotation();
}

void Mover::tick(double time, double dt)
{
    OvxBase::tick(time, dt);
    step(time, dt);
    // Retaken on every tick while the target lives, so the snapshot is never older than the last
    // tick the target was seen.
    if (const Enemy* enemy = getTarget())
        takeSnapshot(*enemy);
    if (blendType != 0) {
        // Weight grows by rate times dt and is capped at 1; e.g. rate 2 at dt 0.1 from 0 gives
        // 0.2, 0.4, 0.6, 0.8, then 1 from the fifth tick on. With blendType 0 the weight is left
        // as it is.
        weight = static_cast<float>(blendRate * dt + weight);
        if (weight > 1.0f)
            weight = 1.0f;
    }
    // A negative duration never finishes; e.g. duration 1.0 at dt 0.25 sets bFinished on the
    // fourth tick, and it stays set until local_restart.
    if (duration >= 0.0) {
        elapsed += dt;
        if (elapsed >= duration)
            bFinished = true;
    }
}

// Every field is copied into a local so one path both writes and reads; only a read without error
// is validated, and a rejected copy changes none of these fields.
void Mover::netReplicate(Packet& packet)
{
    OvxBase::netReplicate(packet);
    float x = position.x;
    float y = position.y;
    float a = angle;
    Enemy* t = getTarget();
    MoverController* c = getController();
    int type = blendType;
    float rate = blendRate;
    float w = weight;
    float d = static_cast<float>(duration);
    float e = static_cast<float>(elapsed);
    packet.doFloat(x);
    packet.doFloat(y);
    packet.doFloat(a);
    packet.doPointer(t);
    packet.doPointer(c);
    packet.doInt(type);
    packet.doFloat(rate);
    packet.doFloat(w);
    packet.doFloat(d);
    packet.doFloat(e);
    if (packet.bWriting || packet.bError)
        return;
    if (type < 0 || type > MAX_BLEND_TYPE) {
        packet.fail(format(L"a leg's blend type %d", type));
        return;
    }
    if (!std::isfinite(rate) || !std::isfinite(w) || !std::isfinite(d) || !std::isfinite(e)) {
        packet.fail(L"a leg's blend rate, weight, duration or time is not a number");
        return;
    }
    position = {x, y, 0.0f};
    angle = a;
    // Through local_setTarget so the snapshot is retaken from the new target, or dropped when it
    // is null; the controller reference is set directly.
    local_setTarget(t);
    controller.set(c);
    blendType = type;
    blendRate = rate;
    weight = w;
    duration = d;
    elapsed = e;
}

// The base leg does not move; a kind overrides step with its motion.
void Mover::step(double, double) {}

void Mover::local_start(const Vector3&, float, Enemy*) {}

void Mover::start(const Vector3& startPosition, float startAngle, Enemy* startTarget)
{
    StartCall m;
    m.x = Packet::quantizeFloat(startPosition.x);
    m.y = Packet::quantizeFloat(startPosition.y);
    m.angle = Packet::quantizeFloat(startAngle);
    m.frame = startTarget;
    m.call(this);
}

void Mover::setTarget(Enemy* enemy)
{
    SetTargetCall m;
    m.enemy = enemy;
    m.call(this);
}

// With a target the snapshot is taken at once, so the world getters have a frame before the next
// tick; a null target drops it and the leg falls back to its raw position.
void Mover::local_setTarget(Enemy* enemy)
{
    target.set(enemy);
    if (enemy)
        takeSnapshot(*enemy);
    else
        bHasSnapshot = false;
}

void Mover::setDuration(double seconds)
{
    SetDurationCall m;
    m.seconds = Packet::quantizeFloat(static_cast<float>(seconds));
    m.call(this);
}

void Mover::setBlendIn(int type, float rate)
{
    SetBlendInCall m;
    m.type = type;
    m.rate = Packet::quantizeFloat(rate);
    m.call(this);
}

// Weight restarts at 0 so the leg blends in again; elapsed and bFinished are left alone.
void Mover::local_setBlendIn(int type, float rate)
{
    blendType = type;
    blendRate = rate;
    weight = 0.0f;
}

void Mover::local_setController(MoverController* newController)
{
    controller.set(newController);
}

void Mover::setController(MoverController* newController)
{
    SetControllerCall m;
    m.controller = newController;
    m.call(this);
}

void Mover::restart()
{
    RestartCall m;
    m.call(this);
}

// Rearms the leg: bStartRequested asks the controller's server tick to start it, elapsed restarts,
// and weight is 0 for a blending leg or 1 for one without a blend, so an unblended leg takes over
// at once.
void Mover::local_restart()
{
    bFinished = false;
    bStartRequested = true;
    elapsed = 0.0;
    weight = blendType != 0 ? 0.0f : 1.0f;
}

Vector3 Mover::getWorldPosition() const
{
    // The live target's local2world comes first, then the snapshot matrix through
    // vec3TransformCoord; with neither, position is already in world units.
    if (Enemy* enemy = getTarget())
        return enemy->local2world(position);
    if (bHasSnapshot)
        return vec3TransformCoord(position, snapshotMatrix);
    return position;
}

float Mover::getWorldAngle() const
{
    if (const Enemy* enemy = getTarget())
        return enemy->getMoverRotation() + angle;
    if (bHasSnapshot)
        return snapshotRotation + angle;
    return angle;
}
