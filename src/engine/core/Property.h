#pragma once
// A named, typed view of one member of an object: it renders the member as
// text, parses it from text, describes itself as "name:value", and writes or
// reads the member through a packet. Properties are objects of the tree: a
// container owns its properties, and the members belong to the object, which
// must outlive the container.
#include "engine/core/OvxBase.h"

#include <cstdint>
#include <string>

class Property : public OvxBase {
    OVX_DECLARE_CLASS();

public:
    // Flag bits.
    static constexpr int NO_SERIALIZE = 1;   // left out by its container
    static constexpr int NO_SERIALIZE_2 = 2; // likewise
    static constexpr int COMPACT = 4;        // floats and doubles as 16-bit floats
    static constexpr int BY_RESOURCE_NAME = 0x20; // pointers name a resource
    static constexpr int UNSIGNED = 0x40;    // ints as unsigned variable-length

    Property(const std::wstring& name, int flags);

    // Passes the packet on to the children's netSerialize unless this
    // property's flag 1 or 2 meets the packet's; writes nothing of its own
    // (values travel only through serializeValue).
    void netSerialize(Packet& packet) override;

    // Writes or reads the member, by the packet's direction; nothing here.
    virtual void serializeValue(Packet& packet);
    virtual std::wstring toString(); // "" here
    // Text that does not parse leaves the member as it was.
    virtual void fromString(const std::wstring& text);
    // "%s:%s" with the name and toString().
    virtual std::wstring describe();

    int flags;
    std::wstring name;

    // "%.9lf" with trailing zeros removed, keeping one digit after the point:
    // 1.5, 2.0, 0.100000001 (the float 0.1).
    static std::wstring toTrimmedText(double value);
    // Parsers of text as "%d", "%x", "%lf" and "%f" read it: leading blanks
    // and a sign allowed, the longest number taken, the rest ignored. False
    // when no number starts the text or it does not fit the type; `out` is
    // then untouched.
    static bool parseInt(const std::wstring& text, int& out);
    static bool parseHex(const std::wstring& text, uint32_t& out);
    static bool parseDouble(const std::wstring& text, double& out);
    static bool parseFloat(const std::wstring& text, float& out);
};
