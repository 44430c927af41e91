/*
 * Spreads the enemies under one parent along a shared path. At start, each leg's offset is its
 * place among its live, active siblings times spacing, plus baseOffset. setup sends the path, base
 * and spacing in one message, and netReplicate adds base and spacing to MoverOnPath's part.
 */
#include "game/objects/movers/MoverOnPathIndexed.h"

#include "game/objects/MoverController.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/LegCall.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(MoverOnPathIndexed, MoverOnPath, 0x1fc03a7fu)

namespace {

class SetupCall : public LegCall<MoverOnPathIndexed> {
    OVX_DECLARE_CLASS();

public:
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doPointer(path);
        packet.doFloat(base);
        packet.doFloat(spacing);
    }
    void addPropertiesTo(PropertyContainer* container) override
    {
        container->addChild(new PropertyPointer(L"", 0, &path, &PathObject::classRecord));
        container->addChild(new PropertyFloat(L"", 0, &base));
        container->addChild(new PropertyFloat(L"", 0, &spacing));
    }
    void execute() override { leg()->local_setup(path, base, spacing); }

    PathObject* path = nullptr;
    float base = 0.0f;
    float spacing = 0.0f;
};
OVX_DEFINE_CLASS_RAW_ID(SetupCall, RPC, 0x045af4a7u)

class StartCall : public LegStartCall<MoverOnPathIndexed> {
    OVX_DECLARE_CLASS();
};
OVX_DEFINE_CLASS_RAW_ID(StartCall, RPC, 0xa6fc58b3u)

} // namespace

void MoverOnPathIndexed::netReplicate(Packet& packet)
{
    MoverOnPath::netReplicate(packet);
    float b = baseOffset;
    float s = spacing;
    packet.doFloat(b);
    packet.doFloat(s);
    if (packet.bWriting || packet.bError)
        return;
    baseOffset = b;
    spacing = s;
}

void MoverOnPathIndexed::local_start(const Vector3&, float, Enemy*)
{
    int place = 0;
    const MoverController* c = getController();
    const Enemy* e = c ? c->getOwner() : nullptr;
    // Without a controller, an owner or a parent the place stays 0, so the offset is just
    // baseOffset.
    if (e && e->parent) {
        int index = 0;
        // Dead or inactive siblings are skipped and not counted. If the owner is itself dead or
        // inactive it is never matched and keeps place 0.
        for (const BasicLink* child = e->parent->firstChild; child; child = child->next) {
            if (child->bDead || child->bInactive)
                continue;
            if (child == e) {
                place = index;
                break;
            }
            ++index;
        }
    }
    // Example: two live siblings ahead, spacing 0.1 and base 0.25 give an offset of 0.45.
    offset = static_cast<float>(place) * spacing + baseOffset;
}

void MoverOnPathIndexed::setup(PathObject* path, float base, float newSpacing)
{
    SetupCall m;
    m.path = path;
    m.base = Packet::quantizeFloat(base);
    m.spacing = Packet::quantizeFloat(newSpacing);
    m.call(this);
}

void MoverOnPathIndexed::local_setup(PathObject* path, float base, float newSpacing)
{
    pathObject.set(path);
    baseOffset = base;
    spacing = newSpacing;
    // The offset stays 0 until local_start works out the place.
    offset = 0.0f;
}
