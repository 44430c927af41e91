/*
 * Pins a leg at a fixed offset on a shared PathObject. Each step asks the object for the point and
 * heading at that offset, so the leg moves only as the object does. The object is held through an
 * ObjectRef, which is set by the setup message or by netReplicate and cleared in the destructor.
 */
#include "game/objects/movers/MoverOnPath.h"

#include "game/objects/PathObject.h"
#include "game/objects/movers/LegCall.h"
#include "game/objects/movers/LegDebugDrawing.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(MoverOnPath, Mover, 0x019b9540u)

namespace {

class SetupCall : public LegCall<MoverOnPath> {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doPointer(path);
        packet.doFloat(offset);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyPointer(L"", 0, &path, &PathObject::classRecord));
        container->addChild(new PropertyFloat(L"", 0, &offset));
    }
    void execute() override { leg()->local_setup(path, offset); }

    PathObject* path = nullptr;
    float offset = 0.0f;
};
OVX_DEFINE_CLASS_RAW_ID(SetupCall, RPC, 0x3b7b3d28u)

} // namespace

MoverOnPath::MoverOnPath() = default;

MoverOnPath::~MoverOnPath()
{
    pathObject.set(nullptr);
}

PathObject* MoverOnPath::getPathObject() const
{
    // The reference is set only from PathObject pointers in this class, which is what makes this
    // cast hold.
    return static_cast<PathObject*>(pathObject.target);
}

void MoverOnPath::netReplicate(Packet& packet)
{
    Mover::netReplicate(packet);
    PathObject* p = getPathObject();
    float o = offset;
    packet.doPointer(p);
    packet.doFloat(o);
    if (packet.bWriting || packet.bError)
        return;
    // A null pointer read from the packet clears the reference.
    pathObject.set(p);
    offset = o;
}

void MoverOnPath::render()
{
    const PathObject* p = getPathObject();
    if (!p || !isPathDebugShown())
        return;
    drawPathStrip(p->path, [p](int i) { return p->fractionAt(static_cast<float>(i) / 31.0f); }, getTarget());
}

void MoverOnPath::step(double, double)
{
    // With no path object the step does nothing, so position and angle keep their last values.
    if (const PathObject* p = getPathObject())
        p->evaluateAt(position, offset, &angle);
}

void MoverOnPath::setup(PathObject* path, float newOffset)
{
    SetupCall m;
    m.path = path;
    m.offset = Packet::quantizeFloat(newOffset);
    m.call(this);
}

void MoverOnPath::local_setup(PathObject* path, float newOffset)
{
    pathObject.set(path);
    offset = newOffset;
}
