/*
 * Renders, parses, describes and serialises an object pointer member through the type-specific
 * read and write functions, so a value of the wrong class is stored as null. Text prefers names
 * from the engine's resource manager. Otherwise it falls back to an address, which is accepted
 * only when it matches an entry of the engine's live object list.
 */
#include "engine/core/PropertyPointer.h"

#include "engine/core/ChildIterator.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"

#include <cerrno>
#include <cstdint>
#include <cwchar>

OVX_DEFINE_CLASS_NO_FACTORY(PropertyPointer, Property)

namespace {
ResourceManager* resources()
{
    // With no engine object, no resource names are produced or looked up, and only addresses are
    // used.
    return ovx ? ovx->pResourceManager : nullptr;
}
} // namespace

std::wstring PropertyPointer::toString()
{
    OvxBase* value = getValue();
    if (!value)
        return L"NULL";
    if (ResourceManager* r = resources()) {
        std::wstring name = r->getName(value);
        if (!name.empty())
            return name;
    }
    // An object with no resource name, e.g. at address 0x1a2b30, shows as 001a2b30.
    return format(L"%08lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(value)));
}

void PropertyPointer::fromString(const std::wstring& text)
{
    if (ResourceManager* r = resources()) {
        if (OvxBase* resource = r->find(false, text)) {
            setValue(resource);
            return;
        }
    }
    const wchar_t* start = text.c_str();
    wchar_t* end = nullptr;
    errno = 0;
    unsigned long long address = std::wcstoull(start, &end, 16);
    if (end == start || errno == ERANGE)
        return;
    // Zero gives null at once, even with no engine object.
    if (address == 0) {
        setValue(nullptr);
        return;
    }
    if (!ovx)
        return;
    // The walk stops at the first matching address. A match of the wrong class leaves the member
    // as it was.
    for (ChildIterator it(&ovx->liveObjects); !it.done; it.step()) {
        OvxBase* candidate = static_cast<OvxBase::LiveLink*>(it.current)->object;
        if (reinterpret_cast<uintptr_t>(candidate) != address)
            continue;
        if (!pointeeClass || candidate->getClass()->isKindOf(pointeeClass))
            setValue(candidate);
        return;
    }
}

std::wstring PropertyPointer::describe()
{
    OvxBase* value = getValue();
    if (!value)
        return L"NULL";
    return format(L"%s%d", value->getClass()->name.c_str(), value->objectUID);
}

void PropertyPointer::setValue(OvxBase* value)
{
    writeMember(member, value);
}

void PropertyPointer::serializeValue(Packet& packet)
{
    OvxBase* value = getValue();
    if (flags & BY_RESOURCE_NAME)
        packet.doResourcePointer2(value);
    else
        packet.doPointer2(value);
    // When writing, the member is left alone.
    if (packet.bWriting)
        return;
    // setValue's dynamic_cast turns an object of another class into null, so getValue then reads
    // null while value does not.
    setValue(value);
    // An object of another class than the member's is not taken.
    if (value && !getValue())
        packet.bUnresolved = true;
}
