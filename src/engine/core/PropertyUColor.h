#pragma once
// An ARGB colour member: text "%08x", parsed as hexadecimal.
#include "engine/core/Property.h"

#include <cstdint>

class PropertyUColor : public Property {
    OVX_DECLARE_CLASS();

public:
    PropertyUColor(const std::wstring& name, int flags, uint32_t* member) : Property(name, flags), member(member) {}

    void serializeValue(Packet& packet) override;
    std::wstring toString() override;
    void fromString(const std::wstring& text) override;

    uint32_t* member;
};
