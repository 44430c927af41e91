/*
 * Shows a 32-bit member as eight hex digits and parses it back with parseHex, so bad text keeps
 * the old value. Packets move it with doInt32.
 */
#include "engine/core/PropertyDWORD.h"

#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"

OVX_DEFINE_CLASS_NO_FACTORY(PropertyDWORD, Property)

std::wstring PropertyDWORD::toString()
{
    return format(L"%08x", *member);
}

void PropertyDWORD::fromString(const std::wstring& text)
{
    parseHex(text, *member);
}

void PropertyDWORD::serializeValue(Packet& packet)
{
    packet.doInt32(*member);
}
