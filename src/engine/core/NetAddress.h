#pragma once
// An IPv4 address with a port, copied by value. Both numbers are kept in host
// byte order: 127.0.0.1 is 0x7F000001, the first octet in the top byte. The
// socket layer converts to the network's order at its edge.
#include <cstdint>
#include <string>

struct NetAddress {
    static constexpr uint16_t FAMILY_INET = 2;
    static constexpr uint32_t LOCALHOST = 0x7F000001;

    NetAddress() = default;
    NetAddress(uint32_t ip, uint16_t port) : port(port), ip(ip) {}

    bool operator==(const NetAddress& o) const { return family == o.family && port == o.port && ip == o.ip; }
    bool operator!=(const NetAddress& o) const { return !(*this == o); }
    bool sameHost(const NetAddress& o) const { return ip == o.ip; }

    // "%d.%d.%d.%d:%d", the first octet first, then the port.
    std::wstring toString() const;

    // Resets to 0.0.0.0:0; "localhost" then gives 127.0.0.1 with the port, and
    // any other name its first IPv4 address with the port. A name that does
    // not resolve answers false and leaves 0.0.0.0:0.
    [[nodiscard]] bool setBoth(uint16_t port, const std::wstring& host);
    // A host and a port as a user types them, "host:port" ("%d", kept to 16
    // bits; 0 when no number follows or there is no colon), then setBoth.
    [[nodiscard]] bool setFromString(const std::wstring& text);

    uint16_t family = FAMILY_INET;
    uint16_t port = 0;
    uint32_t ip = 0;
};
