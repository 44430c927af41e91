/*
 * Declares the string property. It points at a std::wstring owned by the object, which must
 * outlive the property, and it stores no text of its own.
 */
#pragma once
// A wide string member: the text itself.
#include "engine/core/Property.h"

#include <string>

class PropertyUString : public Property {
    OVX_DECLARE_CLASS();

public:
    PropertyUString(const std::wstring& name, int flags, std::wstring* member) : Property(name, flags), member(member) {}

    void serializeValue(Packet& packet) override;
    std::wstring toString() override;
    void fromString(const std::wstring& text) override;

    std::wstring* member;
};
