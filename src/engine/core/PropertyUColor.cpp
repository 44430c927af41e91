/*
 * A colour member shown as eight hex digits, e.g. opaque red 0xFFFF0000 shows as ffff0000.
 * parseHex keeps the old colour on bad text.
 */
#include "engine/core/PropertyUColor.h"

#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"

OVX_DEFINE_CLASS_NO_FACTORY(PropertyUColor, Property)

std::wstring PropertyUColor::toString()
{
    return format(L"%08x", *member);
}

void PropertyUColor::fromString(const std::wstring& text)
{
    parseHex(text, *member);
}

void PropertyUColor::serializeValue(Packet& packet)
{
    packet.doInt32(*member);
}
