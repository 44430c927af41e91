#pragma once
// dynamic_cast for the comparisons that run over every object of every
// machine after every frame. A plain dynamic_cast walks the class tree and
// compares the type names letter by letter at each step, and the comparer
// asks the same few questions of the same few classes many million times a
// run; the answer depends on the object's C++ type alone, so it is kept per
// type (the first question of a type makes the real cast).
#include "engine/core/OvxBase.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

template <class T>
T* kindOf(OvxBase* object)
{
    // A downcast from OvxBase: the static_cast below compiles only where the
    // class holds one OvxBase, not virtually, as dynamic_cast would find it.
    static_assert(std::is_base_of_v<OvxBase, T>);
    if (!object)
        return nullptr;
    // The answers by the object's own type, in slots picked by the address
    // of its type record (two types that meet in a slot take turns in it).
    struct Known {
        const std::type_info* type = nullptr;
        bool bIs = false;
    };
    constexpr size_t SLOTS = 128;
    static Known known[SLOTS];
    const std::type_info* type = &typeid(*object);
    Known& slot = known[(reinterpret_cast<uintptr_t>(type) >> 4) % SLOTS];
    if (slot.type != type)
        slot = {type, dynamic_cast<T*>(object) != nullptr};
    return slot.bIs ? static_cast<T*>(object) : nullptr;
}

template <class T>
T* kindOf(OvxBase& object)
{
    return kindOf<T>(&object);
}
