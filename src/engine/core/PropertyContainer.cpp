/*
 * Groups child properties. Description and value serialisation walk the children in order, and the
 * container has no member of its own.
 */
#include "engine/core/PropertyContainer.h"

#include "engine/core/ChildIterator.h"
#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"

OVX_DEFINE_CLASS_NO_FACTORY(PropertyContainer, Property)

std::wstring PropertyContainer::toString()
{
    return firstChild ? L"..." : L"(empty)";
}

std::wstring PropertyContainer::describe()
{
    std::wstring text = name + L"(";
    bool first = true;
    for (ChildIterator it(this); !it.done; it.step()) {
        // A comma goes before every child but the first, e.g. pos(x:1,y:2).
        if (!first)
            text += L",";
        first = false;
        text += static_cast<Property*>(it.current)->describe();
    }
    return text + L")";
}

void PropertyContainer::serializeValue(Packet& packet)
{
    // In child order; a nested container serialises in place.
    for (ChildIterator it(this); !it.done; it.step()) {
        Property* p = static_cast<Property*>(it.current);
        // Children flagged 1 or 2 are always skipped here, whatever the packet's flags are, unlike
        // netSerialize, which needs both to share a bit.
        if (!(p->flags & (NO_SERIALIZE | NO_SERIALIZE_2)))
            p->serializeValue(packet);
    }
}
