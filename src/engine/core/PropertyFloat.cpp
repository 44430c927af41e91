/*
 * A float member shown with toTrimmedText and parsed with parseFloat, which keeps it unchanged on
 * bad text. COMPACT picks doFloat over doRawFloat in packets.
 */
#include "engine/core/PropertyFloat.h"

#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"

OVX_DEFINE_CLASS_NO_FACTORY(PropertyFloat, Property)

std::wstring PropertyFloat::toString()
{
    return toTrimmedText(*member);
}

void PropertyFloat::fromString(const std::wstring& text)
{
    parseFloat(text, *member);
}

void PropertyFloat::serializeValue(Packet& packet)
{
    if (flags & COMPACT)
        packet.doFloat(*member);
    else
        packet.doRawFloat(*member);
}
