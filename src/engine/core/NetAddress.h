#pragma once
// An IPv4 address with a port, copied by value. Both numbers are kept in host
// byte order: 127.0.0.1 is 0x7F000001, the first octet in the top byte. The
// socket layer converts to the network's order at its edge.
#include <cstdint>

struct NetAddress {
    static constexpr uint16_t FAMILY_INET = 2;

    NetAddress() = default;
    NetAddress(uint32_t ip, uint16_t port) : port(port), ip(ip) {}

    bool operator==(const NetAddress& o) const { return family == o.family && port == o.port && ip == o.ip; }
    bool operator!=(const NetAddress& o) const { return !(*this == o); }

    uint16_t family = FAMILY_INET;
    uint16_t port = 0;
    uint32_t ip = 0;
};
