/*
 * A double member with trimmed decimal text. parseDouble keeps the old value when no number begins
 * the text, and packets carry the value narrowed to float.
 */
#include "engine/core/PropertyDouble.h"

#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"

OVX_DEFINE_CLASS_NO_FACTORY(PropertyDouble, Property)

std::wstring PropertyDouble::toString()
{
    return toTrimmedText(*member);
}

void PropertyDouble::fromString(const std::wstring& text)
{
    parseDouble(text, *member);
}

void PropertyDouble::serializeValue(Packet& packet)
{
    // Both ways the member keeps the single-precision value that travels.
    float f = static_cast<float>(*member);
    // COMPACT chooses doFloat over doRawFloat; addDoubleProperty always sets it.
    if (flags & COMPACT)
        packet.doFloat(f);
    else
        packet.doRawFloat(f);
    *member = f;
}
