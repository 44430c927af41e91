#pragma once
// The web server's answer to the connection test: 04 03 02 01, the payload's
// length n (4 bytes, little-endian), the MD5 digest of the payload (16
// bytes), then n bytes of ini text whose keys before any section line are
// "masterServer" ("a.b.c.d:port") and "message" (one line for the player).
//
// The body is outside input: the decoder checks the length against the body
// and the digest before it copies anything, and the address must read as four
// numbers 0-255 and a port 1-65535 (a name would be looked up on the main
// thread, and the port would be cut to 16 bits) naming a single host, as
// the match replies' addresses must (not 0.0.0.0, broadcast or multicast).
#include "engine/core/MemoryBlock.h"
#include "engine/core/NetAddress.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class NetTestReply {
public:
    static constexpr uint32_t MAGIC = 0x01020304u;
    static constexpr size_t HEADER = 24; // magic, length, digest
    static constexpr size_t MAX_BODY = 64 * 1024;

    // The payload, or nothing when the body is no valid reply.
    static std::optional<MemoryBlock> decode(const uint8_t* body, size_t size);
    // The body begins with the magic (so it is meant as a reply, sound or not).
    static bool beginsWithMagic(const uint8_t* body, size_t size);
    // Each of the first min(4, size) bytes lies in 0x20..0x7F (and there is one).
    static bool isPrintable(const uint8_t* body, size_t size);
    // "a.b.c.d:port" exactly, each part decimal digits.
    static bool parseAddress(const std::wstring& text, NetAddress& out);

    // What the payload's ini text says.
    struct Payload {
        bool bMasterServer = false;
        NetAddress masterServer;
        bool bMessage = false;
        std::wstring message;
    };
    static Payload readPayload(const MemoryBlock& payload);
};
