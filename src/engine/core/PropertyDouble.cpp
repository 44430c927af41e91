#include "engine/core/PropertyDouble.h"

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
