/*
 * Each method reads the member at call time. fromString is not overridden, so the base no-op
 * leaves the member unchanged.
 */
#include "engine/core/PropertyBool.h"

#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"

OVX_DEFINE_CLASS_NO_FACTORY(PropertyBool, Property)

std::wstring PropertyBool::toString()
{
    return std::wstring(1, *member ? L'\x0E' : L'\x0D');
}

std::wstring PropertyBool::describe()
{
    return format(L"%s:%s", name.c_str(), *member ? L"true" : L"false");
}

void PropertyBool::serializeValue(Packet& packet)
{
    packet.doBool(*member);
}
