/*
 * Declares the float property. It holds only a pointer to the member, so the object owning that
 * float must outlive it.
 */
#pragma once
// A float member: trimmed decimal text.
#include "engine/core/Property.h"

class PropertyFloat : public Property {
    OVX_DECLARE_CLASS();

public:
    PropertyFloat(const std::wstring& name, int flags, float* member) : Property(name, flags), member(member) {}

    void serializeValue(Packet& packet) override;
    std::wstring toString() override;
    void fromString(const std::wstring& text) override;

    float* member;
};
