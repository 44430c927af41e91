#pragma once
// A named group of properties, its children. It has no member; its text is
// "(empty)" or "...", and it describes as name(child,child,...).
#include "engine/core/Property.h"

class PropertyContainer : public Property {
    OVX_DECLARE_CLASS();

public:
    PropertyContainer(const std::wstring& name, int flags) : Property(name, flags) {}

    void serializeValue(Packet& packet) override;
    std::wstring toString() override;
    std::wstring describe() override;
};
