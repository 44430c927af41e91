#pragma once
// An object pointer member. Its text is the resource name of a registered
// resource, else the object's address ("NULL" for none); it describes as the
// pointee's class name and network id. The member
// may be a pointer to any object class T: a value that is not a T is stored
// as null, so the member never points at an object of the wrong type.
#include "engine/core/Property.h"

#include <type_traits>

class PropertyPointer : public Property {
    OVX_DECLARE_CLASS();

public:
    template <class T>
    PropertyPointer(const std::wstring& name, int flags, T** member, const RuntimeClass* pointeeClass)
        : Property(name, flags), member(member), pointeeClass(pointeeClass), readMember(&read<T>),
          writeMember(&write<T>)
    {
        static_assert(std::is_base_of_v<OvxBase, T>, "the member must point at an object");
    }

    void serializeValue(Packet& packet) override;
    std::wstring toString() override;
    // A registered resource's name sets that resource; "0" sets null.
    // Another number is taken only when it is the address of a live object
    // whose class is of the pointee class; an address is never followed on
    // trust.
    void fromString(const std::wstring& text) override;
    std::wstring describe() override;
    virtual void setValue(OvxBase* value);

    OvxBase* getValue() const { return readMember(member); }

    void* member;
    const RuntimeClass* pointeeClass;

private:
    template <class T>
    static OvxBase* read(void* m)
    {
        return *static_cast<T**>(m);
    }
    template <class T>
    static void write(void* m, OvxBase* value)
    {
        *static_cast<T**>(m) = dynamic_cast<T*>(value);
    }

    OvxBase* (*readMember)(void*);
    void (*writeMember)(void*, OvxBase*);
};
