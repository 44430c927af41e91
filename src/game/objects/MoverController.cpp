/*
 * Drives an enemy's flight program over the legs of Mover.cpp. On the server, tick moves a
 * finished active leg from the queue into the held slot, makes the first queued leg active and
 * starts it from the held leg's point, angle and frame, or from the controller's own position and
 * heading. Each of these is sent as one of the calls declared here, whose execute runs the
 * matching local_ method. Every machine then ticks the held and active legs, takes position and
 * heading from them, blending by the active leg's weight, and derives rotation from heading.
 */
#include "game/objects/MoverController.h"

#include "engine/core/Packet.h"
#include "engine/core/PropertyAdders.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyFloat.h"
#include "engine/core/PropertyPointer.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/core/SystemUtils.h"
#include "engine/net/NetRole.h"
#include "engine/present/InterpolatedValue.h"
#include "engine/present/VectorEasing.h"
#include "game/objects/Enemy.h"
#include "game/objects/Mover.h"
#include "game/objects/MoverPoint.h"

#include <cmath>

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(MoverController, OvxBase, 0x7aa0cb6bu)

namespace {

class ControllerCall : public RPC {
public:
    ControllerCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &MoverController::classRecord; }
    MoverController* controller() const { return static_cast<MoverController*>(target); }
};

class SetOwnerCall : public ControllerCall {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doPointer(owner);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyPointer(L"", 0, &owner, &Enemy::classRecord));
    }
    void execute() override { controller()->local_setOwner(owner); }

    Enemy* owner = nullptr;
};
OVX_DEFINE_CLASS_RAW_ID(SetOwnerCall, RPC, 0x98e01313u)

class ClearCall : public ControllerCall {
    OVX_DECLARE_CLASS();

public:
    void execute() override { controller()->local_clear(); }
};
OVX_DEFINE_CLASS_RAW_ID(ClearCall, RPC, 0xee385d80u)

class PlaceAtCall : public ControllerCall {
    OVX_DECLARE_CLASS();

public:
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
    void execute() override { controller()->local_placeAt(x, y, 0.0f, angle, frame); }

    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f;
    Enemy* frame = nullptr;
};
OVX_DEFINE_CLASS_RAW_ID(PlaceAtCall, RPC, 0x42073fadu)

class IntCall : public ControllerCall {
public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doInt(value);
    }
    void addPropertiesTo(PropertyContainer* container) override { addIntProperty(container, L"", &value); }

    int value = 0;
};

class SetLoopCall : public IntCall {
    OVX_DECLARE_CLASS();

public:
    // Only a loop of 0 or more is accepted, the same rule netReplicate applies to a copy.
    bool isAcceptable() const override { return RPC::isAcceptable() && MoverController::isLoop(value); }
    void execute() override { controller()->local_setLoop(value); }
};
OVX_DEFINE_CLASS_RAW_ID(SetLoopCall, RPC, 0xb32cc7d9u)

class SetRotationModeCall : public IntCall {
    OVX_DECLARE_CLASS();

public:
    void execute() override { controller()->local_setRotationMode(value); }
};
OVX_DEFINE_CLASS_RAW_ID(SetRotationModeCall, RPC, 0x1378ca46u)

// The three calls that carry a leg.
class MoverArgumentCall : public ControllerCall {
public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doPointer(mover);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyPointer(L"", 0, &mover, &Mover::classRecord));
    }

    Mover* mover = nullptr;
};

class SetActiveCall : public MoverArgumentCall {
    OVX_DECLARE_CLASS();

public:
    // None, or a leg of this controller's queue.
    bool isAcceptable() const override { return RPC::isAcceptable() && (!mover || mover->parent == target); }
    void execute() override { controller()->local_setActive(mover); }
};
OVX_DEFINE_CLASS_RAW_ID(SetActiveCall, RPC, 0x789b7b31u)

class QueueMoverCall : public MoverArgumentCall {
    OVX_DECLARE_CLASS();

public:
    // A leg that may join the queue: never null, never in a list already.
    bool isAcceptable() const override { return RPC::isAcceptable() && mover && target->canAdopt(mover); }
    void execute() override { controller()->local_queueMover(mover); }
};
OVX_DEFINE_CLASS_RAW_ID(QueueMoverCall, RPC, 0xf5ee1196u)

class SetMoverCall : public MoverArgumentCall {
    OVX_DECLARE_CLASS();

public:
    // None, or a leg in no queue: held legs are outside the queue.
    bool isAcceptable() const override { return RPC::isAcceptable() && (!mover || !mover->parent); }
    void execute() override { controller()->local_setMover(mover); }
};
OVX_DEFINE_CLASS_RAW_ID(SetMoverCall, RPC, 0x25ac1621u)

} // namespace

MoverController::MoverController() = default;

MoverController::~MoverController()
{
    owner.set(nullptr);
    activeMover.set(nullptr);
    if (OvxBase* held = heldMover.target) {
        heldMover.set(nullptr);
        held->destroy();
    }
}

Mover* MoverController::getHeldMover() const
{
    return static_cast<Mover*>(heldMover.target);
}

Mover* MoverController::getActiveMover() const
{
    return static_cast<Mover*>(activeMover.target);
}

Enemy* MoverController::getOwner() const
{
    return static_cast<Enemy*>(owner.target);
}

// Children flagged bDead are skipped; the search stops at the first live child.
Mover* MoverController::firstQueued() const
{
    for (BasicLink* c = firstChild; c; c = c->next)
        if (!c->bDead)
            return dynamic_cast<Mover*>(c);
    return nullptr;
}

void MoverController::tick(double time, double dt)
{
    // The program decisions run only where the ServerOnlyBlock does not skip; other machines
    // follow them through the calls and run only the ticking below.
    if (ServerOnlyBlock block; !block.bSkip) {
        Mover* active = getActiveMover();
        // A finished active leg leaves the queue and becomes held, and local_setMover disposes of
        // the leg held before it. If the queue is then empty and loop is nonzero,
        // setMover(nullptr) moves the finished leg out too: with loop 1 it is requeued, so a
        // one-leg program repeats, otherwise it is destroyed. With loop 0 it stays held.
        if (active && active->bFinished) {
            netRemoveChild(active);
            setMover(active);
            if (!firstQueued() && loop != 0)
                setMover(nullptr);
        }
        // Whenever the front of the queue differs from the active reference, it becomes active;
        // with an empty queue the active leg becomes null.
        if (Mover* first = firstQueued(); first != getActiveMover())
            setActive(first);
        active = getActiveMover();
        // bStartRequested comes from local_restart, which local_queueMover runs, so each leg is
        // started once after it is queued; clearing the flag keeps later ticks from starting it
        // again.
        if (active && active->bStartRequested) {
            // The held leg's own point, angle and frame, not its world
            // position: the next leg starts in the same frame.
            if (const Mover* held = getHeldMover())
                active->start(held->position, held->angle, held->getTarget());
            else
                active->start(position, heading, nullptr);
            active->bStartRequested = false;
        }
    }
    if (Mover* held = getHeldMover()) {
        held->tick(time, dt);
        position = held->getWorldPosition();
        heading = held->getWorldAngle();
    }
    if (Mover* active = getActiveMover()) {
        active->tick(time, dt);
        if (active->blendType != 0 && getHeldMover()) {
            // Position eases from the held leg's world point toward the active one's by the active
            // weight, with blendType chosen as interpolateVector's easing; the heading blend is
            // set from the two angles and bChanged and read at the same weight.
            position = interpolateVector(position, active->getWorldPosition(), active->weight, active->blendType);
            headingBlend.set(heading, active->getWorldAngle(), bChanged);
            heading = headingBlend.getAt(active->weight);
        } else {
            position = active->getWorldPosition();
            heading = active->getWorldAngle();
        }
        // Cleared after the first tick with an active leg, so the flag stands only for the tick
        // after the held leg changes or a copy is read.
        bChanged = false;
    }
    computeRotation();
}

// Modes 1 to 4 scale cos(heading) by TILT[mode], e.g. mode 1 gives -0.5 at heading 0 and 0.5 at
// heading pi. Modes 5 and 6 copy the heading, and mode 0 gives 0.
void MoverController::computeRotation()
{
    static constexpr double TILT[5] = {0.0, -0.5, -0.25, -0.125, -0.0625};
    switch (rotationMode) {
    case 0:
        rotation = 0.0f;
        break;
    case 1:
    case 2:
    case 3:
    case 4:
        rotation = static_cast<float>(std::cos(heading) * TILT[rotationMode]);
        break;
    case 5:
    case 6:
        rotation = heading;
        break;
    default:
        break;
    }
}

void MoverController::render()
{
    if (Mover* active = getActiveMover())
        active->render();
}

void MoverController::netReplicate(Packet& packet)
{
    OvxBase::netReplicate(packet);
    if (!packet.bWriting) {
        // Only legs belong in the queue.
        for (BasicLink* c = firstChild; c;) {
            // The next link is saved first so the walk goes on past a removed child.
            BasicLink* following = c->next;
            if (!static_cast<OvxBase*>(c)->getClass()->isKindOf(&Mover::classRecord)) {
                removeChild(static_cast<OvxBase*>(c));
                packet.fail();
            }
            c = following;
        }
    }
    Enemy* o = getOwner();
    packet.doPointer(o);
    // The heading blend's own part: its object part (it has no children,
    // so one clear bit), then its two angles.
    uint8_t bHasChildren = 0;
    packet.doBit(bHasChildren, 0);
    if (!packet.bWriting && (bHasChildren & 1)) {
        packet.fail();
        return;
    }
    float from = headingBlend.from;
    float to = headingBlend.to;
    packet.doFloat(from);
    packet.doFloat(to);
    Mover* held = getHeldMover();
    Mover* active = getActiveMover();
    packet.doPointer(held);
    packet.doPointer(active);
    int l = loop;
    int mode = rotationMode;
    packet.doInt(l);
    packet.doInt(mode);
    // Writers and failed reads stop here; a read is checked in full before any of the fields below
    // is stored.
    if (packet.bWriting || packet.bError)
        return;
    // A held leg must have no parent, since it sits outside the queue; an active leg must be one
    // of this controller's children; headingBlend.acceptReplicated must take the two angles.
    if (!headingBlend.acceptReplicated(from, to) || (held && held->parent) || (active && active->parent != this)) {
        packet.fail();
        return;
    }
    if (!isLoop(l)) {
        packet.fail(format(L"a flight program's loop %d", l));
        return;
    }
    owner.set(o);
    heldMover.set(held);
    activeMover.set(active);
    loop = l;
    rotationMode = mode;
    // Not carried: a tick with an active leg clears it, and a copy is read
    // between ticks. Every machine reading the copy at a join takes this
    // value, so the next blend starts from the carried angles everywhere.
    bChanged = active == nullptr;
}

void MoverController::setOwner(Enemy* enemy)
{
    SetOwnerCall m;
    m.owner = enemy;
    m.call(this);
}

void MoverController::local_setOwner(Enemy* enemy)
{
    owner.set(enemy);
}

void MoverController::placeAt(float x, float y, float, float pointAngle, Enemy* frame)
{
    PlaceAtCall m;
    m.x = Packet::quantizeFloat(x);
    m.y = Packet::quantizeFloat(y);
    m.angle = Packet::quantizeFloat(pointAngle);
    m.frame = frame;
    m.call(this);
}

// Sends clear, then builds and registers a fresh MoverPoint and runs its post-replicate and
// post-spawn passes before setting its point and target. Through setMover it becomes the held leg,
// not a queued one, so the controller follows it until legs are queued.
void MoverController::local_placeAt(float x, float y, float z, float pointAngle, Enemy* frame)
{
    clear();
    auto* point = new MoverPoint;
    THEROLE->registerObject(point, 0);
    point->setPoint({x, y, z}, pointAngle);
    point->netPostReplicateAll();
    point->netPostSpawnAll();
    point->setTarget(frame);
    setMover(point);
}

void MoverController::queueMover(Mover* mover)
{
    QueueMoverCall m;
    m.mover = mover;
    m.call(this);
}

// The leg becomes a child, refers back to this controller and is restarted, which sets
// bStartRequested so the server's tick starts it once it reaches the front.
void MoverController::local_queueMover(Mover* mover)
{
    netAddChild(mover);
    mover->setController(this);
    mover->restart();
}

void MoverController::setMover(Mover* mover)
{
    SetMoverCall m;
    m.mover = mover;
    m.call(this);
}

// The old held leg is disposed of by loop: 1 sends it back to the queue, and any other value
// destroys it, with a positive loop counting down. E.g. loop 2 becomes 1, after which finished
// legs are requeued; 0 stays 0. bChanged feeds headingBlend.set on the next blending tick.
void MoverController::local_setMover(Mover* mover)
{
    if (Mover* held = getHeldMover()) {
        heldMover.set(nullptr);
        if (loop == 1) {
            queueMover(held);
        } else {
            held->destroy();
            if (loop > 0)
                --loop;
        }
    }
    bChanged = true;
    heldMover.set(mover);
}

void MoverController::setLoop(int n)
{
    SetLoopCall m;
    m.value = n;
    m.call(this);
}

void MoverController::setRotationMode(int mode)
{
    SetRotationModeCall m;
    m.value = mode;
    m.call(this);
}

void MoverController::clear()
{
    ClearCall m;
    m.call(this);
}

// The active reference is only cleared, since an accepted active leg is one of the children that
// netDeleteChildren removes.
void MoverController::local_clear()
{
    netDeleteChildren();
    if (OvxBase* held = heldMover.target) {
        heldMover.set(nullptr);
        held->destroy();
    }
    activeMover.set(nullptr);
}

void MoverController::setActive(Mover* mover)
{
    SetActiveCall m;
    m.mover = mover;
    m.call(this);
}

void MoverController::local_setActive(Mover* mover)
{
    activeMover.set(mover);
}
