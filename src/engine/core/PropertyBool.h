#pragma once
// A bool member. Its text is one control character, U+000E for true and
// U+000D for false; its description spells the value out ("name:true").
// Text is not parsed.
#include "engine/core/Property.h"

class PropertyBool : public Property {
    OVX_DECLARE_CLASS();

public:
    PropertyBool(const std::wstring& name, int flags, bool* member) : Property(name, flags), member(member) {}

    void serializeValue(Packet& packet) override;
    std::wstring toString() override;
    std::wstring describe() override;

    bool* member;
};
