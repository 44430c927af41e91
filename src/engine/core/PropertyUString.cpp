/*
 * A wide string member copied verbatim both ways, so any text, even empty text, is accepted.
 * Packets move it with doUString.
 */
#include "engine/core/PropertyUString.h"

#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"

OVX_DEFINE_CLASS_NO_FACTORY(PropertyUString, Property)

std::wstring PropertyUString::toString()
{
    return *member;
}

void PropertyUString::fromString(const std::wstring& text)
{
    *member = text;
}

void PropertyUString::serializeValue(Packet& packet)
{
    packet.doUString(*member, -1);
}
