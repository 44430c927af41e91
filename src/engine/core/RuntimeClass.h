#pragma once
// One static record per registered class: name, 32-bit id, parent, factory
// and, once the manager has sorted the names, the class index that the
// network protocol sends. Records register themselves during static
// initialisation, before the program entry runs.
#include "engine/core/RuntimeObject.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

class RuntimeClassManager;

// h = h * 33 + c over the UTF-16 code units of the name, from 0, modulo 2^32.
// wchar_t holds whole code points here, so a point above U+FFFF counts as its
// two surrogates.
constexpr uint32_t classIdOf(std::wstring_view name)
{
    uint32_t h = 0;
    for (wchar_t c : name) {
        uint32_t u = static_cast<uint32_t>(c);
        if (u > 0xFFFF) {
            u -= 0x10000;
            h = h * 33 + (0xD800 + (u >> 10));
            h = h * 33 + (0xDC00 + (u & 0x3FF));
        } else {
            h = h * 33 + u;
        }
    }
    return h;
}

// "_" and the id in eight lower-case hexadecimal digits: the registered name
// of every class that is not an engine class.
std::wstring hashedClassName(uint32_t id);

class RuntimeClass {
public:
    using Factory = RuntimeObject* (*)();
    // Whether objects of the class travel: made on a client by a spawn from
    // its server or a recording. Only the classes that register with the
    // NETWORKED macros below do; a spawn of any other class is bad input.
    enum class Travel { Local, Networked };

    // `parent` equal to this record (or null) registers a root class. The
    // record is pushed at the head of `manager`'s list (the process-wide
    // manager when null).
    RuntimeClass(uint32_t id, const std::wstring& name, RuntimeClass* parent, Factory factory,
                 RuntimeClassManager* manager = nullptr);
    RuntimeClass(uint32_t id, const std::wstring& name, RuntimeClass* parent, Factory factory, Travel travel,
                 RuntimeClassManager* manager = nullptr);
    virtual ~RuntimeClass();

    RuntimeClass(const RuntimeClass&) = delete;
    RuntimeClass& operator=(const RuntimeClass&) = delete;

    std::wstring getName() const { return name; }
    // True when `kind` is this record or is reached by following `parent`.
    bool isKindOf(const RuntimeClass* kind) const;
    // A new instance, or null for a class that is never created by class.
    RuntimeObject* create() const { return factory ? factory() : nullptr; }

    std::wstring name;
    uint32_t id;
    int index = -1; // position in the sorted class array; -1 until it is built
    Factory factory;
    RuntimeClass* next = nullptr; // the record registered before this one
    RuntimeClass* parent;
    bool bNetworked = false; // Travel::Networked; not inherited
};

template <class T>
RuntimeObject* ovxCreate()
{
    return new T();
}

#define OVX_CLASS_RECORD_(Class, Parent, Id, Name, Factory, Travel)                               \
    static_assert(std::is_base_of_v<RuntimeObject, Class>, #Class " must derive from RuntimeObject"); \
    static_assert(std::is_base_of_v<Parent, Class>, #Class " must derive from " #Parent);           \
    RuntimeClass Class::classRecord(Id, Name, &Parent::classRecord, Factory, Travel);              \
    const RuntimeClass* Class::getClass() const { return &classRecord; }
#define OVX_LOCAL_ RuntimeClass::Travel::Local
#define OVX_NETWORKED_ RuntimeClass::Travel::Networked

// Registrations, one line in the class's source file. A class that registers
// without a parent names itself as its parent.
//
// An engine class under its own name, created by class:
#define OVX_DEFINE_CLASS(Class, Parent) \
    OVX_CLASS_RECORD_(Class, Parent, classIdOf(L"" #Class), L"" #Class, &ovxCreate<Class>, OVX_LOCAL_)
// An engine class under its own name that is never created by class:
#define OVX_DEFINE_CLASS_NO_FACTORY(Class, Parent) \
    OVX_CLASS_RECORD_(Class, Parent, classIdOf(L"" #Class), L"" #Class, nullptr, OVX_LOCAL_)
// A game class: registered as "_" + the id of its class name, which is given
// as a constant and checked against the name at compile time. The name itself
// is not stored in the program.
#define OVX_DEFINE_CLASS_ID(Class, Parent, Id)                                        \
    static_assert(classIdOf(L"" #Class) == (Id), "the id of " #Class " is misspelt"); \
    OVX_CLASS_RECORD_(Class, Parent, Id, hashedClassName(Id), &ovxCreate<Class>, OVX_LOCAL_)
// As above for a class whose id was computed from a name other than its name
// in this source (the remote-call messages).
#define OVX_DEFINE_CLASS_RAW_ID(Class, Parent, Id) \
    OVX_CLASS_RECORD_(Class, Parent, Id, hashedClassName(Id), &ovxCreate<Class>, OVX_LOCAL_)
// Classes whose objects travel (the server spawns them on its clients; a
// recording replays those spawns). Every other class is refused in a spawn.
// Remote-call messages travel as calls and need no mark.
#define OVX_DEFINE_NETWORKED_CLASS(Class, Parent) \
    OVX_CLASS_RECORD_(Class, Parent, classIdOf(L"" #Class), L"" #Class, &ovxCreate<Class>, OVX_NETWORKED_)
#define OVX_DEFINE_NETWORKED_CLASS_ID(Class, Parent, Id)                              \
    static_assert(classIdOf(L"" #Class) == (Id), "the id of " #Class " is misspelt"); \
    OVX_CLASS_RECORD_(Class, Parent, Id, hashedClassName(Id), &ovxCreate<Class>, OVX_NETWORKED_)
#define OVX_DEFINE_NETWORKED_CLASS_RAW_ID(Class, Parent, Id) \
    OVX_CLASS_RECORD_(Class, Parent, Id, hashedClassName(Id), &ovxCreate<Class>, OVX_NETWORKED_)
