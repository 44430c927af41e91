/*
 * Moves an enemy's leg along a path object by driving an animated progress value from fromProgress
 * to toProgress. setup, setFlipHeading and start each travel as a remote call whose local_ half
 * sets the fields. step samples the path at the current progress and sets the finished flag once
 * the animation completes. The start call ignores its position, angle and frame, so setup must
 * have run first for the progress range to mean anything.
 */
#include "game/objects/movers/MoverAlongPath.h"

#include "engine/core/PropertyAdders.h"
#include "engine/core/PropertyBool.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/LegCall.h"
#include "game/objects/movers/LegDebugDrawing.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(MoverAlongPath, Mover, 0x427d8f3eu)

namespace {

class SetupCall : public LegCall<MoverAlongPath> {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doPointer(path);
        packet.doFloat(from);
        packet.doFloat(to);
        packet.doInt(type);
        packet.doFloat(rate);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyPointer(L"", 0, &path, &PathObject::classRecord));
        container->addChild(new PropertyFloat(L"", 0, &from));
        container->addChild(new PropertyFloat(L"", 0, &to));
        addIntProperty(container, L"", &type);
        container->addChild(new PropertyFloat(L"", 0, &rate));
    }
    // Easing types that InterpolatedValue does not know are refused before local_setup can store
    // them.
    bool isAcceptable() const override { return RPC::isAcceptable() && InterpolatedValue::isEasingType(type); }
    void execute() override { leg()->local_setup(path, from, to, type, rate); }

    PathObject* path = nullptr;
    float from = 0.0f;
    float to = 0.0f;
    int type = 0;
    float rate = 0.0f;
};
OVX_DEFINE_CLASS_RAW_ID(SetupCall, RPC, 0xd0f96026u)

class SetFlipHeadingCall : public LegCall<MoverAlongPath> {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doBool(flip);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyBool(L"", 0, &flip));
    }
    void execute() override { leg()->local_setFlipHeading(flip); }

    bool flip = false;
};
OVX_DEFINE_CLASS_RAW_ID(SetFlipHeadingCall, RPC, 0x7c531415u)

class StartCall : public LegStartCall<MoverAlongPath> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(StartCall, RPC, 0xfe91d332u)

} // namespace

MoverAlongPath::MoverAlongPath() = default;

MoverAlongPath::~MoverAlongPath()
{
    // Drops the reference to the path object as the leg goes.
    pathObject.set(nullptr);
}

PathObject* MoverAlongPath::getPathObject() const
{
    return static_cast<PathObject*>(pathObject.target);
}

void MoverAlongPath::netReplicate(Packet& packet)
{
    Mover::netReplicate(packet);
    PathObject* p = getPathObject();
    packet.doPointer(p);
    // The animated value's own part: its object part (no children, so one
    // clear bit), rate, from, to, t, then its type.
    uint8_t bHasChildren = 0;
    packet.doBit(bHasChildren, 0);
    float r = progressValue.rate;
    float a = progressValue.from;
    float b = progressValue.to;
    float t = progressValue.t;
    int type = progressValue.type;
    packet.doFloat(r);
    packet.doFloat(a);
    packet.doFloat(b);
    packet.doFloat(t);
    packet.doInt(type);
    float from = fromProgress;
    float to = toProgress;
    bool flip = bFlipHeading;
    packet.doFloat(from);
    packet.doFloat(to);
    packet.doBool(flip);
    if (packet.bWriting || packet.bError)
        return;
    // Checked in order: a set child bit fails at once, then the type, then the rate and endpoints.
    // Nothing below assigns progressValue, so these replicated fields reach it only through the
    // two accept calls.
    if ((bHasChildren & 1) || !progressValue.acceptReplicatedType(type) ||
        !progressValue.acceptReplicated(r, a, b, t)) {
        packet.fail();
        return;
    }
    pathObject.set(p);
    fromProgress = from;
    toProgress = to;
    bFlipHeading = flip;
}

void MoverAlongPath::render()
{
    const PathObject* p = getPathObject();
    if (!p || !isPathDebugShown())
        return;
    // Point i samples the path at fractionAt(i / 31): point 0 at fraction 0 and point 31 at
    // fraction 1, in the target enemy's frame.
    drawPathStrip(p->path, [p](int i) { return p->fractionAt(static_cast<float>(i) / 31.0f); }, getTarget());
}

void MoverAlongPath::step(double time, double dt)
{
    constexpr float PI = InterpolatedValue::PI;
    progressValue.tick(time, dt);
    // A path evaluation that fails leaves the position and angle as they were, and a flipped
    // heading is added only when evaluation succeeds.
    if (const PathObject* p = getPathObject())
        if (p->evaluateAt(position, progressValue.value, &angle) && bFlipHeading)
            angle += PI;
    // Finishing depends only on the animation's progress, not on whether a path is set.
    if (progressValue.t >= 1.0f)
        bFinished = true;
}

void MoverAlongPath::local_start(const Vector3&, float, Enemy*)
{
    // Restarts the animation at fromProgress and aims it at toProgress, using the type and rate
    // given by setup.
    progressValue.setValue(fromProgress);
    progressValue.setTarget(toProgress);
}

void MoverAlongPath::setup(PathObject* path, float from, float to, int type, float newRate)
{
    SetupCall m;
    m.path = path;
    // The floats are quantized before sending, so sender and receivers store the same values; type
    // and path go as they are.
    m.from = Packet::quantizeFloat(from);
    m.to = Packet::quantizeFloat(to);
    m.type = type;
    m.rate = Packet::quantizeFloat(newRate);
    m.call(this);
}

void MoverAlongPath::local_setup(PathObject* path, float from, float to, int type, float newRate)
{
    pathObject.set(path);
    fromProgress = from;
    toProgress = to;
    // Type and rate are stored unchecked here; only the remote call checks the type.
    progressValue.type = type;
    progressValue.rate = newRate;
}

void MoverAlongPath::setFlipHeading(bool flip)
{
    SetFlipHeadingCall m;
    m.flip = flip;
    m.call(this);
}
