/*
 * Declares the int property, which reads and writes the member only through its pointer and never
 * keeps a copy.
 */
#pragma once
// An int member: text "%d".
#include "engine/core/Property.h"

class PropertyInt : public Property {
    OVX_DECLARE_CLASS();

public:
    PropertyInt(const std::wstring& name, int flags, int* member) : Property(name, flags), member(member) {}

    void serializeValue(Packet& packet) override;
    std::wstring toString() override;
    void fromString(const std::wstring& text) override;

    int* member;
};
