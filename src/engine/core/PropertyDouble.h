#pragma once
// A double member: trimmed decimal text. In packets it travels as a float,
// and serialising it leaves the member rounded to single precision.
#include "engine/core/Property.h"

class PropertyDouble : public Property {
    OVX_DECLARE_CLASS();

public:
    PropertyDouble(const std::wstring& name, int flags, double* member) : Property(name, flags), member(member) {}

    void serializeValue(Packet& packet) override;
    std::wstring toString() override;
    void fromString(const std::wstring& text) override;

    double* member;
};
