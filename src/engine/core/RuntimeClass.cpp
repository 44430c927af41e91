#include "engine/core/RuntimeClass.h"

#include "engine/core/RuntimeClassManager.h"

std::wstring hashedClassName(uint32_t id)
{
    static const wchar_t digits[] = L"0123456789abcdef";
    std::wstring name(9, L'_');
    for (int i = 8; i >= 1; --i) {
        name[i] = digits[id & 0xF];
        id >>= 4;
    }
    return name;
}

RuntimeClass::RuntimeClass(uint32_t id, const std::wstring& name, RuntimeClass* parent, Factory factory,
                           RuntimeClassManager* manager)
    : name(name), id(id), factory(factory), parent(parent == this ? nullptr : parent)
{
    (manager ? manager : RuntimeClassManager::getInstance())->registerClass(this);
}

RuntimeClass::RuntimeClass(uint32_t id, const std::wstring& name, RuntimeClass* parent, Factory factory,
                           Travel travel, RuntimeClassManager* manager)
    : RuntimeClass(id, name, parent, factory, manager)
{
    bNetworked = travel == Travel::Networked;
}

// Records stay in the registration list: they live until the static objects
// are destroyed at exit, and nothing walks the list after that.
RuntimeClass::~RuntimeClass() = default;

bool RuntimeClass::isKindOf(const RuntimeClass* kind) const
{
    // A chain is a handful of records long; walking it is the definition.
    for (const RuntimeClass* c = this; c; c = c->parent)
        if (c == kind)
            return true;
    return false;
}
