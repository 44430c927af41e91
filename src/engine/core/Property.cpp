/*
 * Implements the base property: it keeps a name and flags, passes network serialisation on to its
 * children, and leaves empty text and value hooks for subclasses to override. It also supplies the
 * shared number formatting and parsing helpers. Subclasses build their text with toTrimmedText and
 * call the parse helpers from fromString, so text that does not parse leaves the member as it was.
 */
#include "engine/core/Property.h"

#include "engine/core/ChildIterator.h"
#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"

#include <cerrno>
#include <climits>
#include <cwchar>
#include <cwctype>

OVX_DEFINE_CLASS_NO_FACTORY(Property, OvxBase)

Property::Property(const std::wstring& name, int flags) : flags(flags), name(name) {}

void Property::netSerialize(Packet& packet)
{
    // A property is skipped only when it and the packet share bit 1 or 2. For example, property
    // flags 1 against packet flags 2 still pass.
    if ((flags & packet.flags & (NO_SERIALIZE | NO_SERIALIZE_2)) != 0)
        return;
    for (ChildIterator it(this); !it.done; it.step())
        static_cast<OvxBase*>(it.current)->netSerialize(packet);
}

void Property::serializeValue(Packet&) {}

std::wstring Property::toString()
{
    return L"";
}

void Property::fromString(const std::wstring&) {}

std::wstring Property::describe()
{
    return format(L"%s:%s", name.c_str(), toString().c_str());
}

std::wstring Property::toTrimmedText(double value)
{
    std::wstring text = format(L"%.9lf", value);
    // The check for a point leaves texts such as inf or nan untouched. For example, 2.000000000
    // trims to "2." and then becomes "2.0".
    if (text.find(L'.') != std::wstring::npos) {
        while (text.back() == L'0')
            text.pop_back();
        if (text.back() == L'.')
            text.push_back(L'0');
    }
    return text;
}

// The std parsers rather than the scanf family: scanf has no defined result
// for a number out of range, and these texts may be typed by a user.

bool Property::parseInt(const std::wstring& text, int& out)
{
    const wchar_t* start = text.c_str();
    wchar_t* end = nullptr;
    // wcstol sets errno on overflow but never clears it, so it must be reset first.
    errno = 0;
    long v = std::wcstol(start, &end, 10);
    // long may be wider than int, so a value that fits in a long can still be refused here.
    if (end == start || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return false;
    out = static_cast<int>(v);
    return true;
}

bool Property::parseHex(const std::wstring& text, uint32_t& out)
{
    const wchar_t* start = text.c_str();
    wchar_t* end = nullptr;
    errno = 0;
    unsigned long long v = std::wcstoull(start, &end, 16);
    if (end == start || errno == ERANGE)
        return false;
    // A leading '-' negates modulo 2^64; like "%x", it wraps to 32 bits as
    // long as the digits themselves fit.
    const wchar_t* s = start;
    while (std::iswspace(static_cast<wint_t>(*s)))
        ++s;
    // For example, "-1" parses to 2^64-1, whose negation 1 fits, so out becomes 0xFFFFFFFF.
    unsigned long long magnitude = *s == L'-' ? 0 - v : v;
    if (magnitude > 0xFFFFFFFFull)
        return false;
    out = static_cast<uint32_t>(v);
    return true;
}

bool Property::parseDouble(const std::wstring& text, double& out)
{
    const wchar_t* start = text.c_str();
    wchar_t* end = nullptr;
    double v = std::wcstod(start, &end);
    // wcstod leaves end at start when no number begins the text.
    if (end == start)
        return false;
    out = v;
    return true;
}

bool Property::parseFloat(const std::wstring& text, float& out)
{
    const wchar_t* start = text.c_str();
    wchar_t* end = nullptr;
    float v = std::wcstof(start, &end);
    if (end == start)
        return false;
    out = v;
    return true;
}
