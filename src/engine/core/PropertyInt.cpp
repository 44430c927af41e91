/*
 * An int member with "%d" text. parseInt refuses text with no leading number or a value outside
 * int, and then keeps the member as it was. UNSIGNED switches packets to doUInt.
 */
#include "engine/core/PropertyInt.h"

#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"

OVX_DEFINE_CLASS_NO_FACTORY(PropertyInt, Property)

std::wstring PropertyInt::toString()
{
    return format(L"%d", *member);
}

void PropertyInt::fromString(const std::wstring& text)
{
    parseInt(text, *member);
}

void PropertyInt::serializeValue(Packet& packet)
{
    if (flags & UNSIGNED)
        packet.doUInt(*member);
    else
        packet.doInt(*member);
}
